/*
 * Runs the customise shop: it builds a preview of the current truck, lets the player try paint and
 * accessories on it, and keeps a running total. Awake binds the buttons, and SetTruck fills and
 * opens the panel. Each choice changes the preview, the selected values and the total together;
 * the saved prefs stay untouched until ApplyChanges charges the total and writes the selection.
 * The price flags and slot prices record what the total contains, so they have to be reset along
 * with it.
 */
#include "game/garage/truck_detail.hpp"

#include <array>
#include <cstdlib>
#include <span>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/accessory_price.hpp"
#include "game/garage/custom.hpp"
#include "game/garage/display_model.hpp"
#include "game/garage/garage_ui.hpp"
#include "game/garage/mouse_orbit.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {
namespace {

constexpr std::array<const char*, 2> kParts{"Head", "Body"};

// The object of the truck model that holds the slot's accessory.
GameObject* Holder(const GameObject* truck, std::string_view type) {
    // A type that the fleet table does not list gives null, and callers then leave the preview
    // alone.
    const fleet::AccessorySlot* slot = fleet::FindAccessorySlot(type);
    return slot ? DescendantByPath(truck, slot->holder) : nullptr;
}

// Anything but "Top" or "Middle" counts as the bottom slot here, as in SavedItem and SlotOf, while
// StoreItem and MarkOwned ignore a type they do not know.
std::span<const Custom::UpgradePos> TableOf(std::string_view type) {
    if (type == "Top") return Custom::TopItemsPos;
    if (type == "Middle") return Custom::MiddleItemsPos;
    return Custom::BottomItemsPos;
}

void StoreItem(std::string_view type, int32_t item) {
    if (type == "Top") Prefs::SetTruckTopItem(item);
    if (type == "Middle") Prefs::SetTruckMiddleItem(item);
    if (type == "Bottom") Prefs::SetTruckBottomItem(item);
}

int32_t SavedItem(std::string_view type) {
    if (type == "Top") return Prefs::TruckTopItem();
    if (type == "Middle") return Prefs::TruckMiddleItem();
    return Prefs::TruckBottomItem();
}

void MarkOwned(std::string_view type, std::string_view truck, int32_t item) {
    if (type == "Top") Prefs::SetBoughtTopItem(truck, item);
    if (type == "Middle") Prefs::SetBoughtMiddleItem(truck, item);
    if (type == "Bottom") Prefs::SetBoughtBottomItem(truck, item);
}

}  // namespace

// The slot holds pointers into this component, so Choose and RemoveSelection change the real
// selection and price by writing through it, with one code path for all three accessory kinds.
TruckDetail::Slot TruckDetail::SlotOf(std::string_view type) {
    if (type == "Top") return {&selectedTop, &TopPrice, &Prefs::GetBoughtTopItem};
    if (type == "Middle") return {&selectedMiddle, &MiddlePrice, &Prefs::GetBoughtMiddleItem};
    return {&selectedBottom, &BottomPrice, &Prefs::GetBoughtBottomItem};
}

GameObject* TruckDetail::Stage() const { return FindIncludingHidden("Assets/TruckDetail"); }

GameObject* TruckDetail::Panel(std::string_view path) const {
    return DescendantByPath(&gameObject(), path);
}

// The panel's object names serve as data here: a child's name decides which action its button
// gets, so renaming a button in the scene changes or loses its action.
void TruckDetail::Awake() {
    for (const fleet::AccessorySlot& accessory : fleet::kAccessorySlots) {
        const char* type = accessory.name;
        GameObject* group = Panel(std::string("Options/") + type);
        if (!group) continue;
        for (Transform* child : group->transform().children()) {
            const std::string name = child->gameObject().name;
            if (name == "Remove") {
                // The type is copied into the handler as a string, because the handler runs long
                // after this loop has ended.
                garage_ui::OnClick(&child->gameObject(),
                                   [this, t = std::string(type)] { RemoveSelection(t); });
            } else if (const int32_t item = std::atoi(name.c_str()); item > 0) {
                garage_ui::OnClick(&child->gameObject(),
                                   [this, item, t = std::string(type)] { Choose(item, t); });
            }
        }
    }
    for (const char* part : kParts) {
        GameObject* group = Panel(std::string("Colors/") + part);
        if (!group) continue;
        const bool head = std::string_view(part) == "Head";
        for (Transform* child : group->transform().children()) {
            // The swatch's name is the colour itself; the same string picks the paint texture, is
            // compared with the saved colour and is what gets stored.
            const std::string colour = child->gameObject().name;
            garage_ui::OnClick(&child->gameObject(), [this, head, colour] {
                if (head) {
                    ChangeHeadColor(colour);
                } else {
                    ChangeColor(colour);
                }
            });
        }
    }
    GameObject* self = &gameObject();
    // Closing only hides the panel. Nothing is stored, and the choices stay on the preview for the
    // next opening with the same truck.
    garage_ui::OnClick(Panel("Close"), [self] { self->SetActive(false); });
    garage_ui::OnClick(Panel("Apply"), [this] { SetActiveIfFound(Panel("Sure"), true); });
    // The question is hidden before applying, so that the NoMoney notice, if it comes, does not
    // share the screen with it.
    garage_ui::OnClick(Panel("Sure/Bg/Yes"), [this] {
        SetActiveIfFound(Panel("Sure"), false);
        ApplyChanges();
    });
    garage_ui::OnClick(Panel("Sure/Bg/No"), [this] { SetActiveIfFound(Panel("Sure"), false); });
    garage_ui::OnClick(Panel("NoMoney/Bg/Close"),
                       [this] { SetActiveIfFound(Panel("NoMoney"), false); });
    // Dragging the preview turns the truck around.
    if (auto* drag = ComponentUnderPath<PointerEvents>(self, "Preview/RawImage")) {
        // The camera is looked up on each drag instead of being held by the handler, so a missing
        // camera just means that the drag does nothing.
        drag->onDrag.AddListener([](const PointerEventData& e) {
            if (auto* orbit = ComponentAtPath<MouseOrbit>("Assets/TruckDetail/Camera"))
                orbit->Turn(e.delta);
        });
    }
}

void TruckDetail::OnEnable() {
    // Shown again with the menu too: the stage and its light come back with the panel.
    refIntencity = RenderSettings::reflectionIntensity;
    // The old value must be read before this line overwrites it, as OnDisable puts back whatever
    // refIntencity holds.
    RenderSettings::reflectionIntensity = 1;
    SetActiveIfFound(Stage(), true);
}

void TruckDetail::OnDisable() {
    RenderSettings::reflectionIntensity = refIntencity;
    SetActiveIfFound(Stage(), false);
}

// Fills the panel while preparing the stage and shows it last. Without a stage it returns before
// anything has been opened.
void TruckDetail::SetTruck() {
    GameObject* stage = Stage();
    if (!stage) return;
    stage->SetActive(true);
    // An existing preview of the same truck is kept, along with its pending choices and total. A
    // preview that could not be built leaves `truck` null, so the next opening tries again.
    if (truckName != Prefs::CurrentTruck() || !truck) BuildPreview();

    for (const fleet::AccessorySlot& accessory : fleet::kAccessorySlots) {
        const char* type = accessory.name;
        GameObject* group = Panel(std::string("Options/") + type);
        if (!group) continue;
        const Slot slot = SlotOf(type);
        for (Transform* child : group->transform().children()) {
            const int32_t item = std::atoi(child->gameObject().name.c_str());
            if (item <= 0) continue;
            // Ownership is kept per truck and item: an accessory bought for one truck still shows
            // its price on another.
            const bool owned = slot.owned(truckName, item);
            SetActiveIfFound(DescendantByPath(&child->gameObject(), "Owned"), owned);
            SetActiveIfFound(DescendantByPath(&child->gameObject(), "Price"), !owned);
        }
    }
    const fleet::TruckMake* make = fleet::FindTruckMake(truckName);
    // A truck without an entry in the make table counts as not paintable.
    const bool paintable = make && make->paintable;
    SetActiveIfFound(Panel("Colors"), paintable);
    // Where the swatches would be, the player reads why there are none.
    SetActiveIfFound(Panel("NoPaint"), !paintable);
    gameObject().SetActive(true);
}

// Replaces the preview and resets every choice to what is saved for the current truck, so that the
// shop starts with nothing to pay.
void TruckDetail::BuildPreview() {
    GameObject* stage = Stage();
    for (Transform* child : stage->transform().children()) {
        // Old previews are recognised by the "(Clone)" suffix that this method gives them below;
        // changing one without the other would leave old trucks standing on the stage.
        if (child->gameObject().name.find("Clone") != std::string::npos)
            Destroy(&child->gameObject());
    }
    truckName = Prefs::CurrentTruck();
    const auto model = Resources::Load(fleet::TruckModel(truckName));
    truck = model ? BuildDisplayModel(model->root(), &stage->transform(), truckName + "(Clone)",
                                      Layers::kUpgrade, true)
                  : nullptr;
    if (auto* orbit = ComponentAtPath<MouseOrbit>("Assets/TruckDetail/Camera"))
        orbit->target = truck;

    Paint("Body", Prefs::TruckBottomColor());
    Paint("Head", Prefs::TruckTopColor());
    // The saved colours are painted and marked but not selected: empty strings tell ApplyChanges
    // that there is no colour to write.
    selectedHeadColor.clear();
    selectedBottomColor.clear();
    MarkSwatch("Head", Prefs::TruckTopColor());
    MarkSwatch("Body", Prefs::TruckBottomColor());
    for (const fleet::AccessorySlot& accessory : fleet::kAccessorySlots) {
        ClearSelectedMarks(accessory.name);
    }

    // What stands on the preview is what will be stored: start from this truck's own.
    selectedTop = selectedMiddle = selectedBottom = 0;
    for (const fleet::AccessorySlot& accessory : fleet::kAccessorySlots) {
        const char* type = accessory.name;
        SetActiveIfFound(Panel(std::string("Options/") + type + "/Remove"), false);
        if (const int32_t saved = SavedItem(type); saved != 0) InstiateItem(saved, type);
    }
    // The accessories just fitted are the truck's saved ones. InstiateItem does not touch prices,
    // and the zeros here make them free.
    topPriceAdded = bottomPriceAdded = false;
    TopPrice = MiddlePrice = BottomPrice = 0;
    total = 0;
    SetPrice();
}

void TruckDetail::Paint(std::string_view part, const std::string& color) {
    auto* renderer =
        ComponentUnderPath<MeshRenderer>(truck.Get(), std::string("Chassis/") + std::string(part));
    // The preview's own copy: the driving truck shares the model's material.
    if (Material* material = renderer ? renderer->material() : nullptr) {
        material->SetTexture("_DetailAlbedoMap", fleet::PaintTexture(color));
    }
}

void TruckDetail::MarkSwatch(std::string_view part, const std::string& color) {
    GameObject* group = Panel(std::string("Colors/") + std::string(part));
    if (!group) return;
    for (Transform* child : group->transform().children()) {
        // Every swatch is visited, so marking the new colour also unmarks the old one in the same
        // pass.
        SetActiveIfFound(DescendantByPath(&child->gameObject(), "Selected"),
                         child->gameObject().name == color);
    }
}

void TruckDetail::ClearSelectedMarks(std::string_view type) {
    GameObject* group = Panel("Options/" + std::string(type));
    if (!group) return;
    for (Transform* child : group->transform().children()) {
        SetActiveIfFound(DescendantByPath(&child->gameObject(), "Selected"), false);
    }
}

// Puts an accessory on the preview and records it as the slot's selection without regard to price.
// BuildPreview uses it for saved items; Choose wraps it with the price check.
void TruckDetail::InstiateItem(int32_t item, const std::string& type) {
    GameObject* holder = Holder(truck.Get(), type);
    if (!holder) return;
    for (Transform* child : holder->transform().children()) Destroy(&child->gameObject());
    GameObject* fitted =
        Instantiate(Resources::Load(fleet::AccessoryModel(type, item)), &holder->transform());
    if (!fitted) return;
    // The accessory arrives after BuildDisplayModel has set the layers, so it has to be moved to
    // the preview's layer separately.
    SetLayerRecursively(*fitted, Layers::kUpgrade);
    // Placement depends on both truck and item, as the same part sits differently on different
    // cabs. Without a row it keeps the transform it was instantiated with.
    if (const auto* row = Custom::FindPlacement(TableOf(type), Prefs::CurrentTruck(), item)) {
        Transform& t = fitted->transform();
        t.SetLocalPosition(row->pos);
        t.SetLocalEulerAngles(row->rot);
        t.SetLocalScale(row->scale);
    }
    // Set with or without a placement row: what is on the preview is what is paid and stored.
    *SlotOf(type).selected = item;
    ClearSelectedMarks(type);
    SetActiveIfFound(Panel("Options/" + type + "/" + std::to_string(item) + "/Selected"), true);
    SetActiveIfFound(Panel("Options/" + type + "/Remove"), true);
}

void TruckDetail::InstiateTop(int32_t item) { Choose(item, "Top"); }
void TruckDetail::InstiateMiddle(int32_t item) { Choose(item, "Middle"); }
void TruckDetail::InstiateBottom(int32_t item) { Choose(item, "Bottom"); }

// Settles the price first, then fits the item, then swaps the slot's price in the total. An owned
// item skips the label and costs 0.
void TruckDetail::Choose(int32_t item, const std::string& type) {
    const Slot slot = SlotOf(type);
    float price = 0;
    if (!slot.owned(truckName, item)) {
        auto* printed = ComponentUnderPath<Text>(
            &gameObject(), "Options/" + type + "/" + std::to_string(item) + "/Price");
        // The text on the button is the source of the price. If it cannot be read the choice is
        // refused, since going on would give the item away for 0.
        const auto read = printed ? ReadAccessoryPrice(printed->text) : std::nullopt;
        if (!read) {
            Log::Error("Garage: the price of accessory " + type + " " + std::to_string(item) +
                       " does not read as a number; it cannot be chosen");
            return;
        }
        price = *read;
    }
    InstiateItem(item, type);
    if (*slot.selected != item) return;  // nothing was fitted
    // The slot's old price leaves the total before the new one is added, so trying several items
    // charges only the last. With 500 for paint and a 1200 item the total is 1700; switching to an
    // 800 item gives 1700 - 1200 + 800 = 1300.
    total -= *slot.price;
    *slot.price = price;
    total += price;
    SetPrice();
}

// Takes the slot's price back out of the total and empties the holder. The selection becomes 0,
// which ApplyChanges stores as no accessory; the record of having bought the item is not touched.
void TruckDetail::RemoveSelection(const std::string& type) {
    const Slot slot = SlotOf(type);
    total -= *slot.price;
    *slot.price = 0;
    SetPrice();
    ClearSelectedMarks(type);
    if (*slot.selected != 0) {
        if (GameObject* holder = Holder(truck.Get(), type)) {
            for (Transform* child : holder->transform().children()) Destroy(&child->gameObject());
        }
        *slot.selected = 0;
    }
    SetActiveIfFound(Panel("Options/" + type + "/Remove"), false);
}

void TruckDetail::ChangeHeadColor(const std::string& color) {
    Paint("Head", color);
    MarkSwatch("Head", color);
    selectedHeadColor = color;
    // The flat price is added at most once. With red saved, picking blue adds 500, going on to
    // green adds nothing, and returning to red takes the 500 off again.
    if (color != Prefs::TruckTopColor()) {
        if (!topPriceAdded) {
            total += kColourPrice;
            topPriceAdded = true;
        }
    } else if (topPriceAdded) {
        total -= kColourPrice;
        topPriceAdded = false;
    }
    SetPrice();
}

// Works as ChangeHeadColor does but with a flag of its own, so new colours on both parts come to
// 1000.
void TruckDetail::ChangeColor(const std::string& color) {
    Paint("Body", color);
    MarkSwatch("Body", color);
    selectedBottomColor = color;
    if (color != Prefs::TruckBottomColor()) {
        if (!bottomPriceAdded) {
            total += kColourPrice;
            bottomPriceAdded = true;
        }
    } else if (bottomPriceAdded) {
        total -= kColourPrice;
        bottomPriceAdded = false;
    }
    SetPrice();
}

// Writes the total to the Apply button and to the confirmation, so it has to follow each change of
// `total` or the player would agree to an outdated sum.
void TruckDetail::SetPrice() {
    const std::string money = RavoTools::MoneyStr(total);
    garage_ui::SetText(Panel("Apply/Text"), "Total : " + money);
    garage_ui::SetText(Panel("Sure/Bg/Text"),
                       "Are you sure? Do you want to apply changes for " + money + " ?");
}

void TruckDetail::ApplyChanges() {
    // Having exactly the total is enough. On a shortfall nothing is charged or reset, so the
    // player can take something off and apply again.
    if (Prefs::Money() < total) {
        SetActiveIfFound(Panel("NoMoney"), true);
        return;
    }
    // Paid first, then stored, then fitted: nothing is kept that was not paid for.
    Prefs::SetMoney(Prefs::Money() - total);
    Prefs::SetMoneySpent(Prefs::MoneySpent() + total);
    if (!selectedBottomColor.empty()) Prefs::SetTruckBottomColor(selectedBottomColor);
    if (!selectedHeadColor.empty()) Prefs::SetTruckTopColor(selectedHeadColor);
    for (const fleet::AccessorySlot& accessory : fleet::kAccessorySlots) {
        const char* type = accessory.name;
        const int32_t item = *SlotOf(type).selected;
        // Zero is stored as well, since that is how a removed accessory leaves the saved truck;
        // only a real item is marked as bought.
        StoreItem(type, item);
        if (item != 0) MarkOwned(type, truckName, item);
    }
    // SetUpgrade is handed none of the choices, so the call comes after they have been written to
    // the prefs.
    if (DrivingSceneLink* init = FindDrivingScene()) init->SetUpgrade();
    SetActiveIfFound(Stage(), false);

    const std::string balance = RavoTools::MoneyStr(Prefs::Money());
    garage_ui::SetText(FindIncludingHidden(scene_paths::kProfileBalance), balance);
    garage_ui::SetText(FindIncludingHidden(scene_paths::kGarageBalance), balance);
    total = 0;
    SetPrice();
    selectedHeadColor.clear();
    selectedBottomColor.clear();
    gameObject().SetActive(false);
    // These go back to zero together with `total`. If a paint flag stayed set, picking the saved
    // colour next time would take 500 from a total of 0. The selected accessories stay, because
    // they match the preview that is kept.
    topPriceAdded = bottomPriceAdded = false;
    TopPrice = MiddlePrice = BottomPrice = 0;
}

}  // namespace lh

/*
 * Fills the garage's truck and trailer lists from the catalogue and carries out purchases. SetList
 * builds one card per entry by cloning a sample; a truck card opens the detail panel, while a
 * trailer card leads straight to the purchase dialog. Both routes meet in Purchase, which asks
 * first and calls itself again once the player agrees. Cards are rebuilt only when the player's
 * level changes, so a purchase updates the affected card and panel in place.
 */
#include "game/garage/truck_list.hpp"

#include <cmath>

#include "engine/assets/instantiate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/catalogue_pictures.hpp"
#include "game/garage/garage_ui.hpp"
#include "game/garage/truck_detail.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "game/save/store_keys.hpp"

namespace lh {
namespace {

// The row heights set both the card positions and the height of the scrolled content, so the two
// stay in step when a value changes.
constexpr float kTruckRow = 210;
constexpr float kTrailerRow = 150;
// White with a lowered alpha: a locked picture keeps its colours and only fades.
const Color kLockedTruck{1, 1, 1, 150.0f / 255.0f};
const Color kLockedTrailer{1, 1, 1, 120.0f / 255.0f};

struct ItemState {
    bool owned = false;
    bool locked = false;  // not owned and above the player's level
};

// A catalogue card's owned mark or price, and its level lock.
ItemState ShowOwnership(GameObject& item, const TruckList::Truck& t, int level,
                        const Color& lockTint) {
    ItemState state;
    state.owned = Prefs::GetTruckBought(t.Name);
    SetActiveIfFound(DescendantByPath(&item, "Price/Owned"), state.owned);
    SetActiveIfFound(DescendantByPath(&item, "Price/Value"), !state.owned);
    // Owning an item overrides its level: at level 3 an unowned level 5 truck is locked, an owned
    // one is not.
    state.locked = !state.owned && level < t.Level;
    // The lock and the tint are only switched on here and never back off, so this has to be given
    // a freshly cloned card.
    if (state.locked) {
        SetActiveIfFound(DescendantByPath(&item, "Lvl"), true);
        garage_ui::SetText(DescendantByPath(&item, "Lvl/Text"), "Lvl " + std::to_string(t.Level));
        garage_ui::Tint(DescendantByPath(&item, "Truck"), lockTint);
    }
    return state;
}

}  // namespace

// Adding one before the integer division rounds up: 5 trucks make 3 rows, and 3 * 210 + 40 gives
// 670.
float TruckList::TruckContentHeight(size_t trucks) {
    // Two per row, a last row of one included.
    return static_cast<float>((trucks + 1) / 2) * kTruckRow + 40;
}

// Trailers stand one per row, so 4 of them need 4 * 150 + 20 = 620.
float TruckList::TrailerContentHeight(size_t trailers) {
    return static_cast<float>(trailers) * kTrailerRow + 20;
}

// The parent also holds the trailer list, the customise panel and the dialogs, so paths to those
// start from here and not from this object.
GameObject* TruckList::Tab() const {
    Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

GameObject* TruckList::TruckContent() const {
    return DescendantByPath(&gameObject(), "ScrollView/Viewport/Content");
}

GameObject* TruckList::TrailerContent() const {
    return DescendantByPath(Tab(), "Trailers/ScrollView/Viewport/Content");
}

GameObject* TruckList::ItemUnder(GameObject* content, std::string_view name) const {
    if (!content) return nullptr;
    for (Transform* child : content->transform().children()) {
        GameObject& item = child->gameObject();
        // After a rebuild the old cards may still be among the children under the same names;
        // skipping those marked for destruction finds the card that is really shown.
        if (item.name == name && !item.destroyRequested()) return &item;
    }
    return nullptr;
}

// Binds only the buttons whose action never changes. The cards, the detail panel's Buy and Drive
// and the dialog's Yes depend on an item and are bound when that item is shown.
void TruckList::Awake() {
    GameObject* self = &gameObject();
    GameObject* tab = Tab();
    garage_ui::OnClick(DescendantByPath(self, "Title/ShowTrailers"),
                       [tab] { SetActiveIfFound(DescendantByPath(tab, "Trailers"), true); });
    garage_ui::OnClick(DescendantByPath(self, "Title/ShowCustomise"), [tab] {
        if (auto* detail = ComponentUnderPath<TruckDetail>(tab, "Customise")) detail->SetTruck();
    });
    garage_ui::OnClick(DescendantByPath(self, "Detail/Panel/Close"),
                       [self] { SetActiveIfFound(DescendantByPath(self, "Detail"), false); });
    garage_ui::OnClick(DescendantByPath(tab, "Trailers/Back"),
                       [tab] { SetActiveIfFound(DescendantByPath(tab, "Trailers"), false); });
    for (const char* close : {"Buy/Sure/No", "Buy/NeedMoney/Close"}) {
        garage_ui::OnClick(DescendantByPath(tab, close),
                           [tab] { SetActiveIfFound(DescendantByPath(tab, "Buy"), false); });
    }
    garage_ui::OnClick(DescendantByPath(tab, "Warn/Bg/Close"),
                       [tab] { SetActiveIfFound(DescendantByPath(tab, "Warn"), false); });
}

void TruckList::OnEnable() { SetList(); }

void TruckList::SetList() {
    gameObject().SetActive(true);
    if (auto* content =
            ComponentUnderPath<RectTransform>(&gameObject(), "ScrollView/Viewport/Content")) {
        // Scrolls the truck list back to its start each time it is opened.
        content->SetAnchoredPosition({0, 0});
    }
    // Comes before the early return, because money can change while the level, and with it the
    // cards, stays the same.
    ShowBalance();
    // The level decides which cards are locked, so a new level calls for a rebuild. Ownership does
    // not, as the Mark methods change the existing cards.
    if (isListSet && Prefs::Level() == lastLevel) return;
    lastLevel = Prefs::Level();
    BuildTruckItems();
    BuildTrailerItems();
    isListSet = true;
}

void TruckList::BuildTruckItems() {
    GameObject* content = TruckContent();
    if (!content || !sampleTruck) return;
    for (Transform* child : content->transform().children()) Destroy(&child->gameObject());

    const std::string current = Prefs::CurrentTruck();
    const int level = Prefs::Level();
    for (size_t i = 0; i < Trucks.size(); ++i) {
        const Truck& t = Trucks[i];
        GameObject* item = Instantiate(*sampleTruck, &content->transform());
        if (!item) continue;
        item->SetActive(true);
        item->name = t.Name;
        SetActiveIfFound(DescendantByPath(item, "Header/Driving"), t.Name == current);
        garage_ui::SetText(DescendantByPath(item, "Header/Text"), t.Name);
        if (auto* rect = item->GetComponent<RectTransform>()) {
            // Even indices go in the left column and odd ones in the right, with i / 2 as the row:
            // i = 3 lands at x = 520 and y = -200 - 210 = -410.
            rect->SetAnchoredPosition(
                {i % 2 == 0 ? 50.0f : 520.0f, -200.0f - kTruckRow * static_cast<float>(i / 2)});
        }
        garage_ui::ShowPicture(DescendantByPath(item, "Truck"),
                               CataloguePictures::Get(t.Image, t.Name, false));
        const ItemState state = ShowOwnership(*item, t, level, kLockedTruck);
        if (!state.owned) {
            garage_ui::SetText(DescendantByPath(item, "Price/Value"), RavoTools::MoneyStr(t.Price));
        }
        garage_ui::SetText(DescendantByPath(item, "HP/Value"), std::to_string(t.Hp) + " HP");
        // The handler keeps a copy of the name and looks the truck up again on a click, so it does
        // not depend on a reference into the list.
        const std::string name = t.Name;
        // Locked trucks can be clicked too; ShowDetail then shows the level that is needed and
        // hides the buttons.
        garage_ui::OnClick(item, [this, name] { ShowDetail(name); });
    }
    if (auto* rect = content->GetComponent<RectTransform>()) {
        rect->sizeDelta = {0, TruckContentHeight(Trucks.size())};
    }
}

void TruckList::BuildTrailerItems() {
    GameObject* content = TrailerContent();
    if (!content || !sampleTrailer) return;
    for (Transform* child : content->transform().children()) Destroy(&child->gameObject());

    const int level = Prefs::Level();
    for (size_t j = 0; j < Trailers.size(); ++j) {
        const Truck& t = Trailers[j];
        GameObject* item = Instantiate(*sampleTrailer, &content->transform());
        if (!item) continue;
        item->SetActive(true);
        item->name = t.Name;
        if (auto* rect = item->GetComponent<RectTransform>()) {
            // One column, so the index is the row: j = 2 gives -140 - 300 = -440.
            rect->SetAnchoredPosition({25, -140.0f - kTrailerRow * static_cast<float>(j)});
        }
        garage_ui::SetText(DescendantByPath(item, "Header/Text"), t.Name);
        garage_ui::ShowPicture(DescendantByPath(item, "Truck"),
                               CataloguePictures::Get(t.Image, t.Name, true));
        // A card starts without any action and gets one only if the trailer can be bought now, so
        // owned and locked trailers do not respond.
        garage_ui::ClearClicks(item);
        const ItemState state = ShowOwnership(*item, t, level, kLockedTrailer);
        if (!state.owned && !state.locked) {
            const std::string name = t.Name;
            garage_ui::OnClick(item, [this, name] { BuyTrailer(name, false); });
        }
        garage_ui::SetText(DescendantByPath(item, "Price/Value"), RavoTools::MoneyStr(t.Price));
    }
    if (auto* rect = content->GetComponent<RectTransform>()) {
        rect->sizeDelta = {0, TrailerContentHeight(Trailers.size())};
    }
}

void TruckList::Close() { gameObject().SetActive(false); }

// One panel serves all trucks, so each part that depends on ownership or level is set both ways;
// anything set only one way would carry over from the truck shown before.
void TruckList::ShowDetail(const std::string& Name) {
    const Truck* t = GetTruckByName(Name);
    GameObject* detail = DescendantByPath(&gameObject(), "Detail");
    if (!t || !detail) return;
    detail->SetActive(true);
    GameObject* panel = DescendantByPath(detail, "Panel");
    const bool owned = Prefs::GetTruckBought(Name);

    garage_ui::SetText(DescendantByPath(panel, "Header/Text"), t->Name);
    garage_ui::ShowPicture(DescendantByPath(panel, "Image"),
                           CataloguePictures::Get(t->Image, t->Name, false));
    GameObject* balance = DescendantByPath(panel, "Header/Balance");
    SetActiveIfFound(balance, !owned);
    if (!owned) {
        garage_ui::SetText(balance, "Balance: " + RavoTools::MoneyStr(Prefs::Money()));
        garage_ui::SetText(DescendantByPath(panel, "Price/Value"), RavoTools::MoneyStr(t->Price));
    }
    SetActiveIfFound(DescendantByPath(panel, "Price/Value"), !owned);
    SetActiveIfFound(DescendantByPath(panel, "Price/Owned"), owned);
    // Hidden first and shown again only by the level check below.
    SetActiveIfFound(DescendantByPath(panel, "Lvl"), false);
    garage_ui::SetText(DescendantByPath(panel, "Hp/Value"), std::to_string(t->Hp) + " HP");

    GameObject* buy = DescendantByPath(panel, "BuyButton");
    GameObject* drive = DescendantByPath(panel, "DriveButton");
    // Below the required level both buttons are hidden and the method ends before binding them to
    // this truck.
    if (Prefs::Level() < t->Level) {
        SetActiveIfFound(DescendantByPath(panel, "Lvl"), true);
        garage_ui::SetText(DescendantByPath(panel, "Lvl"), "Lvl " + std::to_string(t->Level));
        SetActiveIfFound(buy, false);
        SetActiveIfFound(drive, false);
        return;
    }
    const std::string name = t->Name;
    garage_ui::OnClick(buy, [this, name] { Buy(name, false); });
    garage_ui::OnClick(drive, [this, name] { Drive(name); });
    SetActiveIfFound(buy, !owned);
    SetActiveIfFound(drive, owned);
    if (auto* button = drive ? drive->GetComponent<Button>() : nullptr) {
        // The truck being driven keeps its Drive button in view, but it cannot be pressed.
        button->interactable = Name != Prefs::CurrentTruck();
    }
}

void TruckList::Buy(const std::string& Name, bool isSure) { Purchase(Name, isSure, false); }

void TruckList::BuyTrailer(const std::string& Name, bool isSure) { Purchase(Name, isSure, true); }

// Runs in two passes. The first, with `isSure` false, shows the question and binds Yes; the
// second, started by Yes, charges and records. The money is checked in both, so the answer is
// tested against the balance at that moment.
void TruckList::Purchase(const std::string& Name, bool isSure, bool trailer) {
    const Truck* t = GetTruckByName(Name);
    GameObject* dialog = DescendantByPath(Tab(), "Buy");
    if (!t || !dialog) return;
    dialog->SetActive(true);
    GameObject* needMoney = DescendantByPath(dialog, "NeedMoney");
    GameObject* sure = DescendantByPath(dialog, "Sure");
    // A balance equal to the price is enough and leaves 0.
    if (Prefs::Money() < t->Price) {
        SetActiveIfFound(needMoney, true);
        SetActiveIfFound(sure, false);
        return;
    }
    if (!isSure) {
        SetActiveIfFound(needMoney, false);
        SetActiveIfFound(sure, true);
        garage_ui::SetText(DescendantByPath(sure, "Text"),
                           std::string("Do you want to buy this ") +
                               (trailer ? "trailer" : "truck") + " for " +
                               RavoTools::MoneyStr(t->Price) + " ?");
        const std::string name = t->Name;
        // OnClick drops the earlier handler, so Yes buys the item named in the text above it and
        // not one asked about before.
        garage_ui::OnClick(DescendantByPath(sure, "Yes"),
                           [this, name, trailer] { Purchase(name, true, trailer); });
        return;
    }
    // Keeps a repeated Yes from charging a second time for something already owned.
    if (Prefs::GetTruckBought(Name)) return;

    // The purchase is recorded before anything else can go wrong (the ad included).
    const float price = t->Price;
    Prefs::SetMoney(Prefs::Money() - price);
    Prefs::SetMoneySpent(Prefs::MoneySpent() + price);
    Prefs::SetTruckBought(Name);
    dialog->SetActive(false);
    if (trailer) {
        MarkTrailerOwned(Name);
    } else {
        MarkTruckOwned(Name);
    }
    ShowBalance();
    CheckAllOwned(trailer);
    if (trailer) {
        if (AdBridgeLink* ads = GetAdBridge()) ads->ShowInterstitial("inter_risk");
    }
}

// Brings the detail panel and the card up to date by hand, because SetList does not rebuild the
// cards while the level is unchanged.
void TruckList::MarkTruckOwned(const std::string& Name) {
    GameObject* panel = DescendantByPath(&gameObject(), "Detail/Panel");
    SetActiveIfFound(DescendantByPath(panel, "BuyButton"), false);
    // ShowDetail has already bound this button to the truck along with Buy, so showing it is
    // enough to make it work.
    SetActiveIfFound(DescendantByPath(panel, "DriveButton"), true);
    SetActiveIfFound(DescendantByPath(panel, "Price/Value"), false);
    SetActiveIfFound(DescendantByPath(panel, "Price/Owned"), true);
    SetActiveIfFound(DescendantByPath(panel, "Header/Balance"), false);
    GameObject* item = ItemUnder(TruckContent(), Name);
    SetActiveIfFound(DescendantByPath(item, "Price/Value"), false);
    SetActiveIfFound(DescendantByPath(item, "Price/Owned"), true);
}

void TruckList::MarkTrailerOwned(const std::string& Name) {
    GameObject* item = ItemUnder(TrailerContent(), Name);
    // The card's click led to the purchase dialog, so it is removed once the trailer is owned.
    garage_ui::ClearClicks(item);
    SetActiveIfFound(DescendantByPath(item, "Price/Value"), false);
    SetActiveIfFound(DescendantByPath(item, "Price/Owned"), true);
}

void TruckList::ShowBalance() const {
    const std::string balance = RavoTools::MoneyStr(Prefs::Money());
    // The lookup includes hidden objects, so the balance is also updated on a screen that is not
    // showing at the moment.
    garage_ui::SetText(FindIncludingHidden(scene_paths::kProfileBalance), balance);
    garage_ui::SetText(FindIncludingHidden(scene_paths::kGarageBalance), balance);
}

void TruckList::CheckAllOwned(bool trailers) const {
    // While the marker reads 0 the check runs; nothing writes the marker or acts on the
    // result yet (a completion reward would go here).
    Store& store = Store::Instance();
    if (store.GetInt(trailers ? store_keys::kAllTrailersOwned : store_keys::kAllTrucksOwned) != 0)
        return;
    bool all = true;
    // Once an unowned entry is found, the && skips the remaining ownership lookups. An empty list
    // leaves `all` true and is logged as fully owned.
    for (const Truck& t : trailers ? Trailers : Trucks) all = all && Prefs::GetTruckBought(t.Name);
    if (all) Log::Info(trailers ? "Every trailer is owned" : "Every truck is owned");
}

}  // namespace lh

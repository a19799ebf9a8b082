#include "game/start/welcome_init.hpp"

#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/custom.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

// The children of a showroom truck that drive, collide, sound or sit unseen in the cab.
constexpr const char* kTruckPartsToRemove[] = {"Wheel Colliders",       "PlayerTraffic",
                                               "Chassis/Head/Interior", "Sounds",
                                               "All Contact Particles", "All Audio Sources"};

// A showroom copy keeps only what it looks like: every other component (controllers, bodies,
// joints, colliders, sounds, the game's own scripts) goes at the end of this frame. Bodies
// are made kinematic first so that nothing falls in the meantime.
void StripToLooks(GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const MeshFilter*>(c.get()) || dynamic_cast<const MeshRenderer*>(c.get()))
            continue;
        if (auto* body = dynamic_cast<Rigidbody*>(c.get())) body->SetKinematic(true);
        Destroy(c.get());
    }
    for (Transform* child : go.transform().children()) StripToLooks(child->gameObject());
}

void RemoveChild(GameObject& root, std::string_view path) {
    if (GameObject* part = DescendantByPath(&root, path)) Destroy(part);
}

// A copy of "<folder>/<name>" under `parent`; the default model (with an error line) when the
// saved name names none.
GameObject* InstantiateModel(const std::string& folder, const std::string& name,
                             std::string_view fallback, Transform* parent) {
    if (auto prefab = Resources::Load(folder + "/" + name)) return Instantiate(prefab, parent);
    const std::string shown(fallback);
    Log::Error("Start screen: no model \"" + folder + "/" + name + "\"; showing \"" + shown + "\"");
    return Instantiate(Resources::Load(folder + "/" + shown), parent);
}

}  // namespace

void WelcomeInit::Awake() {
    // First, and whatever fails after: the screen may be entered from a paused menu (time
    // scale 0) or from the delivery panel's slow motion.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(VehicleSettings::Instance().fixedTimeStep);

    AudioListener::SetVolume(Prefs::Audio());
    LightShowroom();
    BuildShowroomTruck();
    BuildShowroomTrailer();
    RecordFirstStart();
    ApplyResolution();
    ShowProfile();
    RefreshRenderCamera();
    SetUpgrade();
    // A saved name needs no entry panel; a guest is asked for one.
    if (Prefs::Player() != "Guest")
        SetActiveIfFound(FindIncludingHidden(scene_paths::kEnterName), false);
}

void WelcomeInit::Start() {
    if (Prefs::Player() != "Guest") {
        SetQuality();
    } else {
        ApplyPostEffectSwitches();
    }
    Store::Instance().SetInt(store_keys::kVoted, 1);
}

void WelcomeInit::LightShowroom() {
    RenderSettings::Reset();
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogEndDistance = fogEndDistance;
}

void WelcomeInit::BuildShowroomTruck() {
    GameObject* bg = FindIncludingHidden("Bg");
    GameObject* copy = InstantiateModel("Truck", Prefs::CurrentTruck(), fleet::kStarterTruck,
                                        bg ? &bg->transform() : nullptr);
    truck = copy;
    if (!copy) return;
    for (const char* part : kTruckPartsToRemove) RemoveChild(*copy, part);
    StripToLooks(*copy);
    SpinWheels(DescendantByPath(copy, "Wheel Models"), spin);
}

void WelcomeInit::BuildShowroomTrailer() {
    std::string kind = Prefs::Job::Name();
    if (kind.empty()) kind = "Container";
    GameObject* bg = FindIncludingHidden("Bg");
    GameObject* copy =
        InstantiateModel("Trailer", kind, "Container", bg ? &bg->transform() : nullptr);
    trailer = copy;
    if (!copy) return;
    RemoveChild(*copy, "Wheel Colliders");
    StripToLooks(*copy);
    SpinWheels(DescendantByPath(copy, "Wheel Models"), spin);

    // Behind the truck, its kingpin on the truck's coupling point, on the truck's line.
    GameObject* truckPoint = truck ? DescendantByPath(truck.Get(), "Static/ConnectPoint") : nullptr;
    GameObject* ownPoint = DescendantByPath(copy, "Static/ConnectPoint");
    if (!truckPoint || !ownPoint) return;
    Transform& t = copy->transform();
    const Vector3 kingpin = ownPoint->transform().localPosition();
    const Quaternion yaw = Euler(0, t.eulerAngles().y - 180, 0);
    t.SetPosition(truckPoint->transform().position() +
                  yaw * Vector3(0, std::fabs(kingpin.y), kingpin.z));
    // Our trailers' origins sit at coupling height, so the height found above is kept.
    const Vector3 local = t.localPosition();
    t.SetLocalPosition({0, local.y, local.z});
}

void WelcomeInit::RecordFirstStart() {
    Store& store = Store::Instance();
    if (store.GetInt(store_keys::kWidth) != 0) return;
    store.SetInt(store_keys::kWidth, Screen::width());
    store.SetInt(store_keys::kHeight, Screen::height());
    store_keys::WriteTruckColorDefaults();
}

void WelcomeInit::ApplyResolution() {
    const Store& store = Store::Instance();
    int w = store.GetInt(store_keys::kWidth);
    int h = store.GetInt(store_keys::kHeight);
    // A record taken in portrait: the wider side is the width, as in the driving scene.
    if (w < h) std::swap(w, h);
    Screen::SetResolution(w, h, true);
}

void WelcomeInit::ShowProfile() {
    if (auto* name = ComponentAtPath<Text>(scene_paths::kProfileName)) name->text = Prefs::Player();
    if (auto* level = ComponentAtPath<Text>("UI/Header/Profile/LvlVal"))
        level->text = std::to_string(Prefs::Level());
}

void WelcomeInit::RefreshRenderCamera() {
    GameObject* cam = FindIncludingHidden("Bg/RenderCam");
    if (!cam) return;
    cam->SetActive(false);
    cam->SetActive(true);
    if (auto* camera = cam->GetComponent<Camera>()) camera->Render();
}

void WelcomeInit::SetUpgrade() {
    if (!truck) return;
    auto* body = ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Body");
    auto* head = ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Head");
    const std::string cab = Prefs::TruckTopColor();
    const std::string bodyColour = Prefs::TruckBottomColor();
    if (body && head) {
        if (bodyColour != cab) {
            if (Material* own = body->material())
                own->SetTexture("_DetailAlbedoMap", fleet::PaintTexture(bodyColour));
        } else {
            body->SetSharedMaterial(head->sharedMaterialPtr());
        }
    }
    if (head && head->sharedMaterial())
        head->sharedMaterial()->SetTexture("_DetailAlbedoMap", fleet::PaintTexture(cab));

    FitAccessory(0, Prefs::TruckMiddleItem());
    FitAccessory(1, Prefs::TruckBottomItem());
    FitAccessory(2, Prefs::TruckTopItem());
}

void WelcomeInit::FitAccessory(int slot, int item) {
    const fleet::AccessorySlot& accessory = fleet::kAccessorySlots[static_cast<size_t>(slot)];
    GameObject* holder = DescendantByPath(truck.Get(), accessory.holder);
    if (!holder) return;
    for (Transform* child : holder->transform().children()) Destroy(&child->gameObject());
    if (item == 0) return;
    GameObject* fitted = Instantiate(Resources::Load(fleet::AccessoryModel(accessory.name, item)),
                                     &holder->transform());
    if (!fitted) return;
    StripToLooks(*fitted);
    const std::span<const Custom::UpgradePos> tables[] = {
        Custom::MiddleItemsPos, Custom::BottomItemsPos, Custom::TopItemsPos};
    if (const auto* row = Custom::FindPlacement(tables[slot], Prefs::CurrentTruck(), item)) {
        Transform& t = fitted->transform();
        t.SetLocalPosition(row->pos);
        t.SetLocalEulerAngles(row->rot);
        t.SetLocalScale(row->scale);
    }
}

}  // namespace lh

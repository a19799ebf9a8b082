// Switching the driven truck, and the menu map's model of it.
#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/common/fleet.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/display_model.hpp"
#include "game/garage/truck_list.hpp"
#include "game/save/prefs.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

// Below this the tank counts as empty: the engine would stall at once.
constexpr float kEmptyTank = 0.01f;

// A missing gauge is skipped, so the switch carries on when this part of the dashboard is absent.
void SetGauge(std::string_view path, float fill) {
    if (auto* gauge = ComponentAtPath<Image>(path)) gauge->SetFillAmount(fill);
}

}  // namespace

// Three checks come before anything changes: the truck already driven and a truck not bought
// return silently, and a coupled trailer raises the "Warn" panel instead. After that the order
// matters, because the new name must be stored before the new truck's values are read, and the new
// object must exist before trailer, arrow, traffic and engine are bound to it.
void TruckList::Drive(const std::string& Name) {
    if (Name == Prefs::CurrentTruck()) return;
    if (!Prefs::GetTruckBought(Name)) return;
    if (Prefs::IsTrailerContacted()) {
        SetActiveIfFound(DescendantByPath(Tab(), "Warn"), true);
        return;
    }
    GameObject* content = TruckContent();
    // The old badge is looked up through the stored current truck, so this has to run before
    // SetCurrentTruck below.
    SetActiveIfFound(DescendantByPath(ItemUnder(content, Prefs::CurrentTruck()), "Header/Driving"),
                     false);
    SetActiveIfFound(DescendantByPath(ItemUnder(content, Name), "Header/Driving"), true);

    // Fuel is kept per truck under the current truck's name: save it before the name changes.
    if (auto* fuel = ComponentAtPath<Image>(scene_paths::kFuelGauge))
        Prefs::SetFuel(fuel->fillAmount());
    Prefs::SetCurrentTruck(Name);

    GameObject* newTruck = ReplaceTruck(Name);
    if (!newTruck) {
        Log::Error("Garage: the truck \"" + Name + "\" could not be placed");
        return;
    }
    // Only a running job can have a trailer waiting for this truck; the drive is refused earlier
    // if it is already coupled.
    if (Prefs::Job::JobID() != 0) RebindTrailer(*newTruck);
    RebindWorld(*newTruck);
    // Both gauges are read back after the name change, since fuel is looked up under the current
    // truck's name; any earlier and the dashboard would show the outgoing truck's tank.
    SetGauge(scene_paths::kTruckDamageGauge, Prefs::TruckDamage());
    SetGauge(scene_paths::kFuelGauge, Prefs::Fuel());
    ApplySpecular(*newTruck);

    if (DrivingSceneLink* init = FindDrivingScene()) init->SetTruck();
    // PlayerTruckListener is reached by casting each component found, so a component joins in
    // simply by also deriving from it. The new truck is already placed and bound when the
    // listeners hear of it.
    for (Component* c : scene().FindObjectsOfType<Component>(true)) {
        if (auto* listener = dynamic_cast<PlayerTruckListener*>(c))
            listener->OnPlayerTruckChanged();
    }
    if (auto* weather = FindLinkInScene<WeatherLink>()) weather->SetWipers();
    StartOrHold(*newTruck);

    SetActiveIfFound(DescendantByPath(&gameObject(), "Detail"), false);
    // Without this reset SetNavTruck would return at its first line and the menu map would keep
    // the previous model.
    isNavTruckSet = false;
    SetNavTruck(Name);
    Resources::UnloadUnusedAssets();
}

// Puts the named truck where the old one stood and returns it, or null if nothing was
// instantiated. With no player truck in the scene it is placed at the origin, unrotated.
GameObject* TruckList::ReplaceTruck(const std::string& Name) {
    GameObject* holder = FindIncludingHidden("Truck");
    VehicleController* oldController = FindPlayerTruck();
    GameObject* old = oldController ? &oldController->gameObject() : nullptr;
    Vector3 position(0, 0, 0);
    Quaternion rotation = Identity();
    if (old) {
        // The spawner hangs under the old truck and would be destroyed with it. It waits under the
        // holder "Truck", which is where RebindWorld looks for it as "Truck/TrafficSpawner".
        if (GameObject* spawner = DescendantByPath(old, "TrafficSpawner"); spawner && holder) {
            spawner->transform().SetParent(&holder->transform());
        }
        // The pose is copied out before the old object is given up, because the new truck is
        // instantiated with it.
        position = old->transform().position();
        rotation = old->transform().rotation();
        // Hidden at once, so that every look-up from here on finds only the new truck.
        old->tag = "Untagged";
        old->SetActive(false);
        Destroy(old);
    }
    GameObject* truck = Instantiate(Resources::Load(fleet::TruckModel(Name)), position, rotation,
                                    holder ? &holder->transform() : nullptr);
    // The object carries the catalogue name instead of the name it was instantiated with.
    if (truck) truck->name = Name;
    return truck;
}

void TruckList::RebindTrailer(GameObject& newTruck) {
    SetActiveIfFound(DescendantByPath(&newTruck, "Static"), true);
    // A job whose trailer is gone keeps its new truck; only the binding is skipped.
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    auto* coupling = trailer ? trailer->GetComponent<TruckTrailer>() : nullptr;
    if (!coupling) return;
    coupling->SetCarController(newTruck.GetComponent<VehicleController>());
}

// Points the arrow, the spawner and the traffic cars at the new truck. Each is looked up
// separately, so one that is missing does not hold back the others.
void TruckList::RebindWorld(GameObject& newTruck) {
    if (GameObject* arrow = FindIncludingHidden(scene_paths::kGuideArrow)) {
        if (auto* guide = FindLinkOn<GuideArrowLink>(arrow)) {
            guide->SetFollowTarget(DescendantByPath(&newTruck, "Chassis/Head"));
        }
    }
    if (GameObject* spawner = FindIncludingHidden("Truck/TrafficSpawner")) {
        // This ends the stay under the holder begun in ReplaceTruck; the zero local position puts
        // the spawner at the new truck's own origin.
        spawner->transform().SetParent(&newTruck.transform());
        spawner->transform().SetLocalPosition({0, 0, 0});
    }
    if (GameObject* cars = FindIncludingHidden(TrafficSpawner::kContainerName)) {
        for (TrafficCar* car : cars->GetComponentsInChildren<TrafficCar>(true))
            car->RefreshPlayer();
    }
}

// The keyword is a negative one, so low quality enables it and sets the float to 0, while any
// other quality disables it and sets 1. The two are changed together so that they agree. A part
// without a renderer or material is skipped.
void TruckList::ApplySpecular(GameObject& newTruck) const {
    const bool low = Prefs::Quality() == "Low";
    for (const char* part : {"Chassis/Body", "Chassis/Head"}) {
        auto* renderer = ComponentUnderPath<MeshRenderer>(&newTruck, part);
        Material* material = renderer ? renderer->sharedMaterial() : nullptr;
        if (!material) continue;
        if (low) {
            material->EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
        } else {
            material->DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
        }
        material->SetFloat("_SpecularHighlights", low ? 0.0f : 1.0f);
    }
}

// Decides from the saved damage and fuel whether the engine may run. Damage counts down, so 0 is a
// wreck. With damage 0.4 and fuel 0.005 the fuel notice shows and the engine stays off; with fuel
// at exactly kEmptyTank the tank does not count as empty.
void TruckList::StartOrHold(GameObject& newTruck) const {
    auto* controller = newTruck.GetComponent<VehicleController>();
    const bool wrecked = Prefs::TruckDamage() <= 0;
    const bool empty = Prefs::Fuel() < kEmptyTank;
    // The panels and the start block follow the truck now driven, not the one before.
    SetActiveIfFound(FindIncludingHidden(scene_paths::kWreckNotice), wrecked);
    // A wreck with a dry tank shows the wreck notice alone, so the two never appear together.
    SetActiveIfFound(FindIncludingHidden(scene_paths::kFuelRunOut), empty && !wrecked);
    if (auto* cab = ComponentAtPath<EngineLockLink>(scene_paths::kDashboard))
        cab->SetWreckOrFuelOut(wrecked || empty);
    // Notices and start block are set before this check, so they are right even for a truck
    // without a controller.
    if (!controller) return;
    controller->automaticGear = Prefs::Gear() == "Auto";
    if (wrecked || empty) {
        controller->engineRunning = false;
        return;
    }
    controller->engineRunning = true;
    controller->fuelInput = 1;
}

// Works once per truck: the flag set at the end turns later calls away until Drive clears it.
// Every early return leaves it false, so a call that found no model or no tractor can be repeated.
void TruckList::SetNavTruck(std::string_view Truck) {
    if (isNavTruckSet) return;
    const std::string name(Truck);
    const auto model = Resources::Load(fleet::TruckModel(name));
    GameObject* tractor = FindIncludingHidden(scene_paths::kMenuMapTractor);
    // Checked before the children are removed, so a failed load leaves the model shown so far in
    // place.
    if (!model || !tractor) return;
    for (Transform* child : tractor->transform().children()) {
        // The shadow belongs to the map's tractor and not to a truck model, so it stays through
        // each change.
        if (child->gameObject().name != "Shadow") Destroy(&child->gameObject());
    }
    GameObject* shown =
        BuildDisplayModel(model->root(), &tractor->transform(), name, Layers::kUI, false);
    if (!shown) return;
    Transform& t = shown->transform();
    t.SetLocalScale({7, 7, 7});
    t.SetLocalPosition({0, 0, 3.94f});
    t.SetLocalEulerAngles({90, 0, 0});
    isNavTruckSet = true;
}

}  // namespace lh

/*
 * Puts the job's trailer into the scene and dresses the player's truck. TrySpawnTrailer replaces
 * the old trailer, then either couples the new one to the truck or leaves it waiting at the
 * pick-up depot, depending on Prefs::IsTrailerContacted. SetTruck finds the player's truck and
 * passes on to SetUpgrade, which paints it and fits its accessories. Both halves work on the truck
 * reference, so it has to be set before a trailer can be placed.
 */
#include <array>
#include <cmath>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/fleet.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/condition/truck_damage.hpp"
#include "game/garage/custom.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "game/scene/init.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr float kTrafficCheckRadius = 7;

// Whether a world point lies inside the world-aligned box around a box collider.
bool InsideBounds(const BoxCollider& box, const Vector3& point) {
    // The box is the world-aligned hull of the turned collider, so it can be larger than the
    // collider: a 10 by 10 footprint turned by 45 degrees is tested as about 14.1 by 14.1. Points
    // on a face count as inside.
    const Transform& t = box.transform();
    const Vector3 half = box.size() * 0.5f;
    Vector3 lo(INFINITY), hi(-INFINITY);
    // Each bit of the counter picks the sign of one axis: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local =
            box.center() + Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                   corner & 4 ? half.z : -half.z);
        const Vector3 world = t.TransformPoint(local);
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

// A player truck's "PlayerTraffic" zone near a point.
bool PlayerTrafficNear(const Vector3& center, float radius) {
    // Triggers are asked for explicitly, so the zone is found even if its collider is one.
    for (Collider* c :
         Physics::OverlapSphere(center, radius, kAllLayers, QueryTriggerInteraction::Collide)) {
        if (c->gameObject().name == "PlayerTraffic") return true;
    }
    return false;
}

// Sets the layer on all descendants, while the root itself keeps its own.
void SetLayerBelow(Transform& root, int layer) {
    for (Transform* child : root.children()) {
        child->gameObject().layer = layer;
        SetLayerBelow(*child, layer);
    }
}

}  // namespace

// For callers that have no use for the success flag.
void Init::SpawnTrailer() { TrySpawnTrailer(); }

// Returns false as soon as a needed part is missing. The new trailer may by then already be in the
// scene and held by trailerTransform, so false does not mean that nothing was spawned.
bool Init::TrySpawnTrailer() {
    const std::string kind = Prefs::Job::Name();
    // A new job's trailer replaces the last one.
    if (trailerTransform) Destroy(trailerTransform.Get());
    GameObject* truckRoot = FindIncludingHidden("Truck");
    GameObject* trailer = Instantiate(Resources::Load(fleet::TrailerModel(kind)),
                                      truckRoot ? &truckRoot->transform() : nullptr);
    // Stored before the null check, so a failed load also drops the reference to the trailer just
    // destroyed.
    trailerTransform = trailer;
    if (!trailer) return false;
    trailer->name = kind;
    if (!truck) return false;

    trailer->AddComponent<TruckDamage>()->isTrailer = true;
    ApplyTrailerShader(*trailer);
    if (auto* line = ComponentAtPath<Text>(scene_paths::kDashboardCurrentJob)) {
        line->text =
            "To: " + Prefs::Job::To() + ", " + RavoTools::MoneyStr(Prefs::Job::Reward(), false);
    }

    // Both placers dereference truck without a test and rely on the check above.
    const bool placed =
        Prefs::IsTrailerContacted() ? PlaceCoupledTrailer(*trailer) : PlaceWaitingTrailer(*trailer);
    if (!placed) return false;
    if (vcc && vcc->mode == 0 && GameObject::FindWithTag("Trailer"))
        MoveTrailerToTruckLayer(*trailer);
    return true;
}

// Changes the shared materials of the body and its direct children, so other renderers using the
// same materials change too. Deeper descendants are not visited.
void Init::ApplyTrailerShader(GameObject& trailer) const {
    const Shader* shader = Shader::Find(Prefs::Quality() == "Low" ? "Mobile/Diffuse" : "Standard");
    GameObject* body = DescendantByPath(&trailer, "Chassis/Body");
    if (!body || !shader) return;
    if (auto* renderer = body->GetComponent<MeshRenderer>();
        renderer && renderer->sharedMaterial()) {
        renderer->sharedMaterial()->SetShader(shader);
    }
    for (Transform* child : body->transform().children()) {
        auto* renderer = child->gameObject().GetComponent<MeshRenderer>();
        if (renderer && renderer->sharedMaterial()) renderer->sharedMaterial()->SetShader(shader);
    }
}

// Joins the trailer to the truck in a fixed order: align both, connect the joint, turn the truck
// back, move the trailer to the hitch and only then release it to physics.
bool Init::PlaceCoupledTrailer(GameObject& trailer) {
    GameObject* truckConnect = TruckChild("Static/ConnectPoint");
    GameObject* trailerConnect = DescendantByPath(&trailer, "Static/ConnectPoint");
    auto* joint = trailer.GetComponent<ConfigurableJoint>();
    auto* body = trailer.GetComponent<Rigidbody>();
    auto* truckBody = truck->GetComponent<Rigidbody>();
    // All parts are checked before anything is changed, so a failure here leaves truck and trailer
    // as they were.
    if (!truckConnect || !trailerConnect || !joint || !body || !truckBody) return false;

    isTrailer = true;
    // The static holders are switched off, but the transforms of their connect points are still
    // read below.
    SetActiveIfFound(TruckChild("Static"), false);
    SetActiveIfFound(DescendantByPath(&trailer, "Static"), false);

    // The joint takes its rest pose when connected, so both stand in the trailer's heading.
    Transform& truckT = truck->transform();
    Transform& trailerT = trailer.transform();
    const Quaternion truckRotation = truckT.rotation();
    const Quaternion saved = Prefs::LastTrailerRotation();
    // The saved heading is used only if there is one (identity stands for none) and
    // RememberPosition is on; otherwise the trailer lines up with the truck.
    trailerT.SetRotation(saved != Identity() && RememberPosition ? saved : truckRotation);
    truckT.SetRotation(trailerT.rotation());

    const Vector3 truckPoint = truckConnect->transform().localPosition();
    // Leaving out x keeps the hitch on the truck's centre line.
    const Vector3 anchor(0, truckPoint.y, truckPoint.z);
    joint->SetConnectedBody(truckBody);
    joint->SetConnectedAnchor(anchor);
    // The truck gets its real heading back before its connect point's world position is read
    // below; otherwise the trailer would be set at a hitch still turned its way.
    truckT.SetRotation(truckRotation);

    const Vector3 trailerPoint = trailerConnect->transform().localPosition();
    // Taking 180 off the yaw reverses the offset along z. With the trailer at yaw 180 and its
    // point at (0, -1, 4), the trailer lands at the truck's point plus (0, 1, 4), and the two
    // points meet if "Static" sits at the trailer's origin.
    const Quaternion yaw = Euler(0, trailerT.eulerAngles().y - 180, 0);
    trailerT.SetPosition(truckConnect->transform().position() +
                         yaw * Vector3(0, std::fabs(trailerPoint.y), trailerPoint.z));

    // The body stays out of the simulation's hands until it is in position.
    body->SetKinematic(false);
    joint->SetConnectedAnchor(anchor);
    // Coupled as the couple button leaves it: braking with the truck, off its parking brake.
    if (auto* coupling = trailer.GetComponent<TruckTrailer>()) {
        coupling->isTrailerConnected = true;
        coupling->SetCarController(TruckController());
    }
    if (vcc) vcc->mouseOrbit.SetTrailer();
    return true;
}

// Stands the trailer at the pick-up city's spawn point, and points the guide arrow at it if the
// truck is outside that depot.
bool Init::PlaceWaitingTrailer(GameObject& trailer) {
    const std::string pickUp = Prefs::Job::From();
    GameObject* spawn = FindIncludingHidden(scene_paths::TrailerSpawn(pickUp));
    auto* body = trailer.GetComponent<Rigidbody>();
    if (!spawn || !body) return false;

    const Vector3 spawnPosition = spawn->transform().position();
    // A truck standing within 7 units of the spot would overlap the trailer, so it is first moved
    // to the truck spawn of the current city.
    if (PlayerTrafficNear(spawnPosition, kTrafficCheckRadius)) {
        GameObject* aside = FindIncludingHidden(scene_paths::TruckSpawn(Prefs::CurrentCity()));
        if (!aside) return false;
        truck->transform().SetPositionAndRotation(aside->transform().position(),
                                                  aside->transform().rotation());
    }

    // Kinematic, so the waiting trailer cannot be pushed or roll off; PlaceCoupledTrailer turns
    // this off again.
    body->SetKinematic(true);
    trailer.transform().SetPositionAndRotation(spawnPosition, spawn->transform().rotation());
    SetActiveIfFound(TruckChild("Static"), true);
    SetActiveIfFound(DescendantByPath(&trailer, "Static"), true);

    auto* depot = ComponentAtPath<BoxCollider>(scene_paths::DeliverArea(pickUp));
    if (!depot) return false;
    // Inside the depot's box the trailer is close by and the arrow is left as it is.
    if (!InsideBounds(*depot, truck->transform().position())) {
        GameObject* arrow = FindIncludingHidden(scene_paths::kGuideArrow);
        if (!arrow) return false;
        if (auto* guide = FindLinkOn<GuideArrowLink>(arrow)) {
            guide->SetLookAtTarget(&trailer);
            guide->SetFollowTarget(TruckChild("Chassis/Head"));
        }
        arrow->SetActive(true);
    }
    return true;
}

void Init::MoveTrailerToTruckLayer(GameObject& trailer) const {
    // In the cab view the trailer must stay visible: the truck's own layer is hidden there.
    if (GameObject* chassis = DescendantByPath(&trailer, "Chassis"))
        SetLayerBelow(chassis->transform(), Layers::kDefault);
    if (GameObject* wheels = DescendantByPath(&trailer, "Wheel Models"))
        SetLayerBelow(wheels->transform(), Layers::kDefault);
}

void Init::SetUpgrade() {
    if (!truck) return;
    auto* body = ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Body");
    auto* head = ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Head");
    const std::string cab = Prefs::TruckTopColor();
    const std::string bodyColour = Prefs::TruckBottomColor();
    if (body && head) {
        // With two colours the body needs a material of its own, or painting the head below would
        // recolour it too. With one colour it shares the head's material and gets its paint from
        // that same step.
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

// The slot indexes both fleet::kAccessorySlots and the tables below (0 middle, 1 bottom, 2 top),
// so the two orders must agree. It is not range-checked.
void Init::FitAccessory(int slot, int32_t item) const {
    const fleet::AccessorySlot& accessory = fleet::kAccessorySlots[static_cast<size_t>(slot)];
    GameObject* holder = TruckChild(accessory.holder);
    if (!holder) return;
    // The old accessory goes even when the item is 0, which is how a slot is emptied.
    for (Transform* child : holder->transform().children()) Destroy(&child->gameObject());
    if (item == 0) return;
    GameObject* fitted = Instantiate(Resources::Load(fleet::AccessoryModel(accessory.name, item)),
                                     &holder->transform());
    if (!fitted) return;
    const std::span<const Custom::UpgradePos> tables[] = {
        Custom::MiddleItemsPos, Custom::BottomItemsPos, Custom::TopItemsPos};
    // Without a row for this truck and item, the accessory keeps the pose it was instantiated
    // with.
    if (const auto* row = Custom::FindPlacement(tables[slot], Prefs::CurrentTruck(), item)) {
        Transform& t = fitted->transform();
        t.SetLocalPosition(row->pos);
        t.SetLocalEulerAngles(row->rot);
        t.SetLocalScale(row->scale);
    }
}

void Init::SetTruck() {
    // The outgoing truck is destroyed in this same frame: take the one that stays.
    truck.Reset();
    for (auto* controller : scene().FindObjectsOfType<VehicleController>(true)) {
        GameObject& go = controller->gameObject();
        // Trucks driven by the AI carry the same controller type and are passed over. If none
        // qualifies, truck stays null and SetUpgrade returns early.
        if (go.destroyRequested() || controller->AIController) continue;
        truck = &go;
        break;
    }
    BindCabMaterials();
    SetUpgrade();
}

}  // namespace lh

/*
 * Runs the road-assistance menu and the move it sells. ShowUI stops time and fills in the texts;
 * Rescue picks one of two moves by whether the trailer is contacted, charges only after a move
 * that worked, and goes through HideUI to start time again. Both moves keep one order: bring the
 * bodies to rest, settle the cab, set the new pose, then wake the bodies.
 */
#include "game/condition/rescue_truck.hpp"

#include <cmath>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/condition/rescue_targets.hpp"
#include "game/condition/service_quote.hpp"
#include "game/condition/video_button.hpp"
#include "game/save/prefs.hpp"
#include "platform/spline/spline.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

// Route points float this high over the road where the route was drawn for; used only where
// no ground is found under the point.
constexpr float kRouteHeight = 3;

// Takes the speed out of a body before it is moved, or it would carry its old motion to the new
// place. The body is left asleep, so Wake has to follow once the pose is set.
void Rest(Rigidbody* body) {
    if (!body) return;
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->Sleep();
}

Rigidbody* CabBody(GameObject& truck) {
    return ComponentUnderPath<Rigidbody>(&truck, "Chassis/Head");
}

// The cab back in its rest pose on the chassis, as the truck's model has it: a cab thrown
// about on its springs would otherwise keep its tilt.
void SettleCab(GameObject& truck) {
    GameObject* cab = DescendantByPath(&truck, "Chassis/Head");
    if (!cab) return;
    Rest(cab->GetComponent<Rigidbody>());
    // The model is looked up by the truck object's name, so that name must stay one
    // fleet::TruckModel knows. With no model the cab is stopped but keeps the pose it had.
    auto model = Resources::Load(fleet::TruckModel(truck.name));
    const GameObject* rest = model ? DescendantByPath(&model->root(), "Chassis/Head") : nullptr;
    if (!rest) return;
    cab->transform().SetLocalPosition(rest->transform().localPosition());
    cab->transform().SetLocalRotation(rest->transform().localRotation());
}

void Wake(Rigidbody* body) {
    if (body) body->WakeUp();
}

void SetText(const char* path, const std::string& value) {
    if (auto* text = ComponentAtPath<Text>(path)) text->text = value;
}

}  // namespace

void RescueTruck::ShowUI() {
    // Both the time scale and the fixed step go to zero here; HideUI is the counterpart that sets
    // them back, so the menu must be closed through it and not by hiding the object alone.
    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0);
    gameObject().SetActive(true);
    // The place stays empty when the trailer is contacted, since that rescue goes to the route and
    // not to a named spawn point, and also when no truck or spawn point is found.
    std::string place;
    if (!Prefs::IsTrailerContacted()) {
        const VehicleController* truck = FindPlayerTruck();
        GameObject* spawn =
            truck ? rescue_targets::NearestSpawnPoint(truck->transform().position()) : nullptr;
        if (spawn) place = spawn->name;
    }
    SetText("UI/RescueMenu/Window/Text", service_quote::RescueMessage(place));
    SetText("UI/RescueMenu/Window/Yes/Text", service_quote::PayLabel(service_quote::kRescuePrice));
    if (auto* video = ComponentAtPath<VideoButton>("UI/RescueMenu/Window/Video"))
        video->Arm("Rescue");
}

void RescueTruck::HideUI() {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(VehicleSettings::Instance().fixedTimeStep);
    gameObject().SetActive(false);
}

void RescueTruck::Video() {
    if (auto* video = ComponentAtPath<VideoButton>("UI/RescueMenu/Window/Video")) video->Request();
}

void RescueTruck::Rescue(bool rewarded) {
    VehicleController* truck = FindPlayerTruck();
    // Without a player truck, moved is false and neither rescue runs. Both report false before
    // they touch the truck, so a failed rescue leaves it where it stood.
    const bool moved = truck && (Prefs::IsTrailerContacted() ? RescueWithTrailer(*truck)
                                                             : RescueToSpawnPoint(*truck));
    if (moved && !rewarded) {
        const auto price = static_cast<float>(service_quote::kRescuePrice);
        Prefs::SetMoney(Prefs::Money() - price);
        Prefs::SetMoneySpent(Prefs::MoneySpent() + price);
    }
    // Needed on failure too, or the game would stay paused at time scale zero.
    HideUI();
}

bool RescueTruck::RescueWithTrailer(VehicleController& truck) {
    GameObject& truckObject = truck.gameObject();
    const rescue_targets::RoutePoint target =
        rescue_targets::NearestRoutePoint(truckObject.transform().position());
    if (!target.point) return false;
    // Refreshes the control point's orientation before its rotation is read below for the truck's
    // heading.
    target.spline->RecomputeOrientation(*target.point);

    GameObject* trailer = FindCoupledTrailer();
    auto* truckBody = truck.GetComponent<Rigidbody>();
    auto* trailerBody = trailer ? trailer->GetComponent<Rigidbody>() : nullptr;
    Rest(truckBody);
    Rest(trailerBody);
    SettleCab(truckObject);

    Transform& t = truckObject.transform();
    const Vector3 at = target.point->position();
    t.SetPosition(rescue_targets::StandOnGround(at, kRouteHeight));
    t.SetRotation(target.point->rotation());
    // Multiplying from the left turns the truck about the world's up axis, so a heading of 30
    // degrees on level road becomes 210.
    if (target.turnAround) t.SetRotation(AngleAxis(180, kUp) * t.rotation());
    Wake(truckBody);
    Wake(CabBody(truckObject));

    // The trailer goes behind the truck again, at the fifth wheel, as coupling puts it.
    GameObject* truckPoint = DescendantByPath(&truckObject, "Static/ConnectPoint");
    GameObject* trailerPoint = DescendantByPath(trailer, "Static/ConnectPoint");
    if (trailer && truckPoint && trailerPoint) {
        Transform& tt = trailer->transform();
        // The trailer takes the truck's final rotation first, because the offset below is built
        // from the trailer's own yaw. The truck must be in its new pose by now, since its connect
        // point is read in world space.
        tt.SetRotation(t.rotation());
        const Vector3 kingPin = trailerPoint->transform().localPosition();
        // The half turn points the king pin's offset backwards. With yaw 0 and a pin at (0, -1, 5)
        // the offset becomes (0, 1, -5), so at unit scale the trailer's origin lies 5 behind and 1
        // above the truck's point and the two points meet. The pin's sideways offset is left out.
        tt.SetPosition(truckPoint->transform().position() +
                       AngleAxis(tt.eulerAngles().y - 180, kUp) *
                           Vector3(0, std::fabs(kingPin.y), kingPin.z));
        if (trailerBody) trailerBody->SetKinematic(false);
        if (auto* joint = trailer->GetComponent<ConfigurableJoint>()) {
            // The anchor is a local position, so it holds wherever the truck stands; x is zero to
            // keep the trailer on the truck's centre line.
            const Vector3 fifthWheel = truckPoint->transform().localPosition();
            joint->SetConnectedAnchor({0, fifthWheel.y, fifthWheel.z});
        }
        Wake(trailerBody);
    }
    rescue_targets::ClearTraffic(at, kClearRadius);
    return true;
}

bool RescueTruck::RescueToSpawnPoint(VehicleController& truck) {
    GameObject& truckObject = truck.gameObject();
    GameObject* spawn = rescue_targets::NearestSpawnPoint(truckObject.transform().position());
    GameObject* spot = DescendantByPath(spawn, "TruckSpawn");
    // Checked before the bodies are touched: a spawn point chosen by its trailer spot may still
    // have no truck spot.
    if (!spot) return false;
    auto* body = truck.GetComponent<Rigidbody>();
    Rest(body);
    SettleCab(truckObject);
    truckObject.transform().SetPositionAndRotation(spot->transform().position(),
                                                   spot->transform().rotation());
    Wake(body);
    // SettleCab put the cab's own body to sleep, so waking the truck's body alone is not relied
    // on.
    Wake(CabBody(truckObject));
    return true;
}

}  // namespace lh

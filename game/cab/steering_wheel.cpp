/*
 * Turns pointer drags round a centre point into a clamped steering angle, lets it run back to zero
 * after release and shows it as the object's rotation. The pointer handlers change wheelAngle,
 * while Update applies the spring-back and writes the rotation. Each pointer position is
 * multiplied by screenSize before it is measured against the centre.
 */
#include "game/cab/steering_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/screen_point.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"

namespace lh {
namespace {
constexpr float kDeadRadius = 20;  // pixels round the centre where a drag turns nothing
}

void SteeringWheel::Awake() {
    orgMaxAngle = maximumSteeringAngle;
    // Has to come after orgMaxAngle is taken and before FollowScreen, which scales the centre by
    // the screenSize read here.
    SetChanges();
    const Store& store = Store::Instance();
    const float steerX = store.GetFloat(store_keys::kSteerX);
    if (steerX != 0) {
        centerPoint = {steerX, store.GetFloat(store_keys::kSteerY)};
    } else {
        FollowScreen();
    }
}

void SteeringWheel::FollowScreen() {
    // Pointers arrive in render pixels and are scaled by screenSize, so the centre is kept in
    // the same scaled pixels.
    if (const auto spot = ScreenSpotOf(gameObject())) centerPoint = spot->centre * screenSize;
}

void SteeringWheel::SetChanges() {
    const float sensitivity = Prefs::Sensitivity();
    // Starts from orgMaxAngle, so repeated calls do not compound: with 270, a sensitivity of 0.5
    // gives 170 and -0.5 gives 420.
    maximumSteeringAngle = orgMaxAngle - sensitivity * (sensitivity > 0 ? 200.0f : 300.0f);
    screenSize = Prefs::Resolution();
}

float SteeringWheel::AngleTo(const Vector2& p) const {
    const Vector2 d = p - centerPoint;
    const float len = glm::length(d);
    if (len <= 0) return 0;
    return std::acos(std::clamp(d.y / len, -1.0f, 1.0f)) * kRadToDeg;
}

void SteeringWheel::DragTo(const Vector2& pointer) {
    const Vector2 p = pointer * screenSize;
    const float angle = AngleTo(p);
    if (glm::length(p - centerPoint) > kDeadRadius) {
        // AngleTo has no sign, so the side of the centre supplies it: on the left, going up from
        // 90 to 80 degrees subtracts -10 and adds 10 to wheelAngle.
        if (p.x > centerPoint.x) {
            wheelAngle += angle - wheelPrevAngle;
        } else {
            wheelAngle -= angle - wheelPrevAngle;
        }
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Kept current inside the dead radius too, so a drag that leaves it does not add the angle
    // crossed there in one jump.
    wheelPrevAngle = angle;
}

uint32_t SteeringWheel::pointerEvents() const { return kPointerDown | kPointerUp | kPointerDrag; }

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    // Where the wheel is now: the window may have been resized or turned since the centre
    // was saved.
    FollowScreen();
    wheelBeingHeld = true;
    wheelPrevAngle = AngleTo(e.position * screenSize);
}

void SteeringWheel::OnDrag(const PointerEventData& e) { DragTo(e.position); }

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
    DragTo(e.position);
    wheelBeingHeld = false;
}

void SteeringWheel::Update() {
    if (!wheelBeingHeld && wheelAngle != 0) {
        const float back = wheelReleasedSpeed * Time::deltaTime();
        // Stopping at zero prevents overshoot: at 400 degrees per second a 0.02 s frame takes off
        // 8, so 5 becomes 0.
        wheelAngle =
            wheelAngle > 0 ? std::max(0.0f, wheelAngle - back) : std::min(0.0f, wheelAngle + back);
    }
    Vector3 angles = transform().localEulerAngles();
    angles.z = -wheelAngle;
    transform().SetLocalEulerAngles(angles);
}

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_events.hpp"
#include "game/common/links.hpp"

namespace lh {

// The touch steering wheel on "UI/Controls/SteeeringWheel/Steering Wheel": dragged round its
// centre it turns up to its lock angle, released it springs back to straight.
class SteeringWheel : public Component, public PointerHandler, public SteeringWheelLink {
  public:
    float maximumSteeringAngle = 270;  // degrees; authored, then narrowed by the sensitivity
    float orgMaxAngle = 270;
    float wheelReleasedSpeed = 400;  // degrees per second back to straight
    float wheelAngle = 0;
    float wheelPrevAngle = 0;
    Vector2 centerPoint{0, 0};  // screen point
    float screenSize = 1;       // pointer scale: the render-resolution factor
    bool wheelBeingHeld = false;

    // Recomputes the lock angle from the sensitivity setting.
    void SetChanges() override;

    void Awake() override;
    void Update() override;

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    // Takes the centre from where the wheel is drawn on the screen now.
    void FollowScreen();
    // Unsigned angle in degrees between the screen's up and the centre-to-point direction.
    float AngleTo(const Vector2& p) const;
    void DragTo(const Vector2& pointer);
};

}  // namespace lh

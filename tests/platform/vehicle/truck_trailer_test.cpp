/*
 * Checks how a trailer passes its truck controller on to its wheels. The fixture builds two bare
 * controllers and one trailer with a group of four wheels, without bodies or a joint. Each binding
 * case goes through SetCarController and then reads the reference back from the trailer and from
 * wheels, also after the bound truck has been destroyed.
 */
#include "platform/vehicle/truck_trailer.hpp"

#include <gtest/gtest.h>

#include "engine/physics/wheel_collider.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

class TruckTrailerTest : public test::SceneFixture {
  protected:
    // The batch stays open until the constructor returns, so the last wheel is already inactive
    // when it closes.
    TruckTrailerTest() {
        Scene::LifecycleBatch batch(*scene);
        first = Make("Renault")->AddComponent<VehicleController>();
        second = Make("Volvo")->AddComponent<VehicleController>();
        GameObject* root = Make("CurtainSide");
        trailer = root->AddComponent<TruckTrailer>();
        GameObject* group = Make("Wheel Colliders", root);
        for (const char* name : {"LF", "RF", "LR", "RR"}) {
            GameObject* w = Make(name, group);
            w->AddComponent<WheelCollider>();
            wheels.push_back(w->AddComponent<VehicleWheel>());
        }
        wheels.back()->gameObject().SetActive(false);  // a hidden wheel is re-bound too
    }

    VehicleController* first = nullptr;
    VehicleController* second = nullptr;
    TruckTrailer* trailer = nullptr;
    std::vector<VehicleWheel*> wheels;
};

TEST_F(TruckTrailerTest, RebindsEveryWheelToTheNewTruck) {
    trailer->SetCarController(first);
    for (auto* w : wheels) EXPECT_EQ(w->carController.Get(), first);
    trailer->SetCarController(second);
    EXPECT_EQ(trailer->carController.Get(), second);
    for (auto* w : wheels) EXPECT_EQ(w->carController.Get(), second);
    // Null is a valid argument: it unbinds the wheels instead of leaving them on the second truck.
    trailer->SetCarController(nullptr);
    for (auto* w : wheels) EXPECT_FALSE(w->carController);
}

TEST_F(TruckTrailerTest, DestroyedTruckLeavesTheBindingEmpty) {
    trailer->SetCarController(first);
    Destroy(&first->gameObject());
    // One frame runs after Destroy before the references are read.
    Step();
    EXPECT_FALSE(trailer->carController);
    EXPECT_FALSE(wheels.front()->carController);
    Step(0.02f, 5);  // and the trailer carries on, on its parking brake
    EXPECT_EQ(wheels.front()->wheelCollider()->brakeTorque, trailer->parkingBrakeTorque);
}

TEST_F(TruckTrailerTest, DefaultsMatchTheChaseCamera) {
    EXPECT_EQ(trailer->MinDistance, 15);
    EXPECT_FALSE(trailer->isTrailerConnected);
}

}  // namespace
}  // namespace lh

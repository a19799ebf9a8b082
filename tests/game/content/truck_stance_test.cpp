/*
 * Runs one drop-and-drive check for every truck name that TruckMakes() returns. The fixture puts a
 * physics world in the loop and lays flat ground; the test then loads the truck, lets it settle,
 * starts the engine and only afterwards opens the throttle. The stance is measured before the
 * engine starts, so driving can't disturb it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/instantiate.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/content/content_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh::test {
namespace {

class TruckStance : public ContentFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    TruckStance() {
        loop.AddSystem(SystemSlot::Physics, &world);
        GameObject* ground = Make("Ground");
        // The box is 2 high and centred at -1, so its top lies at y = 0, the height the truck
        // should rest at.
        ground->transform().SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 2, 400});
    }
    PhysicsWorld world;
};

// Dropped onto flat ground, a truck comes to rest on its wheels, level, its cab on its
// springs above the chassis; with the engine started and full throttle it pulls away.
TEST_P(TruckStance, StandsOnItsWheelsAndDrives) {
    GameObject* truck = Instantiate(Resources::Load(std::string("Truck/") + GetParam()));
    ASSERT_NE(truck, nullptr);
    truck->transform().SetPosition({0, 0.2f, 0});
    auto* controller = truck->GetComponent<VehicleController>();
    ASSERT_NE(controller, nullptr);
    Step(1.0f / 60, 180);
    EXPECT_NEAR(truck->transform().position().y, 0, 0.3f);
    // 0.99 allows a lean of about 8 degrees; the 0.95 used after driving allows about 18.
    EXPECT_GT(truck->transform().up().y, 0.99f);
    EXPECT_GT(truck->transform().Find("Chassis/Head")->position().y, 1.5f);
    EXPECT_GE(controller->wheels().size(), 4u);

    controller->KillOrStartEngine(false);
    Step(1.0f / 60, 120);
    controller->gasInput = 1;
    Step(1.0f / 60, 300);
    EXPECT_GT(controller->speed, 20);
    EXPECT_GT(truck->transform().up().y, 0.95f);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Makes, TruckStance, ::testing::ValuesIn(TruckMakes()),
                         [](const auto& make) { return test::CaseName(make.param); });

}  // namespace
}  // namespace lh::test

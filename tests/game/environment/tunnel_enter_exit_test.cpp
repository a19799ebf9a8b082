/*
 * Checks that rain stops inside a tunnel and returns outside it, by calling the trigger methods
 * directly instead of driving a truck through. The truck has two tagged colliders, so it counts as
 * outside once both have left. The weather keeps changing meanwhile, and the returning rain takes
 * its latest strength.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "game/environment/tunnel_enter_exit.hpp"
#include "tests/game/environment/weather_fixture.hpp"

namespace lh::test {
namespace {

class TunnelTest : public WeatherFixture {
  protected:
    TunnelTest() {
        tunnel = Make("MunichVeronaTunnel1")->AddComponent<TunnelEnterExit>();
        GameObject* body = Make("Body", truck.root);
        body->tag = "Player";
        GameObject* chassis = DescendantByPath(truck.root, "Chassis");
        chassis->tag = "Player";
        bodyCollider = body->AddComponent<BoxCollider>();
        chassisCollider = chassis->AddComponent<BoxCollider>();
        // The car gets no Player tag, which sets its collider apart from the truck's two.
        GameObject* car = Make("Car");
        carCollider = car->AddComponent<BoxCollider>();
        Step();
        weather->SetRain(0.8f);
        // The fixture builds the rain object inactive; it is switched on here so that there are
        // drops to lose.
        rain->gameObject().SetActive(true);
    }
    TunnelEnterExit* tunnel = nullptr;
    Collider* bodyCollider = nullptr;
    Collider* chassisCollider = nullptr;
    Collider* carCollider = nullptr;
};

TEST_F(TunnelTest, InsideNoRainFallsAndOutsideItIsBackWithTheSkyStillRainy) {
    ASSERT_GT(rain->particleCount(), 0);
    tunnel->OnTriggerEnter(*bodyCollider);
    tunnel->OnTriggerEnter(*chassisCollider);
    EXPECT_EQ(rain->particleCount(), 0);
    EXPECT_EQ(rain->soundVolume(), 0);
    // The weather goes on meanwhile.
    weather->SetRain(0.9f);
    EXPECT_EQ(rain->particleCount(), 0);
    EXPECT_FLOAT_EQ(sky->atmosphere.fogginess, 0.9f);
    tunnel->OnTriggerExit(*bodyCollider);
    EXPECT_EQ(rain->particleCount(), 0) << "part of the truck is still inside";
    tunnel->OnTriggerExit(*chassisCollider);
    EXPECT_GT(rain->particleCount(), 0);
    // 0.9 was set inside the tunnel; 0.8 here would mean the strength from before the entry came
    // back.
    EXPECT_FLOAT_EQ(rain->intensity(), 0.9f);
}

TEST_F(TunnelTest, OtherVehiclesChangeNothing) {
    tunnel->OnTriggerEnter(*carCollider);
    EXPECT_GT(rain->particleCount(), 0);
    tunnel->OnTriggerEnter(*bodyCollider);
    tunnel->OnTriggerExit(*carCollider);
    EXPECT_EQ(rain->particleCount(), 0);
    // Just the body is inside, so its first exit brings the rain back and the repeated one must
    // leave it falling.
    tunnel->OnTriggerExit(*bodyCollider);
    tunnel->OnTriggerExit(*bodyCollider);  // a stray second leave
    EXPECT_GT(rain->particleCount(), 0);
}

}  // namespace
}  // namespace lh::test

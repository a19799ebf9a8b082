// The truck as the player sees it: drawn from its model file, its wheels turning as it rolls
// and steering with the wheel, its lamps lit by the dashboard's switches.
#include "engine/render/mesh_renderer.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class ModelsTest : public PlayFixture {
  protected:
    static GameObject* Part(std::string_view path) {
        VehicleController* truck = Truck();
        return truck ? DescendantByPath(&truck->gameObject(), path) : nullptr;
    }
    static size_t Triangles(std::string_view path) {
        GameObject* go = Part(path);
        auto* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
        return filter && filter->mesh ? filter->mesh->triangleCount() : 0;
    }
    // The wheel's turn relative to the truck, as a rotation.
    static Quaternion WheelTurn(const char* wheel) {
        GameObject* go = Part(std::string("Wheel Models/") + wheel);
        return go ? glm::inverse(Truck()->transform().rotation()) * go->transform().rotation()
                  : Quaternion(1, 0, 0, 0);
    }
    static float DegreesBetween(const Quaternion& a, const Quaternion& b) {
        return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    }
};

TEST_F(ModelsTest, TheTruckRollsOnTurningWheelsAndSteersItsFrontOnes) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    // Drawn from the model file, not the one-box stand-in of a missing model.
    for (const char* part : {"Chassis/Head", "Chassis/Body", "Chassis/Head/Cab/Glass",
                             "Wheel Models/FL/Tyre", "Wheel Models/FL/Rim"}) {
        EXPECT_GT(Triangles(part), 12u) << part;
    }

    const Quaternion rest = WheelTurn("RL");
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Kmh() > 15; }, 20)) << Kmh();
    Frames(7);
    EXPECT_GT(DegreesBetween(rest, WheelTurn("RL")), 10) << "the rear wheels spin as it rolls";
    Release(Control::Gas);

    Hold(Control::SteerRight);
    Seconds(1);
    // Steered, the front wheel's axle points away from the rear wheel's.
    const Vector3 front = WheelTurn("FL") * Vector3(1, 0, 0);
    const Vector3 rear = WheelTurn("RL") * Vector3(1, 0, 0);
    const float steer = glm::degrees(std::atan2(front.z, front.x) - std::atan2(rear.z, rear.x));
    EXPECT_GT(std::fabs(steer), 5) << "the front wheels turn with the steering";
    Release(Control::SteerRight);
}

TEST_F(ModelsTest, TheHeadlightSwitchLightsTheLampsOfTheModel) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    GameObject* lamps = Part("Chassis/Lights/HeadLight");
    ASSERT_NE(lamps, nullptr);
    EXPECT_FALSE(lamps->activeSelf());
    Press(Control::Headlights);
    Frames(2);
    EXPECT_TRUE(lamps->activeSelf());
    auto* head = Part("Chassis/Lights/HeadLight/Head")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(head && head->sharedMaterial());
    const Color glow = head->sharedMaterial()->GetColor("_EmissionColor");
    EXPECT_GT(glow.r + glow.g + glow.b, 2.0f) << "the lit lenses glow";
    EXPECT_GT(Triangles("Chassis/Lights/HeadLight/Head"), 4u);
}

}  // namespace
}  // namespace lh::test

#include <chrono>
#include <string>
#include <thread>

#include "app/longhaul/headless.hpp"
#include "engine/assets/scene_manager.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/save/prefs.hpp"
#include "platform/benchmark/device_benchmark.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class StartScreenTest : public PlayFixture {
  protected:
    // The device rates medium here, whatever machine runs the test.
    StartScreenTest() {
        DeviceBenchmark::SetMeasurement([] { return 13.5f; });
    }
    ~StartScreenTest() override { DeviceBenchmark::SetMeasurement({}); }

    // Frames with real time between them, for the work the game does off the main thread
    // (the benchmark, reading the driving scene's file).
    bool RunUntilWithTime(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static std::string TextAt(std::string_view path) {
        auto* text = ComponentAtPath<Text>(path);
        return text ? text->text : "";
    }
    static bool InScene(const char* name) { return SceneManager::ActiveSceneName() == name; }
};

// A new player: the start screen with the yellow Renault on the moving road, a name typed and
// saved into the header, the quality chosen with its message, the name still there after a
// restart, then Play, the loading bar and the driving scene's intro, and Quit back here.
TEST_F(StartScreenTest, ANewPlayerNamesThemselfAndDrivesFromTheStartScreen) {
    EXPECT_EQ(app::RunOptions{}.firstScene, "Welcome") << "the game opens on the start screen";
    StartGame("Welcome");
    Frames(2);
    ASSERT_TRUE(InScene("Welcome"));
    auto* head = ComponentAtPath<MeshRenderer>("Bg/Renault(Clone)/Chassis/Head");
    ASSERT_NE(head, nullptr) << "the showroom truck";
    EXPECT_EQ(head->sharedMaterial()->GetTexture("_DetailAlbedoMap"),
              Textures().Find("Truck/Colors/Yellow"));
    EXPECT_TRUE(Shown("Bg/Container(Clone)"));
    Transform& tile = GameObject::Find("Road/Roads/1")->transform();
    const float tileZ = tile.localPosition().z;
    Frames(10);
    EXPECT_LT(tile.localPosition().z, tileZ) << "the road moves";

    ASSERT_TRUE(Shown("UI/EnterName"));
    ASSERT_TRUE(Tap("UI/EnterName/Bg/InputField"));
    // The virtual player has no keyboard text: the field gets what the player typed.
    ComponentAtPath<InputField>("UI/EnterName/Bg/InputField")->SetText("Anna");
    ASSERT_TRUE(Tap("UI/EnterName/Bg/Ok"));
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_FALSE(Shown("UI/EnterName"));
    ASSERT_TRUE(RunUntilWithTime([] { return Shown("UI/Quality"); }));
    EXPECT_TRUE(Shown("UI/Quality/Bg/Medium/Green"));
    EXPECT_EQ(TextAt("UI/Quality/Bg/Text"), "Quality set to medium by your device score.");
    Frames(1);
    ASSERT_TRUE(Tap("UI/Quality/Bg/Ok"));
    EXPECT_FALSE(Shown("UI/Quality"));

    StartGame("Welcome");  // the player comes back another day
    Frames(2);
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_FALSE(Shown("UI/EnterName"));
    EXPECT_EQ(Prefs::Quality(), "Medium");

    ASSERT_TRUE(Tap("UI/Play"));
    EXPECT_TRUE(Shown("UI/LoadScreen"));
    EXPECT_EQ(TextAt("UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text").rfind("% ", 0), 0u);
    ASSERT_TRUE(RunUntilWithTime([] { return InScene("Main"); }));
    ASSERT_TRUE(StartEngineAndWait()) << "the intro starts the engine";

    // The dashboard's Quit, as its button calls it.
    auto* dashboard = ComponentAtPath<DashboardButtons>("UI/DashBoard");
    ASSERT_NE(dashboard, nullptr);
    dashboard->OnClick("Quit");
    Frames(2);
    EXPECT_TRUE(InScene("Welcome"));
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_TRUE(Shown("Bg/Renault(Clone)"));
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace lh::test

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "game/start/welcome_buttons.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/start/welcome_fixture.hpp"

namespace lh::test {
namespace {

GameObject* ShowroomTruck() { return ComponentAtPath<WelcomeInit>("Bg/RenderCam")->truck.Get(); }
GameObject* ShowroomTrailer() {
    return ComponentAtPath<WelcomeInit>("Bg/RenderCam")->trailer.Get();
}
std::string TextAt(std::string_view path) {
    auto* text = ComponentAtPath<Text>(path);
    return text ? text->text : "<missing " + std::string(path) + ">";
}
const Texture* PaintOf(GameObject* truck, std::string_view part) {
    auto* renderer = ComponentUnderPath<MeshRenderer>(truck, part);
    return renderer && renderer->sharedMaterial()
               ? renderer->sharedMaterial()->GetTexture("_DetailAlbedoMap").get()
               : nullptr;
}
const Texture* Paint(const std::string& colour) {
    return Textures().Find("Truck/Colors/" + colour).get();
}
void Click(std::string_view path) {
    auto* button = ComponentAtPath<Button>(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
}

class Welcome : public WelcomeFixture {};

// A fresh installation: the yellow Renault with a container, the guest asked for a name, the
// first-start records written, nothing rated yet.
TEST_F(Welcome, AFreshProfileShowsTheFirstStartTruck) {
    Screen::SetNativeSize(1600, 900);
    Enter();
    GameObject* truck = ShowroomTruck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->transform().parent()->gameObject().name, "Bg");
    EXPECT_EQ(truck->name, "Renault(Clone)");
    EXPECT_EQ(PaintOf(truck, "Chassis/Head"), Paint("Yellow"));
    EXPECT_EQ(PaintOf(truck, "Chassis/Body"), Paint("Yellow"));
    GameObject* trailer = ShowroomTrailer();
    ASSERT_NE(trailer, nullptr);
    EXPECT_EQ(trailer->name, "Container(Clone)");
    // Behind the truck, on its line.
    EXPECT_LT(trailer->transform().position().z, truck->transform().position().z);
    EXPECT_FLOAT_EQ(trailer->transform().localPosition().x, 0);

    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Guest");
    EXPECT_EQ(TextAt("UI/Header/Profile/LvlVal"), "1");
    EXPECT_TRUE(Shown("UI/EnterName"));
    EXPECT_EQ(store().GetInt(store_keys::kWidth), 1600);
    EXPECT_EQ(store().GetInt(store_keys::kHeight), 900);
    for (const fleet::TruckMake& make : fleet::kTruckMakes) {
        const std::string truckName(make.name);
        EXPECT_EQ(store().GetString(std::string(store_keys::kTruckTopColorPrefix) + truckName),
                  make.paint);
        EXPECT_EQ(store().GetString(std::string(store_keys::kTruckBottomColorPrefix) + truckName),
                  make.paint);
    }
    EXPECT_EQ(store().GetInt(store_keys::kVoted), 1);
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet), 0);
    Step(1.0f / 60, 30);
    EXPECT_EQ(BenchmarkScore::runs, 0) << "a guest is not rated at start";
    EXPECT_EQ(Time::timeScale(), 1);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// The showroom copies only look like vehicles: after the first frame nothing drives, collides
// or sounds, and the wheels turn.
TEST_F(Welcome, TheShowroomIsStrippedOfDrivingAndItsWheelsTurn) {
    Enter();
    GameObject* truck = ShowroomTruck();
    GameObject* trailer = ShowroomTrailer();
    ASSERT_TRUE(truck && trailer);
    for (GameObject* vehicle : {truck, trailer}) {
        EXPECT_TRUE(vehicle->GetComponentsInChildren<VehicleController>(true).empty());
        EXPECT_TRUE(vehicle->GetComponentsInChildren<Rigidbody>(true).empty()) << vehicle->name;
        EXPECT_TRUE(vehicle->GetComponentsInChildren<Collider>(true).empty()) << vehicle->name;
        EXPECT_TRUE(vehicle->GetComponentsInChildren<AudioSource>(true).empty()) << vehicle->name;
        EXPECT_EQ(DescendantByPath(vehicle, "Wheel Colliders"), nullptr) << vehicle->name;
        EXPECT_FALSE(vehicle->GetComponentsInChildren<MeshRenderer>(true).empty());
    }
    for (const char* part : {"PlayerTraffic", "Chassis/Head/Interior", "Sounds"}) {
        EXPECT_EQ(DescendantByPath(truck, part), nullptr) << part;
    }
    GameObject* wheel = DescendantByPath(truck, "Wheel Models/FL");
    ASSERT_NE(wheel, nullptr);
    const Quaternion before = wheel->transform().localRotation();
    Step(1.0f / 60, 5);
    EXPECT_NE(wheel->transform().localRotation(), before);
    EXPECT_NE(DescendantByPath(trailer, "Wheel Models/RL")->GetComponent<WheelSpin>(), nullptr);
}

// The colour table is a first-start record: written while "width" reads 0, never over a
// player's paint later. The recorded size is the screen's, the wider side first.
struct ResolutionCase {
    const char* name;
    int recordedWidth, recordedHeight;  // 0: a first start
    int screenWidth, screenHeight;      // what the start screen asks for
    bool colourTableWritten;
};
class WelcomeResolution : public Welcome, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(WelcomeResolution, RecordsOnlyOnTheFirstStart) {
    const ResolutionCase& c = GetParam();
    Screen::SetNativeSize(1280, 720);
    store().SetInt(store_keys::kWidth, c.recordedWidth);
    store().SetInt(store_keys::kHeight, c.recordedHeight);
    Enter();
    EXPECT_EQ(Screen::width(), c.screenWidth);
    EXPECT_EQ(Screen::height(), c.screenHeight);
    EXPECT_EQ(store().HasKey(std::string(store_keys::kTruckTopColorPrefix) + "Scania"),
              c.colourTableWritten);
    EXPECT_EQ(PaintOf(ShowroomTruck(), "Chassis/Head"),
              c.colourTableWritten ? Paint("Yellow") : Paint("Red"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WelcomeResolution,
    ::testing::Values(ResolutionCase{"FirstStart", 0, 0, 1280, 720, true},
                      ResolutionCase{"Recorded", 1920, 1080, 1920, 1080, false},
                      ResolutionCase{"RecordedInPortrait", 1080, 1920, 1920, 1080, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A later start shows the saved profile and the truck as the garage left it.
TEST_F(Welcome, ALaterStartShowsTheSavedTruckAndProfile) {
    store().SetInt(store_keys::kWidth, 1280);
    store().SetInt(store_keys::kHeight, 720);
    store().SetInt(store_keys::kIsQualitySet, 1);
    store().SetInt(store_keys::kIsQualitySet1, 1);
    Prefs::SetPlayer("Anna");
    Prefs::SetLevel(7);
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetTruckBottomColor("Green");
    Prefs::SetTruckMiddleItem(1);
    Prefs::Job::SetName("CurtainSide");
    Enter();
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_EQ(TextAt("UI/Header/Profile/LvlVal"), "7");
    EXPECT_FALSE(Shown("UI/EnterName")) << "a named player is not asked again";
    GameObject* truck = ShowroomTruck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name, "Volvo(Clone)");
    EXPECT_EQ(PaintOf(truck, "Chassis/Head"), Paint("Blue"));
    auto* body = ComponentUnderPath<MeshRenderer>(truck, "Chassis/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->hasOwnMaterial());
    EXPECT_EQ(body->material()->GetTexture("_DetailAlbedoMap").get(), Paint("Green"));
    GameObject* middle = DescendantByPath(truck, "Chassis/Upgrade/Middle");
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->transform().childCount(), 1u) << "the fitted accessory";
    EXPECT_EQ(ShowroomTrailer()->name, "CurtainSide(Clone)");
    EXPECT_EQ(BenchmarkScore::runs, 0) << "rated before: nothing is measured again";
}

// Entered from a paused menu or the delivery panel's slow motion, the screen runs at full
// speed, even when the saved truck cannot be shown.
TEST_F(Welcome, TimeRunsAgainWhateverTheShowroomFinds) {
    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0);
    Prefs::SetCurrentTruck("NoSuchTruck");
    Prefs::Job::SetName("NoSuchTrailer");
    Enter();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), VehicleSettings::Instance().fixedTimeStep);
    ASSERT_NE(ShowroomTruck(), nullptr);
    EXPECT_EQ(ShowroomTruck()->name, "Renault(Clone)");
    EXPECT_EQ(ShowroomTrailer()->name, "Container(Clone)");
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Guest");
    bool named = false;
    for (const auto& line : errors) named |= line.find("NoSuchTruck") != std::string::npos;
    EXPECT_TRUE(named) << "the bad saved name is reported";
}

// The typed name is saved as the player would want to see it, shown at once and after a
// restart, and the quality choice runs, even for an empty name.
TEST_F(Welcome, TheEnteredNameShowsInTheHeaderAndAfterARestart) {
    Enter();
    ASSERT_TRUE(Shown("UI/EnterName"));
    ComponentAtPath<InputField>("UI/EnterName/Bg/InputField")->SetText(" <b>Anna</b> ");
    Click("UI/EnterName/Bg/Ok");
    EXPECT_EQ(Prefs::Player(), "Anna");
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_FALSE(Shown("UI/EnterName"));
    ASSERT_TRUE(WaitForRating());
    EXPECT_EQ(BenchmarkScore::runs, 1);
    EXPECT_TRUE(Shown("UI/Quality"));

    Restart();
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Anna");
    EXPECT_FALSE(Shown("UI/EnterName"));
}

TEST_F(Welcome, AnEmptyNameIsAGuestAndStillChoosesTheQuality) {
    Enter();
    Click("UI/EnterName/Bg/Ok");
    EXPECT_EQ(Prefs::Player(), "Guest");
    EXPECT_EQ(TextAt("UI/Header/Profile/Name"), "Guest");
    ASSERT_TRUE(WaitForRating());
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet), 1);
    EXPECT_TRUE(Shown("UI/Quality"));
    Step();  // the panel is on the screen for a frame before it can be pressed
    Click("UI/Quality/Bg/Ok");
    EXPECT_FALSE(Shown("UI/Quality"));
}

TEST_F(Welcome, NeverVoteClosesTheRatingPanel) {
    Enter();
    store().SetInt(store_keys::kVoted, 0);
    FindIncludingHidden("UI/Vote")->SetActive(true);
    Step();
    Click("UI/Vote/Bg/NeverVote");
    EXPECT_FALSE(Shown("UI/Vote"));
    EXPECT_EQ(store().GetInt(store_keys::kVoted), 1);
}

// Play covers the screen with the loading bar, keeps one load going however often it is
// pressed, and ends in the driving scene; the ad bridge shows its native ad while the buttons
// show and an interstitial on Play.
TEST_F(Welcome, PlayLoadsTheDrivingSceneBehindTheBar) {
    Enter();
    Click("UI/Play");
    EXPECT_TRUE(Shown("UI/LoadScreen"));
    EXPECT_FALSE(Shown("Bg"));
    auto* play = ComponentAtPath<WelcomeButtons>("UI/Play");
    EXPECT_TRUE(play->isLoading());
    std::vector<std::string> labels;
    ASSERT_TRUE(RunUntil([&] {
        if (SceneManager::ActiveSceneName() == "Main") return true;
        const std::string label = TextAt("UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text");
        if (labels.empty() || labels.back() != label) labels.push_back(label);
        if (labels.size() == 2) Click("UI/Play");  // pressed again half-way
        const float bar = ComponentAtPath<Slider>("UI/LoadScreen/Panel/Slider")->value();
        EXPECT_GE(bar, 0.15f) << "the bar runs ahead of the load";
        return false;
    }));
    EXPECT_NE(GameObject::Find("UI/DashBoard"), nullptr);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().rfind("% ", 0), 0u) << labels.front();
    for (const auto& label : labels) EXPECT_LE(std::stoi(label.substr(2)), 99) << label;
    EXPECT_EQ(AdRecorder::Instance().calls,
              (std::vector<std::string>{"show native", "interstitial inter_risk", "hide native"}));
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// A driving scene that cannot be read leaves the player on the start screen, not behind a bar
// that never fills.
TEST_F(Welcome, AFailedLoadGivesTheScreenBack) {
    namespace fs = std::filesystem;
    const fs::path real = fs::path(LONGHAUL_SOURCE_DIR) / "content";
    const fs::path content =
        fs::path(::testing::TempDir()) / ("lh_start_" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    fs::create_directory_symlink(real / "resources", content / "resources");
    fs::create_directory_symlink(real / "textures", content / "textures");
    fs::create_symlink(real / "scenes" / "Welcome.json", content / "scenes" / "Welcome.json");
    SetContentRoot(content);
    Enter();
    Click("UI/Play");
    ASSERT_TRUE(RunUntil([] { return !ComponentAtPath<WelcomeButtons>("UI/Play")->isLoading(); }));
    Step();  // the loading routine sees the failure in its next frame
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Welcome");
    EXPECT_FALSE(Shown("UI/LoadScreen"));
    EXPECT_TRUE(Shown("Bg"));
    EXPECT_FALSE(errors.empty()) << "the failure is reported";
    fs::remove_all(content);
}

}  // namespace
}  // namespace lh::test

/*
 * Checks that the scene controller turns saved graphics and gear settings into screen size,
 * post-processing, lighting and button layout. Tests write their preferences first and then start
 * the controller, since the settings are applied at start-up. For the lighting tests the sky is
 * moved to a chosen hour and _UpdateReflectionIntensity is called directly, so the result doesn't
 * depend on stepping frames. Results are read from the controller, the sky and process-wide state
 * such as Screen and RenderSettings, which the base fixture resets.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/links.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class Graphics : public DrivingFixture {
  protected:
    // These are starting values that a test may overwrite before it starts the controller. A
    // divisor of 1 keeps the recorded screen size.
    Graphics() {
        BuildScene();
        Prefs::SetFirstRun(false);
        Prefs::SetResolution(1);
    }
    // An hour of the evening at which the sky is between day and night.
    float DuskHour() {
        // Steps of 0.02 hours, 72 seconds, look for a value strictly between 0.3 and 0.7. The sky
        // is left at the hour found, so callers can ignore the result.
        for (float hour = 12; hour < 24; hour += 0.02f) {
            sky->SetHour(hour);
            sky->RecomputeSunAndMoon();
            if (sky->dayNightValue() > 0.3f && sky->dayNightValue() < 0.7f) return hour;
        }
        ADD_FAILURE() << "no dusk found";
        return 18;
    }
    void SetSkyHour(float hour) {
        // The day-night value is read only after recomputing, because setting the hour comes first
        // and the sun and moon are then worked out from it.
        sky->SetHour(hour);
        sky->RecomputeSunAndMoon();
    }
};

struct ResolutionCase {
    const char* name;
    int width, height;
    float divisor;
    int expectedWidth, expectedHeight;
};

class Resolution : public Graphics, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(Resolution, DividesTheRecordedScreenKeepingTheWiderSideAsWidth) {
    const ResolutionCase& c = GetParam();
    // The recorded size is written under its raw store keys before start-up, so the controller
    // finds it there.
    Store::Instance().SetInt("width", c.width);
    Store::Instance().SetInt("height", c.height);
    Init* init = StartInit();
    // The wider side becomes the width before dividing: 1080 x 1920 with divisor 1 gives 1920 x
    // 1080. With 1.5, 1920 x 1080 gives 1280 x 720.
    init->SetResolution(c.divisor);
    EXPECT_EQ(Screen::width(), c.expectedWidth);
    EXPECT_EQ(Screen::height(), c.expectedHeight);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Prefs::Resolution(), c.divisor);
}

// The last argument names each case after its first field, so those names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Resolution,
                         ::testing::Values(ResolutionCase{"Half", 1920, 1080, 2, 960, 540},
                                           ResolutionCase{"Portrait", 1080, 1920, 1, 1920, 1080},
                                           ResolutionCase{"ThreeQuarters", 1920, 1080, 1.5f, 1280,
                                                          720}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Graphics, ADivisorOfZeroIsRefused) {
    Store::Instance().SetInt("width", 1920);
    Store::Instance().SetInt("height", 1080);
    Init* init = StartInit();
    // Counted after start-up, which may itself change the resolution, so only the refused call is
    // measured.
    const int changes = Screen::resolutionChanges();
    init->SetResolution(0);
    EXPECT_EQ(Screen::resolutionChanges(), changes);
    // The 1 saved by the constructor survives, so a refused divisor is not stored either.
    EXPECT_EQ(Prefs::Resolution(), 1);
}

TEST_F(Graphics, ASavedDivisorIsAppliedAtStartUp) {
    Store::Instance().SetInt("width", 1920);
    Store::Instance().SetInt("height", 1080);
    Prefs::SetResolution(2);
    StartInit();
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
}

TEST_F(Graphics, ExposureFollowsTheDayNightValueWithColourGrading) {
    Prefs::SetColorGrading(true);
    Init* init = StartInit();  // noon: the day end is reached
    ASSERT_TRUE(init->behaviour);
    EXPECT_EQ(init->exposure, 0);
    EXPECT_TRUE(init->daySet);

    // The returned hour isn't needed, as the sky already stands at it.
    DuskHour();
    const float l = sky->dayNightValue();
    init->_UpdateReflectionIntensity();
    // Exposure falls in a straight line from 1.5 at night (value 0) to 0 by day (value 1). A value
    // of 0.4 gives 1.5 - 0.6 = 0.9.
    EXPECT_FLOAT_EQ(init->exposure, 1.5f - 1.5f * l);
    EXPECT_FLOAT_EQ(init->behaviour->profile->colorGrading.postExposure, 1.5f - 1.5f * l);

    SetSkyHour(0);
    // The exact comparison with 1.5 below holds only if the value is exactly 0, so this is
    // asserted first.
    ASSERT_EQ(sky->dayNightValue(), 0);
    init->_UpdateReflectionIntensity();
    EXPECT_EQ(init->exposure, 1.5f);
    EXPECT_TRUE(init->nightSet);
    EXPECT_EQ(init->behaviour->profile->colorGrading.postExposure, 1.5f);
    EXPECT_GE(RenderSettings::reflectionIntensity, 0.25f);
    EXPECT_FALSE(sky->sun().enabled()) << "the sun goes out at night";
}

TEST_F(Graphics, ExposureAtHalfLightIsThreeQuarters) {
    Prefs::SetColorGrading(true);
    Init* init = StartInit();
    // The evening hour at which the day-night value is one half, by bisection.
    float day = 12, night = 24;
    // Each round halves the span, starting with 18 between 12 and 24. The day end keeps a value
    // above one half and the night end one at or below it; 40 rounds use up the precision of a
    // float.
    for (int i = 0; i < 40; ++i) {
        const float mid = (day + night) / 2;
        SetSkyHour(mid);
        (sky->dayNightValue() > 0.5f ? day : night) = mid;
    }
    ASSERT_NEAR(sky->dayNightValue(), 0.5f, 1e-3f);
    init->_UpdateReflectionIntensity();
    // An error of 0.001 in the day-night value becomes 0.0015 in the exposure, so this tolerance
    // has to be wider than the one above.
    EXPECT_NEAR(init->behaviour->profile->colorGrading.postExposure, 0.75f, 2e-3f);
    EXPECT_FALSE(init->nightSet);
}

// Neither effect is switched on here, so the test relies on both being off in a fresh store. The
// component is added beforehand to show that start-up takes it away.
TEST_F(Graphics, WithBothEffectsOffThereIsNoPostProcessingAndNoExposureChange) {
    camera->AddComponent<PostProcessing>();
    Init* init = StartInit();
    Step(0.02f);
    EXPECT_EQ(camera->GetComponent<PostProcessing>(), nullptr);
    const float before = init->exposure;
    // With grading on, this hour would give an exposure between 0.45 and 1.05, so an update that
    // wrongly ran would show.
    DuskHour();
    init->_UpdateReflectionIntensity();
    EXPECT_EQ(init->exposure, before);
}

// Bloom alone is enough to get a profile, with colour grading left disabled in it. Going to
// midnight and back to noon shows that night overrides the switch without losing it.
TEST_F(Graphics, BloomFollowsItsSwitchByDayAndGoesOutAtNight) {
    Prefs::SetBloom(true);
    Init* init = StartInit();
    ASSERT_TRUE(init->behaviour);
    EXPECT_TRUE(init->behaviour->profile->bloom.enabled);
    EXPECT_FALSE(init->behaviour->profile->colorGrading.enabled);
    SetSkyHour(0);
    init->_UpdateReflectionIntensity();
    EXPECT_FALSE(init->behaviour->profile->bloom.enabled);
    SetSkyHour(12);
    init->_UpdateReflectionIntensity();
    EXPECT_TRUE(init->behaviour->profile->bloom.enabled);
    EXPECT_TRUE(sky->sun().enabled());
}

TEST_F(Graphics, ReflectionNeverDropsBelowAQuarterAndTheCabIsTinted) {
    Init* init = StartInit();
    SetSkyHour(0);
    init->_UpdateReflectionIntensity();
    EXPECT_EQ(RenderSettings::reflectionIntensity, 0.25f);
    ASSERT_TRUE(init->interior);
    // The tint is the fog colour plus 0.1 on red, green and blue and plus 1 on alpha, without
    // clamping: (0.2, 0.3, 0.4, 1) becomes (0.3, 0.4, 0.5, 2).
    const Color fog = sky->fogColor();
    EXPECT_EQ(init->interior->GetColor("_EmisColor"),
              (Color{fog.r + 0.1f, fog.g + 0.1f, fog.b + 0.1f, fog.a + 1}));
}

struct GearCase {
    const char* name;
    int controller;
    Vector2 size, position;
};

class ManualGear : public Graphics, public ::testing::WithParamInterface<GearCase> {};

TEST_P(ManualGear, ShowsTheManualButtonsLaidOutForTheSteering) {
    Prefs::SetGear("Manual");
    Prefs::SetController(GetParam().controller);
    Init* init = StartInit();
    EXPECT_FALSE(init->truck->GetComponent<VehicleController>()->automaticGear);
    // The fixture builds these two the other way round, so both checks need the controller to have
    // acted.
    EXPECT_FALSE(FindIncludingHidden("UI/Controls/Gear")->activeSelf());
    EXPECT_TRUE(FindIncludingHidden("UI/Controls/ManualGear")->activeSelf());
    auto* down = ComponentAtPath<RectTransform>("UI/Controls/ManualGear/Down");
    EXPECT_EQ(down->sizeDelta, GetParam().size);
    EXPECT_EQ(down->anchoredPosition(), GetParam().position);
}

// Controller 1 has a narrower button in a place of its own, while 0 and 2 share one layout.
INSTANTIATE_TEST_SUITE_P(Cases, ManualGear,
                         ::testing::Values(GearCase{"Tilt", 1, {148, 85}, {-119.1f, 121.2f}},
                                           GearCase{"Wheel", 2, {160, 85}, {-294.7f, 42.3f}},
                                           GearCase{"Buttons", 0, {160, 85}, {-294.7f, 42.3f}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The handler is a plain function and can't capture anything, so it leaves the preset here.
// Storing a string copies the text, which a view would not keep beyond the call.
std::string lastPreset;
void RecordPreset(std::string_view preset) { lastPreset = preset; }

TEST_F(Graphics, LoadSettingsAppliesPresetShadowsAndVolume) {
    lastPreset.clear();
    // Installed before start-up, when the preset is applied, and removed right after it so that
    // later tests don't call into this recorder.
    SetQualityPresetHandler(&RecordPreset);
    Prefs::SetQuality("Medium");
    Prefs::SetShadows("On");
    Prefs::SetAudio(0.4f);
    StartInit();
    SetQualityPresetHandler(nullptr);
    // The preset name is the saved quality with "Quality" in front.
    EXPECT_EQ(lastPreset, "QualityMedium");
    EXPECT_EQ(sky->sun().shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(Graphics, TheCubeMapIsRenderedFromAboveTheTruckAndTheCameraPutBack) {
    auto cube = std::make_shared<Cubemap>("Cubemap", 16);
    // Registered by name before RenderCubeMap is called, so there is a target to render into.
    Textures().Add("Cubemap", cube);
    // AddInit rather than StartInit: no frame is stepped, so the render request can be examined
    // while it is still pending.
    Init* init = AddInit();
    Camera* cam = camera->GetComponent<Camera>();
    // The far plane and the position below are values unlike those of the render, so the last two
    // checks can tell that the camera was put back.
    cam->farClipPlane = 700;
    camera->transform().SetPosition({1, 2, 3});
    init->RenderCubeMap();
    ASSERT_EQ(cam->pendingCubemaps.size(), 1u);
    const auto& render = cam->pendingCubemaps.back();
    EXPECT_EQ(render.farClipPlane, 1500);
    EXPECT_EQ(render.position, init->truck->transform().position() + Vector3(0, 10, 0));
    // Each layer is one bit of the mask. Vehicles must be left out, which keeps the truck from
    // covering the view from above it, while the road must be drawn.
    EXPECT_EQ(render.cullingMask & (1u << Layers::kVehicle), 0u);
    EXPECT_NE(render.cullingMask & (1u << Layers::kRoad), 0u);
    EXPECT_EQ(camera->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(cam->farClipPlane, 700);
}

}  // namespace
}  // namespace lh::test

/*
 * Plays short clips on UI objects and compares position, scale, rotation and alpha with values
 * worked out by hand. Step advances the time by the given seconds, and linear easing makes each
 * expected value a plain fraction of the way. The fixture's FlyIn clip serves most tests; the
 * sweep test builds its own object for looping and events.
 */
#include "engine/ui/animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace lh {
namespace {

class AnimationTest : public test::UiFixture {
  protected:
    AnimationTest() {
        RectTransform* rt = Element("BottomBg", {0, -350}, {400, 60});
        go = &rt->gameObject();
        anim = go->AddComponent<Animation>();
        AnimationClip flyIn;
        flyIn.name = "FlyIn";
        // The two numbers after the target are the start time and the duration: the move fills 0
        // to 0.5 s and the scaling 0.5 to 1 s.
        flyIn.steps.push_back({AnimationStepKind::MoveTo, {0, 0, 0}, 0, 0.5f, Ease::Linear});
        flyIn.steps.push_back({AnimationStepKind::ScaleTo, {1, 1, 1}, 0.5f, 0.5f, Ease::Linear});
        anim->clips.push_back(flyIn);
    }
    GameObject* go = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, MovesThenScalesOverTheDurations) {
    go->transform().SetLocalScale({0, 0, 0});
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->isPlaying());
    // Half of the move is done, so y is half of -350. The scaling has not started and must not
    // have touched the scale yet.
    Step(0.25f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->anchoredPosition().y, -175, 1e-3f);
    EXPECT_EQ(go->transform().localScale(), Vector3(0, 0, 0));
    // At 0.75 s the move has ended at 0 and the scaling is half done.
    Step(0.5f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->anchoredPosition().y, 0, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, 0.5f, 1e-4f);
    // 1.25 s is past the end of the clip, so the scale must land exactly on its target and not
    // overshoot.
    Step(0.5f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(AnimationTest, PlaysWhenShownAndNotAtTimeScaleZeroUnlessUnscaled) {
    anim->playAutomatically = true;
    // Switching the object off and on again is what triggers playAutomatically.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("FlyIn"));
    Time::SetTimeScale(0);
    Step(0.25f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->anchoredPosition().y, -350, 1e-3f);
    // The time scale is still 0, so the quarter second that moves the object to -175 can come only
    // from unscaled time.
    anim->useUnscaledTime = true;
    Step(0.25f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->anchoredPosition().y, -175, 1e-3f);
}

TEST_F(AnimationTest, UnknownClipIsAnErrorAndChangesNothing) {
    std::vector<std::string> errors;
    // The sink refers to the local vector, so the old one is put back before the test can end.
    auto old = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    EXPECT_FALSE(anim->Play("Nope"));
    Log::SetSink(old);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(anim->isPlaying());
    // An Animation with no clips and no object must refuse to play instead of crashing.
    Animation empty;
    EXPECT_FALSE(empty.Play());
}

TEST_F(AnimationTest, LoopingSweepSendsItsEventsAndTurnsTheShortWay) {
    GameObject* wiper = Make("Wiper1");
    auto* sweep = wiper->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Sweep";
    clip.loop = true;
    clip.steps.push_back({AnimationStepKind::RotateTo, {0, 0, -90}, 0, 0.5f, Ease::Linear});
    clip.steps.push_back({AnimationStepKind::RotateTo, {0, 0, 0}, 0.5f, 0.5f, Ease::Linear});
    // The second event sits exactly on the end of the one-second clip, where a loop could easily
    // skip it or send it twice.
    clip.events = {{0, "StartFrame"}, {1, "EndFrame"}};
    sweep->clips.push_back(clip);
    std::vector<std::string> events;
    sweep->onEvent.AddListener([&](const std::string& e) { events.push_back(e); });

    sweep->Play();
    // The event at time 0 is sent by Play itself, before any time has passed.
    EXPECT_EQ(events, (std::vector<std::string>{"StartFrame"}));
    Step(0.25f);
    // Half way to -90: the angle reads 315 (= -45), not a turn the long way round.
    EXPECT_NEAR(wiper->transform().localEulerAngles().z, 315, 1e-3f);
    Step(0.5f);  // 0.75 s: on the way back
    EXPECT_NEAR(wiper->transform().localEulerAngles().z, 315, 1e-3f);
    // One step crosses the end, so it has to send EndFrame and then the StartFrame of the next
    // round, in that order.
    Step(0.5f);  // 1.25 s: through the end and into the next sweep
    EXPECT_EQ(events, (std::vector<std::string>{"StartFrame", "EndFrame", "StartFrame"}));
    EXPECT_TRUE(sweep->isPlaying());
    sweep->speed = 0.7f;
    sweep->Stop();
    EXPECT_FALSE(sweep->isPlaying());
}

TEST_F(AnimationTest, FadeUsesTheCanvasGroupOrTheGraphic) {
    auto* image = go->AddComponent<Image>();
    AnimationClip fade;
    fade.name = "Fade";
    fade.steps.push_back({AnimationStepKind::FadeTo, {0, 0, 0}, 0, 1, Ease::Linear});
    anim->clips.push_back(fade);
    anim->Play("Fade");
    Step(0.5f);
    // Alpha goes from 1 to 0 in one second, so it is 0.5 halfway.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    // Finish jumps to the end of the clip without further steps, and the alpha is exactly 0.
    anim->Finish();
    EXPECT_EQ(image->color.a, 0);
}

}  // namespace
}  // namespace lh

/*
 * Checks how a sound is placed between left and right. SpatialGain is tested first as plain
 * arithmetic on a listener pose and a source. The same placing is then tested through a scene,
 * where Block picks up the listener and source transforms and turns them into samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/longhaul/audio/spatial.hpp"
#include "tests/app/mixer_fixture.hpp"

namespace lh::test {
namespace {

using app::ListenerPose;
using app::SpatialGain;
using app::SpatialSource;

// The gain of one side when a sound is fully over to it. Centred gains are 1 and 1, hard over they
// are 0 and the root of 2, so the squares add up to 2 either way.
constexpr float kSqrt2 = 1.41421356f;
// A pose is the listener's position, then the direction of its right ear.
const std::optional<ListenerPose> kAtOrigin = ListenerPose{{0, 0, 0}, {1, 0, 0}};
const std::optional<ListenerPose> kMoved = ListenerPose{{10, 0, 0}, {1, 0, 0}};
const std::optional<ListenerPose> kTurned = ListenerPose{{0, 0, 0}, {0, 0, 1}};

struct PlaceCase {
    const char* name;
    std::optional<ListenerPose> listener;
    // Holds the position, the spatial blend, minDistance and maxDistance, in that order.
    SpatialSource source;
    float left, right;
};

TEST(SpatialGain, PansAndFadesFromTheListener) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gain falls as minDistance over distance: 1 / 4 = 0.25 at 4 m, and at 2000 m the distance is
    // held at 500, giving 0.002. In the half blend case, 2 m to the right gives 0 and 0.5 * 1.414
    // = 0.707, and the average with the flat 1 and 1 is 0.5 and 0.854.
    const PlaceCase cases[] = {
        {"right, inside minDistance", kAtOrigin, {{0.5f, 0, 0}, 1, 1, 500}, 0, kSqrt2},
        {"left, inside minDistance", kAtOrigin, {{-0.5f, 0, 0}, 1, 1, 500}, kSqrt2, 0},
        {"ahead is centred", kAtOrigin, {{0, 0, 0.5f}, 1, 1, 500}, 1, 1},
        {"behind is centred", kAtOrigin, {{0, 0, -0.5f}, 1, 1, 500}, 1, 1},
        {"4 m ahead, minDistance 1", kAtOrigin, {{0, 0, 4}, 1, 1, 500}, 0.25f, 0.25f},
        {"4 m ahead, minDistance 5", kAtOrigin, {{0, 0, 4}, 1, 5, 500}, 1, 1},
        {"held at maxDistance", kAtOrigin, {{0, 0, 2000}, 1, 1, 500}, 0.002f, 0.002f},
        {"moved listener", kMoved, {{10, 0, 4}, 1, 1, 500}, 0.25f, 0.25f},
        {"turned listener: +z on its right", kTurned, {{0, 0, 0.5f}, 1, 1, 500}, 0, kSqrt2},
        {"half blend, 2 m right", kAtOrigin, {{2, 0, 0}, 0.5f, 1, 500}, 0.5f, 0.854f},
        {"blend 0 ignores position", kAtOrigin, {{30, 0, 0}, 0, 1, 500}, 1, 1},
        {"no listener plays flat", std::nullopt, {{30, 0, 0}, 1, 1, 500}, 1, 1},
        {"position not finite plays flat", kAtOrigin, {{nan, 0, 0}, 1, 1, 500}, 1, 1},
    };
    for (const auto& c : cases) {
        const app::StereoGain g = SpatialGain(c.listener, c.source);
        EXPECT_NEAR(g.left, c.left, 1e-3f) << c.name;
        EXPECT_NEAR(g.right, c.right, 1e-3f) << c.name;
    }
}

TEST(SpatialGain, FallsSteadilyBetweenMinAndMaxDistance) {
    // Starts above the largest gain expected, so the first comparison passes.
    float last = 2;
    // Stays short of 500 m, since the gain is constant from there on and the strict comparison
    // would fail.
    for (float d : {1.0f, 2.0f, 10.0f, 100.0f, 499.0f}) {
        const float g = SpatialGain(kAtOrigin, {{0, 0, d}, 1, 1, 500}).left;
        EXPECT_LT(g, last) << d << " m";
        last = g;
    }
}

class MixerSpaceTest : public MixerFixture {
  protected:
    AudioSource* Source(const Vector3& position) {
        AudioSource* s = Speaker(1, position);
        s->spatialBlend = 1;
        s->Play();
        return s;
    }
};

TEST_F(MixerSpaceTest, SourceOnTheTurnedListenersRightGlidesAcrossWhenItMoves) {
    GameObject* ear = Make("Listener");
    ear->AddComponent<AudioListener>();
    // The listener is both moved and turned, so a mixer that ignored either would put the sound in
    // the wrong place.
    ear->transform().SetPositionAndRotation({100, 0, 0}, Euler(0, 90, 0));
    const Vector3 right = ear->transform().right();
    AudioSource* s = Source(Vector3(100, 0, 0) + 0.5f * right);

    std::vector<float> out = Block();
    // Frame 500 is near the end of the 512, where the opening gain glide is over.
    EXPECT_NEAR(out[2 * 500], 0, 1e-4f);
    EXPECT_NEAR(out[2 * 500 + 1], 0.5f * kSqrt2, 1e-3f);

    // Over to the left: the next block ramps there, with no step a click would make.
    s->transform().SetPosition(Vector3(100, 0, 0) - 0.5f * right);
    out = Block();
    // Starts at 1 because each frame is compared with the one before. A ramp of 0.707 spread over
    // 512 frames moves about 0.0014 a frame, while a sudden jump would far exceed 0.01.
    for (int i = 1; i < kFrames; ++i) {
        ASSERT_LT(std::abs(out[2 * i] - out[2 * i - 2]), 0.01f) << "left, frame " << i;
        ASSERT_LT(std::abs(out[2 * i + 1] - out[2 * i - 1]), 0.01f) << "right, frame " << i;
    }
    out = Block();
    // The very first frame is already at the new place, so the ramp ended within the previous
    // block.
    EXPECT_NEAR(out[0], 0.5f * kSqrt2, 1e-3f);
    EXPECT_NEAR(out[1], 0, 1e-4f);
}

TEST_F(MixerSpaceTest, WithoutAListenerSourcesPlayFlat) {
    Source({40, 0, 0});
    const std::vector<float> out = Block();
    EXPECT_NEAR(out[2 * 500], 0.5f, 1e-4f);
    EXPECT_NEAR(out[2 * 500 + 1], 0.5f, 1e-4f);
}

}  // namespace
}  // namespace lh::test

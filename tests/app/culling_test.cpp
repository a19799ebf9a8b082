// Far scenery too small to cover a pixel is left out; anything nearer, larger or around the eye
// is drawn.
#include <gtest/gtest.h>

#include <string>

#include "app/longhaul/render/culling.hpp"

namespace lh::test {
namespace {

struct SizeCase {
    const char* name;
    float radius, depth;
    bool culled;
};

class SmallThings : public ::testing::TestWithParam<SizeCase> {};

// A 60-degree camera 720 pixels high: a metre at a metre's depth covers about 624 pixels.
constexpr float kPixelsPerMetre = 1.732f * 0.5f * 720;

TEST_P(SmallThings, LeftOutOnlyBelowAPixel) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(app::TooSmallToSee(c.radius, c.depth, kPixelsPerMetre), c.culled);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallThings,
                         ::testing::Values(SizeCase{"PostNearby", 0.1f, 30, false},
                                           SizeCase{"PostFarAway", 0.1f, 800, true},
                                           SizeCase{"TreeAtTheDrawDistance", 4, 2000, false},
                                           SizeCase{"AroundTheEye", 5, 2, false},
                                           SizeCase{"Behind", 1, -50, false}),
                         [](const ::testing::TestParamInfo<SizeCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(SmallThings, AnOrthographicViewLeavesNothingOut) {
    EXPECT_FALSE(app::TooSmallToSee(0.001f, 5000, 0));
}

}  // namespace
}  // namespace lh::test

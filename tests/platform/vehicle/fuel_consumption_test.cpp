#include "platform/vehicle/fuel_consumption.hpp"

#include <gtest/gtest.h>
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

struct FuelCase {
    float speed, rpm, gas;
    float instant;      // expected burn rate
    float perDistance;  // expected currentConsumption
};

class FuelConsumptionTest : public ::testing::TestWithParam<FuelCase> {};

TEST_P(FuelConsumptionTest, FollowsTheFormula) {
    const FuelCase& c = GetParam();
    EXPECT_NEAR(FuelConsumption::Instant(c.speed, c.rpm, c.gas), c.instant,
                c.instant * 1e-5f + 1e-12f);
    EXPECT_NEAR(FuelConsumption::PerDistance(c.speed, c.rpm, c.gas), c.perDistance,
                c.perDistance * 1e-5f + 1e-12f);
}

constexpr float kBase = 4.3f / (2769.0f * 1897.0f);  // per revolution per minute at full throttle
const float kLowSpeedFactor = (50.0f / 130.0f) * (50.0f / 130.0f);

INSTANTIATE_TEST_SUITE_P(Cases, FuelConsumptionTest,
                         ::testing::Values(
                             // The reference point: 130 km/h, full throttle, 1897 rpm.
                             FuelCase{130, 1897, 1, 4.3f / 2769.0f, 4.3f / (2769.0f * 130.0f)},
                             // Standing with the throttle pressed burns nothing per distance.
                             FuelCase{0, 1200, 1, kLowSpeedFactor * 1200 * kBase, 0},
                             FuelCase{1, 1200, 1, kLowSpeedFactor * 1200 * kBase, 0},
                             // Below 50 km/h the reference speed of 50 applies.
                             FuelCase{30, 1500, 0.5f, kLowSpeedFactor * 1500 * 0.5f * kBase,
                                      kLowSpeedFactor * 1500 * 0.5f * kBase / 30},
                             FuelCase{50, 1500, 1, kLowSpeedFactor * 1500 * kBase,
                                      kLowSpeedFactor * 1500 * kBase / 50},
                             // Twice the reference speed burns four times as fast.
                             FuelCase{260, 1897, 1, 4 * 4.3f / 2769.0f, 4 * 4.3f / 2769.0f / 260},
                             // No throttle, no fuel.
                             FuelCase{90, 1400, 0, 0, 0}),
                         [](const auto& c) {
                             return "Kmh" + test::CaseName(c.param.speed) + "_Rpm" +
                                    test::CaseName(c.param.rpm) + "_Gas" +
                                    test::CaseName(c.param.gas);
                         });

}  // namespace
}  // namespace lh

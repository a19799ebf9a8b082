/*
 * Pins down the arithmetic and exact wording of the service offers. The price functions take a
 * condition or fill level from 0 to 1 and are compared as whole amounts; the message functions
 * take such amounts and must match character for character.
 */
#include "game/condition/service_quote.hpp"

#include <gtest/gtest.h>

#include "engine/core/culture.hpp"

namespace lh::test {
namespace {

namespace q = service_quote;

// The culture is set to English before any text is built, because the labels group thousands with
// a comma (€ 1,000). The destructor resets it so that later tests don't inherit the setting.
class ServiceQuoteTest : public ::testing::Test {
  protected:
    ServiceQuoteTest() { Culture::SetCurrent(Culture::English()); }
    ~ServiceQuoteTest() override { Culture::ResetCurrent(); }
};

TEST_F(ServiceQuoteTest, StationPricesAreTruncatedAfterFloatNoiseIsRoundedOff) {
    struct Case {
        const char* what;
        int got, want;
    };
    // By these cases a station repair costs (1 - condition) x price x 500, and a full tank is 800
    // litres: at 0.75 a quarter is missing, so 200 litres, or 400 at price 2. Truncation shows at
    // 0.5 and 1.2345, where 308.625 becomes 308.
    for (const Case& c : {
             // (1 - 0.6) x 1.5 x 500 is 299.99997 in float.
             Case{"repair 0.6 at 1.5", q::StationRepair(0.6f, 1.5f), 300},
             Case{"fuel 0.75 at 2", q::StationFuel(0.75f, 2), 400},
             Case{"litres at 0.75", q::Litres(0.75f), 200},
             Case{"fuel 0.4 at 1", q::StationFuel(0.4f, 1), 480},
             Case{"full tank", q::StationFuel(1, 1.3f), 0},
             Case{"full tank litres", q::Litres(1), 0},
             Case{"a free station still knows the litres", q::Litres(0.5f), 400},
             Case{"repair truncates", q::StationRepair(0.5f, 1.2345f), 308},
             Case{"road repair of a wreck", q::RoadRepair(0), 500},
             Case{"road fuel of an empty tank", q::RoadFuel(0.005f), 1074},
             Case{"a garbled condition above 1", q::StationRepair(1.7f, 1), 0},
         }) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
}

TEST_F(ServiceQuoteTest, OffersReadAsTheGameWritesThem) {
    EXPECT_EQ(q::PayLabel(500 + q::kServiceFee), "Pay € 1,000");
    // Zero has a format of its own, € 0,00, unlike the whole amounts with no decimals.
    EXPECT_EQ(q::PayLabel(0), "Pay € 0,00");
    EXPECT_EQ(q::RepairMessage(300),
              "Do you want to repair truck? It will cost € 300 \r\n\r\n Alternatively you can "
              "watch an ad video for <color=#008000ff>free</color> repair");
    EXPECT_EQ(q::FuelMessage(200, 400),
              "Do you want to refill your truck?\n\n Fuel Needed : 200 L\nTotal Cost : € 400 "
              "\r\n\r\n Alternatively you can watch an ad video for <color=#008000ff>free</color> "
              "fuel");
    EXPECT_EQ(q::RoadServiceMessage(1074, true),
              "Call assistance service?\n\n This will cost € 1,074 fuel and € 500 service fee "
              "\r\n\r\n Alternatively you can watch an ad video for <color=#008000ff>free</color> "
              "fuel");
    EXPECT_EQ(q::RoadServiceMessage(500, false),
              "Call assistance service?\n\n This will cost € 500 repair and € 500 service fee "
              "\r\n\r\n Alternatively you can watch an ad video for <color=#008000ff>free</color> "
              "repair");
    EXPECT_EQ(q::RescueMessage(""),
              "Road assistance will take your vehicle to the road for € 500 \r\n\r\n "
              "Alternatively you can watch an ad video for <color=#008000ff>free</color> "
              "assistance");
    // The cut at 52 falls inside "for", ahead of the multi-byte € sign, so no character is split.
    // The place name stands where the case above has "the road".
    EXPECT_EQ(q::RescueMessage("Leipzig").substr(0, 52),
              "Road assistance will take your vehicle to Leipzig fo");
}

}  // namespace
}  // namespace lh::test

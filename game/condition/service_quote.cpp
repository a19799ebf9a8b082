/*
 * Prices a truck's missing condition or fuel in whole euros and builds the offer texts around the
 * amounts. Each price runs from a fraction through Missing, times a rate, into Whole, so clamping
 * and rounding are the same for stations and road service. The texts take finished amounts and add
 * only the fixed fees, so a caller must price first and pass the result on.
 */
#include "game/condition/service_quote.hpp"

#include <algorithm>
#include <cmath>

#include "game/save/ravo_tools.hpp"

namespace lh::service_quote {
namespace {

constexpr double kNoise = 1e4;  // amounts are good to a ten-thousandth of a euro
constexpr int kRepairRate = 500;
constexpr int kRoadFuelRate = 1080;

// What is missing of a fraction; a garbled saved value never makes a negative price.
double Missing(float fraction) { return 1.0 - std::clamp(static_cast<double>(fraction), 0.0, 1.0); }

std::string Money(int amount) { return RavoTools::MoneyStr(static_cast<float>(amount)); }

// Ends in a space because each message appends the word for what the video pays.
const std::string kFreeEnding =
    " \r\n\r\n Alternatively you can watch an ad video for <color=#008000ff>free</color> ";

}  // namespace

// 299.99997 scales to 2999999.7, rounds to 3000000 and reads 300, while a real fraction such as
// 299.9 survives the rounding and is cut to 299.
int Whole(double amount) {
    return static_cast<int>(std::trunc(std::round(amount * kNoise) / kNoise));
}

int StationRepair(float condition, float price) {
    return Whole(Missing(condition) * static_cast<double>(price) * kRepairRate);
}
int StationFuel(float fuel, float price) {
    return Whole(Missing(fuel) * static_cast<double>(price) * kTankLitres);
}
int Litres(float fuel) { return Whole(Missing(fuel) * kTankLitres); }
int RoadRepair(float condition) { return Whole(Missing(condition) * kRepairRate); }
// No station price enters here: fuel at 0.25 costs 0.75 x 1080 = 810.
int RoadFuel(float fuel) { return Whole(Missing(fuel) * kRoadFuelRate); }

std::string PayLabel(int amount) { return "Pay " + Money(amount); }

std::string RepairMessage(int cost) {
    return "Do you want to repair truck? It will cost " + Money(cost) + kFreeEnding + "repair";
}

std::string FuelMessage(int litres, int cost) {
    return "Do you want to refill your truck?\n\n Fuel Needed : " + std::to_string(litres) +
           " L\nTotal Cost : " + Money(cost) + kFreeEnding + "fuel";
}

// The cost must come without the service fee, which the text names beside it and does not add in.
std::string RoadServiceMessage(int cost, bool fuel) {
    return "Call assistance service?\n\n This will cost " + Money(cost) +
           (fuel ? " fuel and " : " repair and ") + Money(kServiceFee) + " service fee" +
           kFreeEnding + (fuel ? "fuel" : "repair");
}

std::string RescueMessage(const std::string& place) {
    const std::string to = place.empty() ? "the road" : place;
    return "Road assistance will take your vehicle to " + to + " for " + Money(kRescuePrice) +
           kFreeEnding + "assistance";
}

}  // namespace lh::service_quote

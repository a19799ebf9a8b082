#pragma once
#include <string>

namespace lh::service_quote {

// The road service's call-out fee and the road assistance's price, both in euros.
constexpr int kServiceFee = 500;
constexpr int kRescuePrice = 500;
constexpr int kTankLitres = 800;

// Whole euros, truncated towards zero once float noise is rounded off: (1 - 0.6) x 1.5 x 500
// is 299.99997 in float and must still read 300.
int Whole(double amount);

// Conditions and fuel are fractions, 1 intact or full.
int StationRepair(float condition, float price);
int StationFuel(float fuel, float price);
// The litres a refill takes; not derived from the cost, so a free station divides by nothing.
int Litres(float fuel);
int RoadRepair(float condition);
int RoadFuel(float fuel);

// "Pay " and the money text.
std::string PayLabel(int amount);
std::string RepairMessage(int cost);
std::string FuelMessage(int litres, int cost);
std::string RoadServiceMessage(int cost, bool fuel);
// `place` empty: the truck is taken back to the road with its trailer.
std::string RescueMessage(const std::string& place);

}  // namespace lh::service_quote

#pragma once
// What the station services and the road service share: the offer panel "UI/RepairGas", the
// live gauges, the confirmation notices and releasing the truck once it can run again.
#include <functional>
#include <string_view>

#include "engine/core/component.hpp"

namespace lh {

class Image;

namespace service_panel {

constexpr float kConfirmationSeconds = 3;

// The gauges on the dashboard; their fills are the live condition and fuel.
Image* ConditionGauge();
Image* FuelGauge();
// The live values, or the saved ones where a gauge is missing.
float LiveCondition();
float LiveFuel();

// Shows "UI/RepairGas" with this offer; only its actions stay on the buttons. False when the
// panel is not in the scene.
bool ShowOffer(std::string_view message, std::string_view payLabel, std::function<void()> pay,
               std::string_view videoTag);
void HideOffer();

// "Truck\r\nRepaired!" on the gauge's notice ("Fuel" or "TruckDamage") for a few seconds; the
// host keeps the time.
void Confirm(Component& host, std::string_view gauge, std::string_view text);

// After a refill or repair: the one-time notices it concerns may come again, and when the
// truck has both condition and fuel the engine lock and its panels go. A road service also
// starts the engine then (without the start sound when a video paid for it).
void Release(bool refilled, bool repaired, bool startEngine, bool rewarded);

}  // namespace service_panel
}  // namespace lh

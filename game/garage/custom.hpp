#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"
#include "game/common/cities.hpp"

namespace lh {

template <class E>
struct EnumNames;

// Where each accessory sits on each truck, and the cities of the map.
class Custom {
  public:
    // The local transform that fits one accessory to one truck.
    struct UpgradePos {
        std::string_view truck;
        int32_t item;   // accessory number in its slot, from 1
        Vector3 pos;    // local position under the slot object
        Vector3 rot;    // local Euler angles in degrees (x, y, z)
        Vector3 scale;  // local scale
    };

    // One table per slot: "Chassis/Head/Upgrade/Top", "Chassis/Upgrade/Middle",
    // "Chassis/Upgrade/Bottom". A make without rows keeps its models' own transforms.
    static const std::span<const UpgradePos> TopItemsPos;
    static const std::span<const UpgradePos> MiddleItemsPos;
    static const std::span<const UpgradePos> BottomItemsPos;

    // The first placement of the table for this truck and accessory; none means the accessory
    // keeps the transform its model carries.
    static const UpgradePos* FindPlacement(std::span<const UpgradePos> table,
                                           std::string_view truck, int32_t item);

    // Stored as int, Berlin = 0 on; the names are the city names used everywhere in the game.
    enum class Cities : int32_t {
#define LH_CITY_ENUMERATOR(name) name,
        LH_CITIES(LH_CITY_ENUMERATOR)
#undef LH_CITY_ENUMERATOR
    };
#define LH_CITY_ONE(name) +1
    static constexpr int32_t kCityCount = 0 LH_CITIES(LH_CITY_ONE);
#undef LH_CITY_ONE

    // The names by enumerator, for authored enum fields.
    static EnumNames<Cities> CityEnumNames();
    // The city's name; "" for a value outside the enumeration.
    static std::string_view CityName(Cities city);
    // The city of an exact (case-sensitive) name.
    static std::optional<Cities> CityFromName(std::string_view name);
    // The city of a stored int, if it is one.
    static std::optional<Cities> CityFromValue(int32_t value);
};

}  // namespace lh

/*
 * Translates between layer names and numbers through one table built at compile time, and folds
 * several names into a bit mask.
 */
#include "engine/core/layers.hpp"

#include <array>
#include <string>

#include "engine/core/log.hpp"

namespace lh {

namespace {
constexpr std::array<std::string_view, Layers::kCount> kNames = [] {
    // Numbers not assigned below keep an empty name.
    std::array<std::string_view, Layers::kCount> n{};
    n[Layers::kDefault] = "Default";
    n[Layers::kTransparentFX] = "TransparentFX";
    n[Layers::kIgnoreRaycast] = "Ignore Raycast";
    n[Layers::kWater] = "Water";
    n[Layers::kUI] = "UI";
    n[Layers::kRoad] = "Road";
    n[Layers::kPlayerBlock] = "PlayerBlock";
    n[Layers::kTerrain] = "Terrain";
    n[Layers::kWorld] = "World";
    n[Layers::kProps] = "Props";
    n[Layers::kBuildings] = "Buildings";
    n[Layers::kTree] = "Tree";
    n[Layers::kFarPlane] = "FarPlane";
    n[Layers::kUpgrade] = "Upgrade";
    n[Layers::kVehicle] = "Vehicle";
    n[Layers::kTraffic] = "Traffic";
    return n;
}();
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, number 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (kNames[i] == name) return i;
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? kNames[layer] : std::string_view{};
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("no layer named \"" + std::string(name) + "\"");
            continue;
        }
        // Water (4) and Road (8) give 16 + 256 = 272; a repeated name changes nothing. The
        // unsigned 1 keeps a shift by 31 well defined.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace lh

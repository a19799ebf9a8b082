#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lh {

// The scene's layer table: 32 layers, each with a fixed number and a name. Objects carry the
// number (GameObject::layer); scene data and code speak of names.
class Layers {
  public:
    static constexpr int kCount = 32;

    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kRoad = 8;
    static constexpr int kPlayerBlock = 9;
    static constexpr int kTerrain = 10;  // ground tiles whose material the surface swapper changes
    static constexpr int kWorld = 11;
    static constexpr int kProps = 12;
    static constexpr int kBuildings = 13;
    static constexpr int kTree = 14;
    static constexpr int kFarPlane = 15;
    static constexpr int kUpgrade = 16;
    static constexpr int kVehicle = 17;  // the truck body, hidden from the cab camera
    // Traffic bodies and their sensors: they meet only Default, Upgrade and Vehicle (the
    // player's rig), never the map's zones, loaders and ground, to keep pairs few.
    static constexpr int kTraffic = 18;

    // -1 for a name not in the table.
    static int NameToLayer(std::string_view name);
    // "" for a number without a name or out of range.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing (and log an error).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

// Layer masks for queries: bit n stands for layer n.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);

}  // namespace lh

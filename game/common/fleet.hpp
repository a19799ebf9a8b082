#pragma once
// The truck makes and trailer kinds, in catalogue order. A name is at once its ownership key,
// its model resource ("Truck/" + name, "Trailer/" + name) and its catalogue card's name. The
// content generator (tools/worldgen/vehicles.py) makes one model and one card for each row,
// and the content tests hold the two lists to each other: a new make is a row there and one
// here.
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace lh {
class Texture;
}

namespace lh::fleet {

struct TruckMake {
    std::string_view name;
    std::string_view paint;  // cab and body on a fresh installation
    bool paintable = true;   // the garage offers paint swatches for it
};

inline constexpr auto kTruckMakes = std::to_array<TruckMake>({
    {"Renault", "Yellow", false},
    {"Daf", "Orange"},
    {"Iveco", "Red"},
    {"Volvo", "Red"},
    {"Ford", "Green"},
    {"Mercedes", "Grey"},
    {"Scania", "Blue"},
});

// Levels rise along the list: the first trailers are those of the first levels.
inline constexpr auto kTrailerKinds = std::to_array<std::string_view>({
    "CurtainSide",
    "Container",
    "FoodTank",
    "CementTank",
    "Refrigerated",
    "Woods",
    "FlatBed",
    "CarTransporter",
    "OpenTop",
    "Gooseneck",
    "Tipper",
    "Overweight",
});

// What a new player owns (and drives when the saved truck is unknown).
inline constexpr std::string_view kStarterTruck = kTruckMakes.front().name;
inline constexpr std::string_view kStarterTrailer = kTrailerKinds.front();

// The make of that exact name; null for any other name.
constexpr const TruckMake* FindTruckMake(std::string_view name) {
    for (const TruckMake& make : kTruckMakes) {
        if (make.name == name) return &make;
    }
    return nullptr;
}

// The accessory slots in the order they are placed and stored, each with the object of the
// truck model that holds its accessory.
struct AccessorySlot {
    const char* name;  // "Middle", "Bottom", "Top": its resource folder and the garage's row
    const char* holder;
};
inline constexpr std::array<AccessorySlot, 3> kAccessorySlots{{
    {"Middle", "Chassis/Upgrade/Middle"},
    {"Bottom", "Chassis/Upgrade/Bottom"},
    {"Top", "Chassis/Head/Upgrade/Top"},
}};

// The slot of that name; null for any other name.
constexpr const AccessorySlot* FindAccessorySlot(std::string_view name) {
    for (const AccessorySlot& slot : kAccessorySlots) {
        if (name == slot.name) return &slot;
    }
    return nullptr;
}

// The resources of a make, a trailer kind and an accessory (slot "Middle", "Bottom" or "Top",
// item from 1).
inline std::string TruckModel(std::string_view make) { return "Truck/" + std::string(make); }
inline std::string TrailerModel(std::string_view kind) { return "Trailer/" + std::string(kind); }
inline std::string AccessoryModel(std::string_view slot, int item) {
    return "Truck/Upgrade/" + std::string(slot) + "/" + std::to_string(item);
}

// The paint every model wears under its paint texture.
inline constexpr std::string_view kUnpainted = "Grey";
// The texture "Truck/Colors/" + colour that paints a cab or body; null for kUnpainted.
std::shared_ptr<Texture> PaintTexture(std::string_view colour);

}  // namespace lh::fleet

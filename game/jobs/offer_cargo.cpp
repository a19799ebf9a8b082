/*
 * Supplies the two things an offer shows about its trailer: the name of the cargo, looked up by
 * trailer kind, and the catalogue picture.
 */
#include "game/jobs/offer_cargo.hpp"

#include <array>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "game/garage/catalogue_pictures.hpp"

namespace lh {
namespace {

// Keys are compared exactly, including case. Keep the count in step with the rows: too many rows
// will not compile, and too few leave empty entries at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCargo{{
    {"CurtainSide", "Packaged goods"},
    {"Container", "Sea container"},
    {"FoodTank", "Milk"},
    {"CementTank", "Cement"},
    {"Refrigerated", "Frozen food"},
    {"Woods", "Logs"},
    {"FlatBed", "Steel beams"},
    {"CarTransporter", "New cars"},
    {"OpenTop", "Scrap metal"},
    {"Gooseneck", "Excavator"},
    {"Tipper", "Gravel"},
    {"Overweight", "Transformer"},
}};

}  // namespace

std::string_view CargoOf(std::string_view trailer) {
    for (const auto& [kind, cargo] : kCargo) {
        if (kind == trailer) return cargo;
    }
    // This view points into the caller's string, so that string must outlive the result.
    return trailer;
}

void ShowTrailerPicture(GameObject* picture, const TruckList::Truck& trailer) {
    auto* raw = picture ? picture->GetComponent<RawImage>() : nullptr;
    if (raw) raw->texture = CataloguePictures::Get(trailer.Image, trailer.Name, true);
}

}  // namespace lh

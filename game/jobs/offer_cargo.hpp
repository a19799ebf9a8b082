#pragma once
#include <memory>
#include <string_view>

#include "game/garage/truck_list.hpp"

namespace lh {

class GameObject;

// What a trailer kind carries, as an offer names it; the kind's own name for one not listed.
std::string_view CargoOf(std::string_view trailer);

// The catalogue's picture of the trailer on the RawImage at `picture` (nothing without one).
void ShowTrailerPicture(GameObject* picture, const TruckList::Truck& trailer);

}  // namespace lh

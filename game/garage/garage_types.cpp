/*
 * Tells the component registry which garage types exist and which of their fields can be filled by
 * name.
 */
#include "game/garage/garage_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/garage/mouse_orbit.hpp"
#include "game/garage/truck_detail.hpp"
#include "game/garage/truck_list.hpp"

namespace lh {

void RegisterGarageTypes(ComponentRegistry& registry) {
    // The record describes one entry of both lists, Trucks and Trailers; of its fields, Name is
    // the one marked as required.
    registry.AddRecord<TruckList::Truck>("TruckList.Truck")
        .Field("Name", &TruckList::Truck::Name)
        .Required()
        .Field("Price", &TruckList::Truck::Price)
        .Field("Hp", &TruckList::Truck::Hp)
        .Field("Image", &TruckList::Truck::Image)
        .Field("Level", &TruckList::Truck::Level);
    registry.Add<TruckList>("TruckList")
        .Field("Trucks", &TruckList::Trucks)
        .Field("Trailers", &TruckList::Trailers)
        .Field("sampleTruck", &TruckList::sampleTruck)
        .Field("sampleTrailer", &TruckList::sampleTrailer);
    registry.Add<TruckDetail>("TruckDetail");
    // The drag speeds and pitch limits are not registered here, so they keep the defaults from the
    // class unless code changes them.
    registry.Add<MouseOrbit>("MouseOrbit")
        .Field("target", &MouseOrbit::target)
        .Field("distance", &MouseOrbit::distance)
        .Field("x", &MouseOrbit::x)
        .Field("y", &MouseOrbit::y);
}

}  // namespace lh

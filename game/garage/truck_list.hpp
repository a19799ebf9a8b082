#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

// The garage catalogue on "UI/SettingsPanel/Garage/Garage": the trucks and trailers that can
// be bought, in display order. The trailers' order is also the order in which levels unlock
// them for the job board.
class TruckList : public Component {
public:
    // One catalogue entry, truck or trailer.
    struct Truck {
        std::string Name;   // ownership key, model resource name and list item name
        float Price = 0;    // euros
        int Hp = 0;         // shown for trucks
        std::string Image;  // sprite name for lists, detail panel and job offers
        int Level = 1;      // level needed to buy it (and, for trailers, to haul it)
    };

    std::vector<Truck> Trucks;
    std::vector<Truck> Trailers;
    Ref<GameObject> sampleTruck;
    Ref<GameObject> sampleTrailer;
    bool isListSet = false;
    int lastLevel = 0;
    bool isNavTruckSet = false;

    // Trucks first, then trailers; null when absent.
    const Truck* GetTruckByName(std::string_view name) const {
        for (const auto& t : Trucks) {
            if (t.Name == name) return &t;
        }
        for (const auto& t : Trailers) {
            if (t.Name == name) return &t;
        }
        return nullptr;
    }
};

}  // namespace lh

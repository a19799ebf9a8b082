#pragma once
#include <array>
#include <string_view>

#include "engine/core/component.hpp"

namespace lh {

// The company page "Company" of the navigation tab: the player, the fleet owned out of all,
// and the running totals. Filled each time it is shown.
class CompanyStats : public Component {
  public:
    static constexpr std::array<std::string_view, 7> Trucks{"Renault", "Daf",      "Iveco", "Volvo",
                                                            "Ford",    "Mercedes", "Scania"};
    static constexpr std::array<std::string_view, 12> Trailers{
        "CurtainSide", "Container",      "FoodTank", "CementTank", "Refrigerated ", "Woods",
        "FlatBed",     "CarTransporter", "OpenTop",  "Gooseneck",  "Tipper",        "Overweight"};

    void Awake() override;
    void OnEnable() override;
    void Fill();

    // Owned under its exact name or with the blanks around it trimmed (the catalogue's
    // refrigerated trailer has no trailing blank).
    static bool Owned(std::string_view name);
};

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The company page "Company" of the navigation tab: the player, the fleet owned out of all,
// and the running totals (the fleet counted against every make and kind there is). Filled each
// time it is shown.
class CompanyStats : public Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void Fill();
};

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"

namespace lh {

// On "UI/SettingsPanel": the header's "No ads" button opens the shop "Iap", whose "X" closes it.
class ShopEntrance : public Component {
  public:
    void Awake() override;
    void OpenShop();
    void CloseShop();
};

}  // namespace lh

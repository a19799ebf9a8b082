#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace lh {

// One settings control of the in-game menu (a toggle, a slider or a button), named by
// `Button`: a change applies and saves the setting at once. Every handled change counts
// towards an interstitial.
class SettingMenuButtons : public Component {
  public:
    std::string Button;
    // While false the change handler does nothing at all (the menu is showing saved values).
    bool triggerChange = true;

    void Awake() override;
    void OnDestroy() override;

    void OnClicked();

    // "QualityLow", "QualityMedium" or "QualityHigh"; anything else does nothing. Needs the
    // player's truck in the scene.
    static void SetQuality(std::string_view quality);

  private:
    // False for a toggle just switched off: it counts but does nothing.
    bool IsOn() const;
    void Apply();

    ListenerId listener_;
};

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

// The in-game menu "UI/SettingsPanel": opening it pauses the game, shows every saved setting
// on its control without applying or counting it, and fills in the profile; closing it
// resumes the game.
class OnSettingsEnable : public Component, public SettingsPanelLink {
  public:
    // The four tab panels (authored).
    Ref<GameObject> settings, nav, controls, garage;
    // "UI/Pause", looked up at each opening.
    Ref<GameObject> pause;
    // Whether leaving the driving scene may be paced with an ad. The dashboard's Quit clears it
    // on its way to the start screen; the menu itself requests no ad on closing, so nothing
    // here reads it: it is the flag for the ad pacing to honour.
    bool showAd = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetShowAd(bool show) override { showAd = show; }

    // Sets triggerChange on every settings control exactly two levels below `item`.
    static void SetTrigger(bool trigger, GameObject* item);

  private:
    void ShowSavedValues() const;
    void ShowProfile() const;
};

}  // namespace lh

/*
 * Shared ground for the menu tests: a scene with an empty store, an ad bridge that records
 * requests instead of showing anything, and helpers that build toggles, sliders and buttons. Each
 * built control carries a SettingMenuButtons component whose Button string names the setting it
 * applies. The recorder is installed for the life of one fixture, and the previous accessor is put
 * back afterwards.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "game/common/links.hpp"
#include "game/menus/setting_menu_buttons.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// Every interstitial request, as the ad bridge would receive it.
class RecordingAds : public AdBridgeLink {
  public:
    struct Call {
        int countTag, showCount;
        std::string configId;
    };
    void ShowCountedInterstitial(int countTag, int showCount, std::string_view configId) override {
        // The view may not outlive the call, so the id is copied into a string of its own.
        calls.push_back({countTag, showCount, std::string(configId)});
    }
    void ShowInterstitial(std::string_view placement) override {
        // Both counts are 0 here, which tells a plain request from a counted one in the same list.
        calls.push_back({0, 0, std::string(placement)});
    }
    void ShowNative() override {}
    void HideNative() override {}
    std::vector<Call> calls;

    // The accessor lambda captures nothing, so it reaches the recorder through this pointer. It
    // serves one fixture at a time.
    static inline RecordingAds* current = nullptr;
};

// A fresh scene and store, the ad bridge recording, and builders for the menu's controls.
class MenuFixture : public SceneFixture {
  protected:
    MenuFixture() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        previousAds_ = GetAdBridgeAccessor();
        RecordingAds::current = &ads;
        SetAdBridgeAccessor([]() -> AdBridgeLink* { return RecordingAds::current; });
    }
    ~MenuFixture() override {
        // The old accessor returns before the recorder is destroyed with the fixture, so later
        // calls cannot reach a dead object.
        SetAdBridgeAccessor(previousAds_);
        RecordingAds::current = nullptr;
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // A group of toggles under `row`, one per option, each applying `settings[i]`.
    std::vector<Toggle*> Options(GameObject* row,
                                 const std::vector<std::pair<std::string, std::string>>& options) {
        auto* group = row->AddComponent<ToggleGroup>();
        std::vector<Toggle*> toggles;
        for (const auto& [name, setting] : options) {
            GameObject* option = Make(name.c_str(), row);
            auto* toggle = option->AddComponent<Toggle>();
            toggle->SetGroup(group);
            option->AddComponent<SettingMenuButtons>()->Button = setting;
            toggles.push_back(toggle);
        }
        // Switched on only after every toggle has joined the group. The list must hold at least
        // one option, because front() on an empty vector is undefined.
        toggles.front()->SetIsOn(true);
        return toggles;
    }
    Slider* SliderControl(GameObject* row, const std::string& setting, float low, float high) {
        GameObject* go = Make("Slider", row);
        auto* slider = go->AddComponent<Slider>();
        slider->SetRange(low, high);
        go->AddComponent<SettingMenuButtons>()->Button = setting;
        return slider;
    }
    Button* ButtonControl(GameObject* row, const char* name, const std::string& setting) {
        GameObject* go = Make(name, row);
        auto* button = go->AddComponent<Button>();
        go->AddComponent<SettingMenuButtons>()->Button = setting;
        return button;
    }

    RecordingAds ads;

  private:
    AdBridgeAccessor previousAds_ = nullptr;
};

}  // namespace lh::test

/*
 * Draws a window of buttons that call the ad operations of a TvDemoAds component. The component
 * lives on a game object of its own, which Panel creates in the active scene the first time the
 * window's contents are drawn and finds again through a shared reference afterwards.
 * DrawAdsTestPanel must run inside an ImGui frame, and a click calls the operation at once, in the
 * middle of drawing.
 */
#include "app/longhaul/game_panels/ads_test_panel.hpp"

#include <imgui.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/ads/tv_demo_ads.hpp"

namespace lh::app {
namespace {

Ref<TvDemoAds> panel;

// Returns null only when there is no active scene. If the reference no longer leads to a live
// component, a new object is made.
TvDemoAds* Panel() {
    if (TvDemoAds* live = panel.Get()) return live;
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    GameObject* go = scene->CreateGameObject("TvDemoAds");
    // Keeps the object through scene changes, so the panel goes on with the same component.
    go->dontDestroyOnLoad = true;
    panel = go->AddComponent<TvDemoAds>();
    return panel.Get();
}

}  // namespace

void DrawAdsTestPanel() {
    ImGui::SetNextWindowPos(ImVec2(400, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Ads test panel")) {
        TvDemoAds* demo = Panel();
        if (!demo) {
            ImGui::TextUnformatted("no scene");
        } else {
            using Op = void (TvDemoAds::*)();
            struct Entry {
                const char* label;
                Op op;
            };
            // A new button needs just a row here, provided its method takes nothing and returns
            // nothing. ImGui derives a button's id from its label, so labels must differ within
            // the window.
            static const Entry entries[] = {
                {"Reward with action", &TvDemoAds::ShowRewardWithAction},
                {"Rewarded interstitial", &TvDemoAds::ShowRewardedInterstitialWithAction},
                {"Reward every 3 watches", &TvDemoAds::ShowRewardWithCount},
                {"Reward with callback", &TvDemoAds::ShowReward},
                {"Check reward", &TvDemoAds::CheckAdEnable},
                {"Interstitial", &TvDemoAds::ShowInterstitial},
                {"Native", &TvDemoAds::ShowNative},
                {"Native (random)", &TvDemoAds::ShowNativeRandom},
                {"Native, no close", &TvDemoAds::ShowNativeCantClose},
                {"Native, full mask", &TvDemoAds::ShowNativeFullMask},
                {"Banner top", &TvDemoAds::ShowBannerTop},
                {"Banner centre", &TvDemoAds::ShowBannerCenter},
                {"Banner bottom", &TvDemoAds::ShowBannerBottom},
                {"Ads off (service)", &TvDemoAds::removeAds},
            };
            for (const Entry& e : entries) {
                if (ImGui::Button(e.label, ImVec2(-1, 0))) (demo->*e.op)();
            }
            // Static because ImGui edits the buffer in place and the text has to last between
            // frames; it holds 63 characters and the terminator.
            static char id[64] = "REWARD_01";
            ImGui::InputText("id", id, sizeof id);
            if (ImGui::Button("Show this id", ImVec2(-1, 0))) {
                demo->adText = id;
                demo->ShowAdFromText();
            }
        }
    }
    ImGui::End();
}

}  // namespace lh::app

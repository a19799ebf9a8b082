#include "game/start/welcome_buttons.hpp"

#include "engine/assets/scene_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "game/start/load_progress.hpp"
#include "game/start/player_name.hpp"
#include "game/start/welcome_init.hpp"

namespace lh {
namespace {

// Start-screen buttons now showing, for the one native ad they share.
int shownButtons = 0;

}  // namespace

void WelcomeButtons::Start() {
    auto* clickable = GetComponent<lh::Button>();
    if (!clickable) return;
    clickable->onClick.AddListener([self = Ref<WelcomeButtons>(this)] {
        if (WelcomeButtons* b = self.Get()) b->OnClick();
    });
}

void WelcomeButtons::OnEnable() {
    if (shownButtons++ > 0) return;
    if (AdBridgeLink* ads = GetAdBridge()) ads->ShowNative();
}

void WelcomeButtons::OnDisable() {
    if (--shownButtons > 0) return;
    shownButtons = 0;
    if (AdBridgeLink* ads = GetAdBridge()) ads->HideNative();
}

void WelcomeButtons::OnClick() {
    if (Button == "Play") {
        Play();
    } else if (Button == "EnterName") {
        EnterName();
    } else if (Button == "NeverVote") {
        NeverVote();
    }
}

bool WelcomeButtons::isLoading() const { return load_ && !load_->isDone(); }

void WelcomeButtons::Play() {
    // A second press while the driving scene loads would start the load over.
    if (isLoading()) return;
    SetActiveIfFound(FindIncludingHidden("UI/LoadScreen"), true);
    SetActiveIfFound(FindIncludingHidden("Bg"), false);
    StartCoroutine(LoadDrivingScene());
    if (AdBridgeLink* ads = GetAdBridge()) ads->ShowInterstitial("inter_risk");
}

Coroutine WelcomeButtons::LoadDrivingScene() {
    shownPercent_ = -1;
    load_ = SceneManager::LoadSceneAsync("Main");
    if (!load_) co_return;
    // The engine switches scenes at the end of the frame the load is done in, and this
    // screen goes with the old scene.
    while (!load_->isDone()) {
        ShowProgress(load_->progress());
        co_await NextFrame{};
    }
    if (load_->succeeded()) co_return;
    // The driving scene could not be read: back to the screen rather than a bar that never fills.
    Log::Error("Start screen: the driving scene did not load");
    SetActiveIfFound(FindIncludingHidden("UI/LoadScreen"), false);
    SetActiveIfFound(FindIncludingHidden("Bg"), true);
}

void WelcomeButtons::ShowProgress(float progress) {
    if (auto* slider = ComponentAtPath<Slider>("UI/LoadScreen/Panel/Slider")) {
        slider->SetValue(LoadSliderValue(progress));
    }
    const int percent = LoadPercent(progress);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    if (auto* label = ComponentAtPath<Text>("UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text")) {
        label->text = "% " + std::to_string(percent);
    }
}

void WelcomeButtons::EnterName() {
    auto* typed = ComponentAtPath<Text>("UI/EnterName/Bg/InputField/Text");
    const std::string name = CleanPlayerName(typed ? typed->text : std::string());
    Prefs::SetPlayer(name);
    if (auto* header = ComponentAtPath<Text>(scene_paths::kProfileName)) header->text = name;
    SetActiveIfFound(FindIncludingHidden(scene_paths::kEnterName), false);
    if (auto* welcome = ComponentAtPath<WelcomeInit>("Bg/RenderCam")) welcome->SetQuality();
}

void WelcomeButtons::NeverVote() {
    Store::Instance().SetInt(store_keys::kVoted, 1);
    SetActiveIfFound(FindIncludingHidden("UI/Vote"), false);
}

}  // namespace lh

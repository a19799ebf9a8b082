/*
 * Gives the job code one place to reach labels, buttons and panels by path, and to call ads, the
 * truck and the cab. The lookups return null for a missing object or component, and the helpers
 * built on them then do nothing, so callers need not check first. Nothing is cached: each call
 * searches again, which suits events better than per-frame work.
 */
#include "game/jobs/job_ui.hpp"

#include "engine/assets/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {

// Null means either that the path leads nowhere or that the object there has no Text.
Text* TextAt(const GameObject* from, std::string_view path) {
    GameObject* go = DescendantByPath(from, path);
    return go ? go->GetComponent<Text>() : nullptr;
}

void SetTextAt(const GameObject* from, std::string_view path, const std::string& text) {
    if (Text* label = TextAt(from, path)) label->text = text;
}

void ShowAt(const GameObject* from, std::string_view path, bool shown) {
    SetActiveIfFound(DescendantByPath(from, path), shown);
}

Button* ButtonAt(const GameObject* from, std::string_view path) {
    GameObject* go = DescendantByPath(from, path);
    return go ? go->GetComponent<Button>() : nullptr;
}

void Rebind(Button* button, std::function<void()> action) {
    if (!button) return;
    // Without this, binding again each time a prompt opens would stack handlers, and one click
    // would run the action several times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void AskInterstitial(std::string_view placement) {
    if (AdBridgeLink* ads = GetAdBridge()) ads->ShowInterstitial(placement);
}

// Tries the link on the known ads object first, then one anywhere in the scene. When it returns
// false, onUnavailable has not been called and never will be, so the caller must handle that case
// itself.
bool AskRewardedVideo(std::string_view tag, std::function<void()> onUnavailable) {
    auto* rewarded =
        FindLinkOn<RewardedVideoLink>(FindIncludingHidden(scene_paths::kRewardedVideoAds));
    if (!rewarded) rewarded = FindLinkInScene<RewardedVideoLink>();
    if (!rewarded) return false;
    rewarded->ShowRewardedVideo(tag, std::move(onUnavailable));
    return true;
}

void CloseParkingPrompt() {
    GameObject* prompt = FindIncludingHidden(scene_paths::kAutopark);
    if (!prompt) return;
    if (Button* button = ButtonAt(prompt, "Bg/Button")) button->onClick.RemoveAllListeners();
    prompt->SetActive(false);
}

void TellCabTrailerChanged() {
    ForEachLinkInScene<CabTrailerLink>([](CabTrailerLink& cab) { cab.OnTrailerChanged(); });
}

void ShowCityJobBoard(const std::string& city, bool shown) {
    // An empty name, as when the truck is in no city, would build a path that belongs to no board.
    if (city.empty()) return;
    SetActiveIfFound(FindIncludingHidden(scene_paths::JobBoardMarker(city)), shown);
}

void DestroyParkSpot(const std::string& destination) {
    if (GameObject* spot =
            FindIncludingHidden(scene_paths::DeliverArea(destination) + "/ParkSpot(Clone)")) {
        Destroy(spot);
    }
}

GameObject* PlayerTruckObject() {
    VehicleController* truck = FindPlayerTruck();
    return truck ? &truck->gameObject() : nullptr;
}

// Reads the saved money at the moment of the call, so call it after the balance has changed; both
// labels get the same string.
void ShowBalance() {
    const std::string balance = RavoTools::MoneyStr(Prefs::Money());
    SetTextAt(FindIncludingHidden(scene_paths::kNavigationTab), "Panel/Profile/Panel/Balance",
              balance);
    SetTextAt(FindIncludingHidden(scene_paths::kGarage), "Title/Balance", balance);
}

}  // namespace lh

#pragma once
// Small scene helpers the job components share: texts, buttons and panels by path under an
// object (hidden ones included), and the calls into other subsystems that may be absent.
#include <functional>
#include <string>
#include <string_view>

#include "game/common/scene_lookup.hpp"

namespace lh {

class Button;
class Text;

Text* TextAt(const GameObject* from, std::string_view path);
// Writes the label if it exists.
void SetTextAt(const GameObject* from, std::string_view path, const std::string& text);
void ShowAt(const GameObject* from, std::string_view path, bool shown);
Button* ButtonAt(const GameObject* from, std::string_view path);
// Gives the button a new action, its earlier handlers removed; nothing without a button.
void Rebind(Button* button, std::function<void()> action);

// Every component of the active scene that provides interface I, hidden ones included.
template <class I, class Fn>
void ForEachLinkInScene(Fn&& fn) {
    Scene* scene = Scene::Active();
    if (!scene) return;
    for (Component* c : scene->FindObjectsOfType<Component>(true)) {
        if (auto* link = dynamic_cast<I*>(c)) fn(*link);
    }
}

// Asks the ad bridge for the interstitial of a placement; nothing without the bridge.
void AskInterstitial(std::string_view placement);
// Starts the rewarded video for `tag`; false when there is no rewarded video to ask.
// `onUnavailable` runs when no video could be shown.
bool AskRewardedVideo(std::string_view tag, std::function<void()> onUnavailable = {});
// Hides the parking prompt "UI/Autopark" and takes its button's handlers away, so that
// nothing can pay from it until a delivery area opens it again.
void CloseParkingPrompt();
// The cab lets go of a delivered or cancelled trailer.
void TellCabTrailerChanged();
// Shows or hides the job board of a city's map section ("Map/Cities/<c>/<c>Repair/Jobs").
void ShowCityJobBoard(const std::string& city, bool shown);
// Destroys the park spot of a job ending at `destination`.
void DestroyParkSpot(const std::string& destination);
// The player truck's object, or null.
GameObject* PlayerTruckObject();
// Writes the balance into the profile card and the garage title.
void ShowBalance();

}  // namespace lh

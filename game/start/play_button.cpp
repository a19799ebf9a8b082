/*
 * Hooks the scene load to the Button on its own object in Start; without a Button it logs an error
 * and does nothing more.
 */
#include "game/start/play_button.hpp"

#include "engine/assets/scene_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"

namespace lh {

void PlayButton::Start() {
    auto* button = gameObject().GetComponent<Button>();
    if (button == nullptr) {
        Log::Error("PlayButton on \"" + gameObject().name + "\": no Button on the object");
        return;
    }
    button->onClick.AddListener([] { SceneManager::LoadScene("Main"); });
}

}  // namespace lh

/*
 * Shows a map section when the player enters its loader's volume and hides it again on leaving.
 * The section is found from the loader's own name, so renaming the object changes what it
 * controls. Two flags remember the last event handled, so that repeated enters or exits do not
 * redo the work.
 */
#include "game/jobs/load_map.hpp"

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/custom.hpp"
#include "game/save/prefs.hpp"

namespace lh {

std::string LoadMap::SectionName() const {
    std::string name = gameObject().name;
    // The search restarts after each removal until none is left: "BerlinLoad" gives "Berlin".
    for (size_t at; (at = name.find("Load")) != std::string::npos;) name.erase(at, 4);
    return name;
}

GameObject* LoadMap::Section(const std::string& name, bool city) const {
    for (GameObject* root : scene().roots()) {
        // Several roots may be named "Map"; the search goes on to the next when one lacks the
        // section.
        if (root->name != "Map") continue;
        if (Transform* t = root->transform().Find(city ? "Cities/" + name : name)) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

void LoadMap::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // A second "Player" collider entering finds the flag already set and skips the work.
    if (!isins) {
        const std::string section = SectionName();
        const bool city = Custom::CityFromName(section).has_value();
        if (GameObject* shown = Section(section, city)) {
            shown->SetActive(true);
            if (city) {
                if (Transform* board = shown->transform().Find(section + "Repair/Jobs")) {
                    // Set both ways on each showing, because a job may have begun or ended while
                    // the section was hidden.
                    board->gameObject().SetActive(Prefs::Job::JobID() == 0);
                }
            }
        }
        Resources::UnloadUnusedAssets();
        if (Prefs::member()) {
            auto* pacing =
                FindLinkOn<InterstitialAdLink>(FindIncludingHidden(scene_paths::kInterstitialAds));
            if (pacing) pacing->MapLoaded();
        }
    }
    isins = true;
    // The flags change as a pair, re-arming the opposite event. Both start false, so even an exit
    // with no enter before it hides the section.
    isunl = false;
}

void LoadMap::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (!isunl) {
        const std::string section = SectionName();
        if (GameObject* hidden = Section(section, Custom::CityFromName(section).has_value())) {
            hidden->SetActive(false);
        }
    }
    isins = false;
    isunl = true;
}

}  // namespace lh

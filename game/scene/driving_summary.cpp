#include "game/scene/driving_summary.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/sky/date_time.hpp"
#include "platform/sky/sky_dome.hpp"

namespace lh {

std::string DrivingSummaryLine() {
    Scene* scene = Scene::Active();
    Init* init = scene ? scene->FindObjectOfType<Init>(true) : nullptr;

    std::string truckName = Prefs::CurrentTruck();
    Vector3 position = Prefs::LastPosition();
    int64_t ticks = Prefs::Time();
    float fuel = Prefs::Fuel();
    if (init) {
        if (init->truck) {
            truckName = init->truck->name;
            position = init->truck->transform().position();
        }
        if (init->sky) ticks = init->sky->ticks();
        if (auto* gauge = ComponentAtPath<Image>("UI/DashBoard/Fuel/Radial")) fuel = gauge->fillAmount();
    }

    std::string job = "none";
    if (Prefs::Job::JobID() != 0) {
        job = Prefs::Job::From() + "->" + Prefs::Job::To() + " " + Prefs::Job::Name() +
              (Prefs::IsTrailerContacted() ? " coupled" : " waiting");
        if (init) {
            char progress[32];
            std::snprintf(progress, sizeof progress, " %.1f%%", static_cast<double>(init->_navYuzde));
            job += progress;
        }
    }

    const CivilDateTime clock = CivilFromTicks(ticks);
    char line[320];
    std::snprintf(line, sizeof line,
                  "truck=%s position=(%.1f, %.1f, %.1f) clock=%04d-%02d-%02d %02d:%02d job=%s fuel=%.3f",
                  truckName.c_str(), static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z), clock.year, clock.month, clock.day, clock.hour,
                  clock.minute, job.c_str(), static_cast<double>(fuel));
    return line;
}

}  // namespace lh

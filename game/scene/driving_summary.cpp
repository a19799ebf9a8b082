/*
 * Takes a snapshot of the driving scene and gives it out as a text line, a JSON object or a single
 * number. ReadDrivingState reads the saved values first and then overwrites them with live ones,
 * object by object, so a missing gauge or truck costs only its own live value. The three output
 * functions each take a fresh snapshot and keep nothing between calls, so two calls in a row can
 * differ while the truck moves.
 */
#include "game/scene/driving_summary.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/sky/date_time.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {

// Speed, gear, camera mode and route progress have no saved source here: without a running Init
// they keep the defaults of DrivingState. Job, money, level and experience come from Prefs in
// either case.
DrivingState ReadDrivingState() {
    DrivingState s;
    Scene* scene = Scene::Active();
    Init* init = scene ? scene->FindObjectOfType<Init>(true) : nullptr;

    s.truck = Prefs::CurrentTruck();
    Vector3 position = Prefs::LastPosition();
    s.clockTicks = Prefs::Time();
    s.fuel = Prefs::Fuel();
    s.condition = Prefs::TruckDamage();
    if (init) {
        if (init->truck) {
            s.truck = init->truck->name;
            position = init->truck->transform().position();
            if (auto* vc = init->truck->GetComponent<VehicleController>()) {
                s.speed = vc->speed;
                // A direction other than 1 counts as reverse. Forward gears are stored from 0, so
                // currentGear 0 is reported as 1 and currentGear 4 as 5.
                s.gear = vc->direction != 1 ? -1 : vc->currentGear + 1;
            }
        }
        // The sky's clock runs ahead of the saved one between two saves, so it wins when present.
        if (init->sky) s.clockTicks = init->sky->ticks();
        if (auto* gauge = ComponentAtPath<Image>(scene_paths::kFuelGauge)) {
            s.fuel = gauge->fillAmount();
        }
        if (auto* gauge = ComponentAtPath<Image>(scene_paths::kTruckDamageGauge)) {
            s.condition = gauge->fillAmount();
        }
        if (auto* rig = init->GetComponent<VehicleCameraController>()) s.cameraMode = rig->mode;
        s.routeProgress = init->_navYuzde;
    }
    s.x = position.x;
    s.y = position.y;
    s.z = position.z;
    // Job id 0 means no job; s.job then keeps its default "none", the very text DrivingSummaryLine
    // compares with.
    if (Prefs::Job::JobID() != 0) {
        s.job = Prefs::Job::From() + "->" + Prefs::Job::To() + " " + Prefs::Job::Name() +
                (Prefs::IsTrailerContacted() ? " coupled" : " waiting");
    }
    s.money = Prefs::Money();
    s.level = Prefs::Level();
    s.xp = Prefs::Xp();
    return s;
}

std::string DrivingSummaryLine() {
    const DrivingState s = ReadDrivingState();
    std::string job = s.job;
    if (s.job != "none") {
        char progress[32];
        // One decimal is kept, so a progress of 42.37 adds " 42.4%" to the job.
        std::snprintf(progress, sizeof progress, " %.1f%%", static_cast<double>(s.routeProgress));
        job += progress;
    }
    const CivilDateTime clock = CivilFromTicks(s.clockTicks);
    char line[320];
    // The output is cut at the buffer's size and still terminated, so very long names shorten the
    // line from its end, where the fuel stands.
    std::snprintf(line, sizeof line,
                  "truck=%s position=(%.1f, %.1f, %.1f) clock=%04d-%02d-%02d %02d:%02d job=%s "
                  "fuel=%.3f",
                  s.truck.c_str(), static_cast<double>(s.x), static_cast<double>(s.y),
                  static_cast<double>(s.z), clock.year, clock.month, clock.day, clock.hour,
                  clock.minute, job.c_str(), static_cast<double>(s.fuel));
    return line;
}

// The clock is formatted by hand so that it reads the same as in the summary line, without the
// seconds.
std::string DrivingSummaryJson() {
    const DrivingState s = ReadDrivingState();
    const CivilDateTime c = CivilFromTicks(s.clockTicks);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute);
    // The inner braces of position hold three numbers rather than name and value pairs, so it
    // becomes a JSON array. Any camera mode other than 0 and 1 is written as "roadside".
    const nlohmann::json j = {{"truck", s.truck},
                              {"position", {s.x, s.y, s.z}},
                              {"speed", s.speed},
                              {"gear", s.gear},
                              {"fuel", s.fuel},
                              {"condition", s.condition},
                              {"job", s.job},
                              {"progress", s.routeProgress},
                              {"money", s.money},
                              {"level", s.level},
                              {"xp", s.xp},
                              {"clock", clock},
                              {"camera", s.cameraMode == 0   ? "cab"
                                         : s.cameraMode == 1 ? "chase"
                                                             : "roadside"}};
    return j.dump(2);
}

// Names must match exactly, including case. The camera is given as its mode number here, not as
// the word used in the JSON.
std::optional<double> DrivingValue(std::string_view name) {
    const DrivingState s = ReadDrivingState();
    // The table is built anew on each call; a new value needs only a new row, as the search below
    // walks whatever is there.
    const std::pair<std::string_view, double> values[] = {{"speed", s.speed},
                                                          {"gear", s.gear},
                                                          {"fuel", s.fuel},
                                                          {"condition", s.condition},
                                                          {"money", s.money},
                                                          {"level", s.level},
                                                          {"xp", s.xp},
                                                          {"progress", s.routeProgress},
                                                          {"camera", s.cameraMode},
                                                          {"x", s.x},
                                                          {"y", s.y},
                                                          {"z", s.z}};
    for (const auto& [key, value] : values) {
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace lh

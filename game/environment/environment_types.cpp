/*
 * Binds nine environment components and their settable fields to text names in the registry, in
 * one function. The names are plain strings beside member pointers, so renaming a member in C++
 * does not change the name it is registered under. Members left out here are found or computed by
 * the components themselves while they run.
 */
#include "game/environment/environment_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_codecs.hpp"
#include "engine/render/asset_codecs.hpp"
#include "engine/render/camera.hpp"
#include "game/environment/check_splat.hpp"
#include "game/environment/ligtning.hpp"
#include "game/environment/menu_navigation_camera.hpp"
#include "game/environment/mirror_camera.hpp"
#include "game/environment/navigation_camera.hpp"
#include "game/environment/splat_change.hpp"
#include "game/environment/tunnel_enter_exit.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/environment/wiper_anim.hpp"

namespace lh {

void RegisterEnvironmentTypes(ComponentRegistry& registry) {
    // No fields: its count of colliders is running state that starts afresh with each tunnel.
    registry.Add<TunnelEnterExit>("TunnelEnterExit");
    registry.Add<WiperAnim>("WiperAnim").Field("setOff", &WiperAnim::setOff);
    registry.Add<WeatherRavo>("WeatherRavo")
        .Field("RoadMaterials", &WeatherRavo::RoadMaterials)
        .Field("rainMinuteMin", &WeatherRavo::rainMinuteMin)
        .Field("rainMinuteMax", &WeatherRavo::rainMinuteMax)
        .Field("durationMin", &WeatherRavo::durationMin)
        .Field("durationMax", &WeatherRavo::durationMax)
        .Field("fogEndMin", &WeatherRavo::fogEndMin)
        .Field("shortWait", &WeatherRavo::shortWait);
    // The two counters decide when the first strike is due: with their defaults of 6 and 15 it
    // comes on the ninth step. Both need whole numbers, because the steps are compared for
    // equality.
    registry.Add<Ligtning>("Ligtning")
        .Field("strikeSound", &Ligtning::strikeSound)
        .Field("lastStrike", &Ligtning::lastStrike)
        .Field("nextStrike", &Ligtning::nextStrike)
        .Field("shortWait", &Ligtning::shortWait);
    // The camera may stay empty, as the mirror then takes the one on its own object when enabled.
    registry.Add<MirrorCamera>("MirrorCamera")
        .Field("cam", &MirrorCamera::cam)
        .Field("shortWait", &MirrorCamera::shortWait);
    // Start replaces cam and target when it finds a camera on the object and a player truck, so
    // values set here serve as fallbacks. The angle is recalculated on each step that has a
    // target.
    registry.Add<NavigationCamera>("NavigationCamera")
        .Field("navShader", &NavigationCamera::navShader)
        .Field("cam", &NavigationCamera::cam)
        .Field("target", &NavigationCamera::target)
        .Field("currentRotationAngle", &NavigationCamera::currentRotationAngle)
        .Field("distance", &NavigationCamera::distance)
        .Field("height", &NavigationCamera::height)
        .Field("shortWait", &NavigationCamera::shortWait);
    // Of these only bcolor shapes the picture; the other two are overwritten before each draw.
    registry.Add<MenuNavigationCamera>("MenuNavigationCamera")
        .Field("revertFogState", &MenuNavigationCamera::revertFogState)
        .Field("acolor", &MenuNavigationCamera::acolor)
        .Field("bcolor", &MenuNavigationCamera::bcolor);
    // Left empty, tiles keep their detailed materials after the truck has gone.
    registry.Add<CheckSplat>("CheckSplat").Field("grass", &CheckSplat::grass);
    registry.Add<SplatChange>("SplatChange").Field("materials", &SplatChange::materials);
}

}  // namespace lh

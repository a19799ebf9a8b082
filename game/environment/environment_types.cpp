#include "game/environment/environment_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/environment/tunnel_enter_exit.hpp"
#include "engine/render/asset_codecs.hpp"
#include "engine/render/camera.hpp"
#include "game/environment/check_splat.hpp"
#include "game/environment/menu_navigation_camera.hpp"
#include "game/environment/mirror_camera.hpp"
#include "game/environment/navigation_camera.hpp"
#include "game/environment/splat_change.hpp"

namespace lh {

void RegisterEnvironmentTypes(ComponentRegistry& registry) {
    registry.Add<TunnelEnterExit>("TunnelEnterExit");
    registry.Add<MirrorCamera>("MirrorCamera")
        .Field("cam", &MirrorCamera::cam)
        .Field("shortWait", &MirrorCamera::shortWait);
    registry.Add<NavigationCamera>("NavigationCamera")
        .Field("navShader", &NavigationCamera::navShader)
        .Field("cam", &NavigationCamera::cam)
        .Field("target", &NavigationCamera::target)
        .Field("currentRotationAngle", &NavigationCamera::currentRotationAngle)
        .Field("distance", &NavigationCamera::distance)
        .Field("height", &NavigationCamera::height)
        .Field("shortWait", &NavigationCamera::shortWait);
    registry.Add<MenuNavigationCamera>("MenuNavigationCamera")
        .Field("revertFogState", &MenuNavigationCamera::revertFogState)
        .Field("acolor", &MenuNavigationCamera::acolor)
        .Field("bcolor", &MenuNavigationCamera::bcolor);
    registry.Add<CheckSplat>("CheckSplat").Field("grass", &CheckSplat::grass);
    registry.Add<SplatChange>("SplatChange").Field("materials", &SplatChange::materials);
}

}  // namespace lh

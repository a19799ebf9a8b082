#include "game/environment/navigation_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/environment/render_wait.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

// How fast the view turns after the truck, per second of frame time.
constexpr float kHeadingDamping = 15;

GameObject* PlayerTruckObject() {
    VehicleController* truck = FindPlayerTruck();
    return truck ? &truck->gameObject() : nullptr;
}

}  // namespace

void NavigationCamera::Start() {
    if (auto* own = GetComponent<Camera>()) cam = own;
    if (Camera* c = cam.Get(); c && navShader) c->SetReplacementShader(navShader, "RenderType");
    if (GameObject* truck = PlayerTruckObject()) target = truck;
    setUp_ = true;
    StartCoroutine(RenderLoop());
}

void NavigationCamera::OnEnable() {
    // Hiding the object stops the loop; it comes back with the object.
    if (setUp_) StartCoroutine(RenderLoop());
}

void NavigationCamera::Follow() {
    // A truck change destroys the followed truck; the new one takes its place.
    if (!target) {
        if (GameObject* truck = PlayerTruckObject()) target = truck;
    }
    GameObject* followed = target.Get();
    if (!followed) return;
    Transform& self = transform();
    const Transform& t = followed->transform();
    currentRotationAngle =
        LerpAngle(self.eulerAngles().y, t.eulerAngles().y, Time::deltaTime() * kHeadingDamping);
    const Vector3 behind = Euler(0, currentRotationAngle, 0) * kForward * distance;
    self.SetPosition(t.position() + Vector3(0, height, 0) - behind);
    self.LookAt(t.position());
    if (Camera* c = cam.Get(); c && c->isActiveAndEnabled()) c->Render();
}

Coroutine NavigationCamera::RenderLoop() {
    for (;;) {
        Follow();
        co_await WaitForSeconds{RenderWait(shortWait)};
    }
}

}  // namespace lh

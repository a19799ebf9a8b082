/*
 * Runs the view from the driver's seat and the scene changes that go with it. Initialize saves the
 * camera's culling mask, OnEnable applies the interior set-up to a truck and remembers that truck,
 * and OnDisable puts the outside view back. In between, Update turns drags into two limited angles
 * and places the camera at the eye point. Most of what is put back is fixed numbers, not values
 * read on entry, so a change to the authored truck or dashboard has to be matched in OnDisable.
 */
#include "game/cab/camera_attach_to.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

// The largest float leaves the suspension drives without a practical force limit.
constexpr float kLargestForce = std::numeric_limits<float>::max();
constexpr int kTruckBodyLayer = Layers::kVehicle;

void SetVolume(GameObject* truck, const char* path, float volume) {
    if (auto* source = ComponentUnderPath<AudioSource>(truck, path)) source->volume = volume;
}

// Takes spring before damper, and the YZ drive before X. Entering raises the YZ spring from 400 to
// 1000 and the X damper from 20 to 200; the other two values are the same in both views.
void SetCabSuspension(GameObject* truck, float yzSpring, float yzDamper, float xSpring,
                      float xDamper) {
    auto* joint = ComponentUnderPath<ConfigurableJoint>(truck, "Chassis/Head");
    if (!joint) return;
    joint->SetAngularYZDrive({yzSpring, yzDamper, kLargestForce});
    joint->SetAngularXDrive({xSpring, xDamper, kLargestForce});
}

// Changes everything beneath `root` at any depth, but `root` itself keeps its layer.
void SetLayerBelow(GameObject* root, int layer) {
    if (!root) return;
    for (Transform* child : root->transform().children()) {
        child->gameObject().layer = layer;
        SetLayerBelow(&child->gameObject(), layer);
    }
}

// The trailer stays visible from the cab: its chassis and wheels leave the truck body's
// layer, which the cab camera culls. The shadow is hidden while its layer changes and shown
// again, as the renderer re-reads a shown object's layer.
void SetTrailerLayer(int layer) {
    // Looked up on each call, so leaving the cab treats whichever trailer carries the tag by then.
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    if (!trailer) return;
    GameObject* shadow = DescendantByPath(trailer, "Chassis/Shadow");
    SetActiveIfFound(shadow, false);
    SetLayerBelow(DescendantByPath(trailer, "Chassis"), layer);
    SetActiveIfFound(shadow, true);
    SetLayerBelow(DescendantByPath(trailer, "Wheel Models"), layer);
}

// Shadows come back as Hard, whatever kind the light was authored with.
void SetSunShadows(bool cast) {
    GameObject* sunObject = FindIncludingHidden("Assets/Sky Dome/Light");
    if (auto* light = sunObject ? sunObject->GetComponent<Light>() : nullptr) {
        light->shadows = cast ? LightShadows::Hard : LightShadows::None;
    }
}

void SetDashboardBottomRight(const Vector2& size, const Vector2& position) {
    if (auto* right = ComponentAtPath<RectTransform>("UI/DashBoard/BottomBg/Right")) {
        right->sizeDelta = size;
        right->SetAnchoredPosition(position);
    }
}

// Tells the driving scene, the truck and the weather, each only if present. The wiper flag is the
// opposite of `inside` because it mutes.
void SetCabView(GameObject* truck, bool inside) {
    if (DrivingSceneLink* init = FindDrivingScene()) init->SetCabView(inside);
    if (auto* vc = truck ? truck->GetComponent<VehicleController>() : nullptr) {
        vc->isInterior = inside;
    }
    if (auto* weather = FindLinkOn<WeatherLink>(FindIncludingHidden(scene_paths::kWeather))) {
        weather->SetWiperSoundMuted(!inside);
    }
}

}  // namespace

void CameraAttachTo::Initialize(GameObject& self) {
    orbitArea = ComponentAtPath<TouchButton>("UI/OrBitArea");
    isEditor = !Input::touchSupported();
    // OnEnable builds its mask from this copy, so Initialize has to run first: with `lm` still 0
    // the camera would draw no layer.
    if (auto* camera = self.GetComponent<Camera>()) lm = camera->cullingMask;
}

void CameraAttachTo::OnEnable(GameObject& self, GameObject* target, const Vector3& /*offset*/) {
    truck_ = target;
    if (!target) return;
    attachTarget = DescendantByPath(target, "CameraPos/1");
    mirror = DescendantByPath(target, "Chassis/Head/Interior/Mirror/Sag");
    // Taken only while mx is 0, because Update shifts the mirror and a later reading would include
    // that shift.
    if (mx == 0 && mirror) mx = mirror->transform().localPosition().x;

    if (auto* camera = self.GetComponent<Camera>()) {
        // Clears one bit of the saved mask rather than of the current one, so entering again gives
        // the same result.
        camera->cullingMask = lm & ~(1u << kTruckBodyLayer);
    }
    SetActiveIfFound(DescendantByPath(target, "Chassis/Head/Interior"), true);
    SetCabSuspension(target, 1000, 100, 120, 200);
    if (GameObject* audio = DescendantByPath(target, "All Audio Sources")) {
        audio->transform().SetLocalPosition({0, 30, 0});
    }
    SetVolume(target, "Sounds/AirBrake", 0.1f);
    SetVolume(target, "Sounds/BrakeOff", 0.1f);
    SetVolume(target, "Sounds/Retarder", 0.1f);

    SetActiveIfFound(FindIncludingHidden(scene_paths::kDashboardRpm), false);
    SetActiveIfFound(FindIncludingHidden("UI/NavMask"), false);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kDashboardNav), false);
    // The wider panel grows to the left: with a centred pivot its right edge is 392 + 300 = 692,
    // the same as 492 + 200 on leaving.
    SetDashboardBottomRight({600, 60}, {392, 30});
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/InCam"), true);

    if (auto* gauges = ComponentAtPath<DashboardInputs>(scene_paths::kDashboard)) {
        gauges->isInside = true;
        gauges->RPMNeedle = DescendantByPath(target, "Chassis/Head/Interior/Canvas/RpmNeedle");
        gauges->KmhNeedle = DescendantByPath(target, "Chassis/Head/Interior/Canvas/KmhNeedle");
    }
    SetCabView(target, true);
    SetSunShadows(false);

    SetActiveIfFound(DescendantByPath(target, "Wheel Models"), false);
    // The projector sits on the layer the cab camera culls, so it moves to the default one while
    // the view is inside.
    if (GameObject* projector = DescendantByPath(target, "Chassis/Lights/HeadLight/Projector")) {
        projector->layer = Layers::kDefault;
    }
    SetTrailerLayer(Layers::kDefault);
}

void CameraAttachTo::OnDisable(GameObject& self, GameObject* target, const Vector3& /*offset*/) {
    // An inactive rig undoes nothing and keeps truck_, so a later call can still restore that
    // truck.
    if (!self.activeInHierarchy()) return;
    // The set-up belongs to the truck it was made on, which may have been replaced since.
    GameObject* truck = truck_ ? truck_.Get() : target;
    if (auto* camera = self.GetComponent<Camera>()) camera->cullingMask = lm;
    SetActiveIfFound(DescendantByPath(truck, "Chassis/Head/Interior"), false);
    SetCabSuspension(truck, 400, 100, 120, 20);
    if (GameObject* audio = DescendantByPath(truck, "All Audio Sources")) {
        audio->transform().SetLocalPosition({0, 0, 0});
    }
    SetVolume(truck, "Sounds/AirBrake", 0.9f);
    SetVolume(truck, "Sounds/BrakeOff", 0.9f);
    SetVolume(truck, "Sounds/Retarder", 0.5f);

    if (auto* gauges = ComponentAtPath<DashboardInputs>(scene_paths::kDashboard)) {
        gauges->RPMNeedle = FindIncludingHidden("UI/DashBoard/RPM/RpmNeedle");
        gauges->KmhNeedle.Reset();
        gauges->isInside = false;
    }
    SetDashboardBottomRight({400, 60}, {492, 30});
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/InCam"), false);
    SetActiveIfFound(FindIncludingHidden("UI/NavMask"), true);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kDashboardRpm), true);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kDashboardNav), true);

    SetActiveIfFound(DescendantByPath(truck, "Wheel Models"), true);
    SetCabView(truck, false);
    if (GameObject* projector = DescendantByPath(truck, "Chassis/Lights/HeadLight/Projector")) {
        projector->layer = kTruckBodyLayer;
    }
    SetTrailerLayer(kTruckBodyLayer);
    // Entering turned the shadows off regardless of the setting, so they return only if the player
    // has them on.
    if (Prefs::Shadows() == "On") SetSunShadows(true);
    truck_.Reset();
}

void CameraAttachTo::ReadInput() {
    const bool onArea = orbitArea && orbitArea->pressing;
    if (isEditor) {
        if (onArea) {
            m_orbitX += Input::GetAxis("Mouse X") * 5;
            m_orbitY -= Input::GetAxis("Mouse Y") * 2.5f;
        }
        return;
    }
    if (!onArea) return;
    // With two fingers down, the first one that moved does the looking, so a finger held still
    // does not block the other. Three or more are ignored.
    const int count = Input::touchCount();
    if (count == 1) {
        t = Input::GetTouch(0);
        if (t.phase != TouchPhase::Moved) return;
    } else if (count == 2) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        if (a.phase == TouchPhase::Moved) {
            t = a;
        } else if (b.phase == TouchPhase::Moved) {
            t = b;
        } else {
            return;
        }
    } else {
        return;
    }
    // Sideways drags count twice as much as vertical ones, as with the mouse: a delta of 20 gives
    // 6.5 degrees across but 3.25 up or down.
    m_orbitX += t.deltaPosition.x * 0.325f;
    m_orbitY -= t.deltaPosition.y * 0.1625f;
}

void CameraAttachTo::Update(GameObject& self, GameObject* target, const Vector3& /*offset*/,
                            float /*z*/) {
    GameObject* followed = attachTarget ? attachTarget.Get() : target;
    if (!followed) return;
    ReadInput();
    // The limited values are stored, so dragging past the end builds up nothing: from 14 a drag of
    // 6.5 stops at 15, and the same drag back gives 8.5 at once.
    m_orbitY = std::clamp(m_orbitY, -2.0f, 10.0f);
    m_orbitX = std::clamp(m_orbitX, -7.0f, 15.0f);
    // Only turning to the positive side slides the mirror, by up to 15 / 26, about 0.58, from its
    // authored x.
    if (m_orbitX > 0) {
        if (GameObject* m = mirror.Get()) {
            Vector3 p = m->transform().localPosition();
            p.x = m_orbitX / 26 + mx;
            m->transform().SetLocalPosition(p);
        }
    }
    // The angles are added to the eye point's own rotation afresh each time, so the view follows
    // the cab's pitch and roll and the offsets never accumulate.
    const Vector3 eye = followed->transform().eulerAngles();
    self.transform().SetPosition(followed->transform().position());
    self.transform().SetRotation(Euler(eye.x + m_orbitY, eye.y + m_orbitX, eye.z));
}

}  // namespace lh

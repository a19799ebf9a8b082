/*
 * Turns drags, pinches and the mouse wheel into a pan position and a field of view for the menu
 * map's camera. Input and the calls from outside change only m_orbitX, m_orbitY and distance;
 * ApplyLimits then clamps these and moves the rig, in each Update and after each SetMapView. Frame
 * works out a zoom and passes it to CentreOn, which turns a world point into the rig's coordinates
 * and calls SetMapView.
 */
#include "game/menus/orbit_map.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/pointer_events.hpp"
#include "game/common/scene_lookup.hpp"

namespace lh {
namespace {

constexpr float kTouchPanScale = 0.1f;
constexpr float kPinchScale = 0.6f;

bool Moving(const Touch& t) { return t.phase == TouchPhase::Moved; }

}  // namespace

void OrbitMap::Awake() {
    if (auto* events = GetComponent<PointerEvents>()) {
        down_ =
            events->onPointerDown.AddListener([this](const PointerEventData&) { clicked = true; });
        up_ = events->onPointerUp.AddListener([this](const PointerEventData&) { clicked = false; });
    }
    ApplyLimits();
}

void OrbitMap::OnDestroy() {
    if (auto* events = GetComponent<PointerEvents>()) {
        events->onPointerDown.RemoveListener(down_);
        events->onPointerUp.RemoveListener(up_);
    }
}

void OrbitMap::Update() {
    // Without touch support ReadMouse runs in every frame, so the wheel zooms even when nothing is
    // pressed; touches count only after a press on the map.
    if (!Input::touchSupported())
        ReadMouse();
    else if (clicked)
        ReadTouches();
    ApplyLimits();
}

void OrbitMap::ReadMouse() {
    if (Input::GetMouseButton(0) && clicked) {
        m_orbitX -= Input::GetAxis("Mouse X") * horizontalSpeed;
        m_orbitY -= Input::GetAxis("Mouse Y") * verticalSpeed;
    }
    distance -= Input::GetAxis("Mouse ScrollWheel") * 10 * distanceSpeed;
}

void OrbitMap::ReadTouches() {
    const auto& touches = Input::touches();
    const Touch* pan = nullptr;
    if (touches.size() == 1 && Moving(touches[0])) {
        pan = &touches[0];
    } else if (touches.size() == 2) {
        const Touch& a = touches[0];
        const Touch& b = touches[1];
        if (Moving(a) && Moving(b)) {
            // The finger distance one step ago, rebuilt from the deltas. If it grows from 100 to
            // 150, distance changes by 0.6 * (100 - 150) = -30 degrees, which zooms in.
            const float before =
                glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            const float now = glm::length(a.position - b.position);
            distance += kPinchScale * (before - now);
        } else if (Moving(a) != Moving(b)) {
            // One finger resting while the other moves is a drag, not a pinch.
            pan = Moving(a) ? &a : &b;
        }
    }
    if (pan) {
        m_orbitX -= pan->deltaPosition.x * horizontalSpeed * kTouchPanScale;
        m_orbitY -= pan->deltaPosition.y * verticalSpeed * kTouchPanScale;
    }
}

void OrbitMap::CentreOn(const Vector3& onMap, float zoom) {
    GameObject* rig = NavCam.Get();
    const Transform* plane = rig ? rig->transform().parent() : nullptr;
    if (!plane) return;
    // The rig pans in its parent's x and y: the point seen straight down from there.
    const Vector3 local = plane->InverseTransformPoint(onMap);
    SetMapView(local.x, local.y, zoom);
}

void OrbitMap::Frame(const Vector3& a, const Vector3& b, float zoom) {
    GameObject* rig = NavCam.Get();
    const auto* camera = rig ? ComponentUnderPath<Camera>(rig, "MenuNavCam") : nullptr;
    const Transform* plane = rig ? rig->transform().parent() : nullptr;
    if (!camera || !plane) return CentreOn((a + b) * 0.5f, zoom);
    // Half the gap between the two, with room for a pin and its name, seen from the rig's
    // height above them; the narrower side of the picture has to hold it.
    const float height = rig->transform().position().y - std::min(a.y, b.y);
    const Vector3 gap = b - a;
    const float halfX = std::fabs(gap.x) * 0.5f, halfZ = std::fabs(gap.z) * 0.5f;
    const float aspect = std::max(0.1f, camera->aspect());
    // Half the height the picture must cover; the x gap is divided by the aspect because the
    // picture is that much wider than high. For gaps of 800 in x and 300 in z at aspect 2 this is
    // max(150, 200) * 1.15 + 4 = 234, and a rig 234 above needs 2 * atan(1) = 90 degrees.
    const float half = std::max(halfZ, halfX / aspect) * 1.15f + 4;
    if (height > 0) {
        // The caller's zoom is a minimum: it is widened to fit both points but not narrowed.
        zoom = std::max(zoom, 2 * glm::degrees(std::atan(half / height)));
    }
    CentreOn((a + b) * 0.5f, zoom);
}

void OrbitMap::ApplyLimits() {
    distance = std::clamp(distance, MinD, MaxD);
    // Runs from 0 at the widest zoom to 100 at the closest, so distance has to be clamped first.
    // With the default limits, 70 degrees gives 40, which moves the lower x limit from 790 to 510
    // and the upper y limit from -1245 to -925. Equal zoom limits give 0 instead of a division by
    // zero.
    const float z = MaxD > MinD ? (MaxD - distance) / (MaxD - MinD) * 100 : 0;
    m_orbitX = std::clamp(m_orbitX, MinX - 7 * z, MaxX);
    m_orbitY = std::clamp(m_orbitY, MinY - 2 * z, MaxY + 8 * z);
    GameObject* rig = NavCam.Get();
    if (!rig) return;
    Transform& t = rig->transform();
    t.SetLocalPosition(Vector3(m_orbitX, m_orbitY, t.localPosition().z));
    if (auto* camera = ComponentUnderPath<Camera>(rig, "MenuNavCam"))
        camera->fieldOfView = distance;
}

}  // namespace lh

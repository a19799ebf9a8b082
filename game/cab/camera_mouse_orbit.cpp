/*
 * Keeps the camera behind a target at an angle and distance the player can change. ReadInput
 * writes the wanted angles and distance; Update limits them, eases the shown values towards them,
 * adds the trailer and reversing shares, and then places the camera. SetTrailer supplies the
 * trailer's share of the distance and has to run again whenever the coupling changes.
 */
#include "game/cab/camera_mouse_orbit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {
constexpr float kTouchScale = 0.065f;
constexpr float kPinchScale = 0.1f;
}  // namespace

void CameraMouseOrbit::SetTrailer() {
    GameObject* coupled = FindCoupledTrailer();
    auto* coupling = coupled ? coupled->GetComponent<TruckTrailer>() : nullptr;
    if (coupling) {
        trailer = coupled;
        isTrailerAttached = true;
        trailerMinDistance = static_cast<float>(coupling->MinDistance);
        // Equals what Update works out for a trailer straight in line: with a minimum distance of
        // 15 both give 12, so the view does not shift on the first frame.
        _distance = 0.8f * trailerMinDistance;
    } else {
        trailer.Reset();
        isTrailerAttached = false;
        _distance = 0;
    }
}

void CameraMouseOrbit::SetSpeeds(float resolution) {
    // Scales from the untouched base speeds, so repeated calls do not compound.
    _horizontalSpeed = horizontalSpeed * resolution;
    _verticalSpeed = verticalSpeed * resolution;
}

void CameraMouseOrbit::Initialize(GameObject& /*self*/) {
    isEditor = !Input::touchSupported();
    // Keeps the starting lower limit, because Update overwrites minVerticalAngle every frame and
    // needs a fixed base to work from.
    orjYlimit = minVerticalAngle;
    SetTrailer();
    // Needs SetTrailer first, and starts at the full distance so that the view does not glide out.
    m_orbitDistance = distance + (isTrailerAttached ? _distance : 0);
    m_orbitX = x = 0;
    m_orbitY = y = 15;
    if (VehicleController* truck = FindPlayerTruck()) {
        wantedYawRotationAngle = truck->transform().eulerAngles().y;
    }
    SetSpeeds(Prefs::Resolution());
}

void CameraMouseOrbit::ReadInput() {
    const bool onArea = orbitArea && orbitArea->pressing;
    if (isEditor) {
        if (onArea && Input::GetMouseButton(0)) {
            m_orbitX += Input::GetAxis("Mouse X") * _horizontalSpeed;
            m_orbitY -= Input::GetAxis("Mouse Y") * _verticalSpeed;
        }
        // The wheel zooms wherever the pointer is; only dragging needs the orbit area.
        distance -= Input::GetAxis("Mouse ScrollWheel") * distanceSpeed;
        return;
    }
    if (!onArea) return;
    const int count = Input::touchCount();
    auto orbitBy = [this](const Touch& touch) {
        m_orbitX += touch.deltaPosition.x * _horizontalSpeed * kTouchScale;
        m_orbitY -= touch.deltaPosition.y * _verticalSpeed * kTouchScale;
    };
    if (count == 1) {
        t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) orbitBy(t);
    } else if (count == 2) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        const bool aMoved = a.phase == TouchPhase::Moved;
        const bool bMoved = b.phase == TouchPhase::Moved;
        if (aMoved && bMoved) {
            // Taking off each finger's last movement gives the previous gap. Fingers closing from
            // 200 to 150 add 50 * 0.1 = 5 to the distance, so pinching in draws the camera back.
            const float before =
                glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            const float now = glm::length(a.position - b.position);
            distance += (before - now) * kPinchScale;
        } else if (aMoved || bMoved) {
            t = aMoved ? a : b;
            orbitBy(t);
        }
    }
}

void CameraMouseOrbit::Update(GameObject& self, GameObject* target, const Vector3& /*offset*/,
                              float /*z*/) {
    if (!target || !orbit) return;
    const float dt = Time::deltaTime();
    ReadInput();
    // The wanted angle itself is limited, not just the shown one, so dragging back from a limit
    // responds at once.
    m_orbitY = std::clamp(m_orbitY, minVerticalAngle, maxVerticalAngle);
    distance = std::clamp(distance, minDistance, maxDistance);
    x = Lerp(x, m_orbitX, dt * 10);
    y = Lerp(y, m_orbitY, dt * 10);

    if (isTrailerAttached) {
        if (GameObject* coupled = trailer.Get()) {
            float a =
                self.transform().localEulerAngles().y - coupled->transform().localEulerAngles().y;
            if (a > 360 || a < 0) a = std::fmod(std::fabs(a), 360.0f);
            // The angle between camera and trailer is folded to 0..180 and scaled. With a minimum
            // distance of 15, 0 degrees gives side 20 and adds 12, 30 degrees gives 58.3 and adds
            // 6.25, and from about 51 degrees side is 100 and nothing is added.
            const float side = std::clamp((a <= 180 ? a : 360 - a) / 180 * 350, 20.0f, 100.0f);
            _distance = trailerMinDistance - side * trailerMinDistance / 100;
        }
    }
    const float wanted = distance + _distance;
    // The farther the camera, the higher its lowest angle: at a distance of 10 and a base of -20
    // the limit tends to -15.5. The clamp above uses it on the next frame.
    minVerticalAngle = Lerp(minVerticalAngle, orjYlimit + wanted * 0.45f, dt * distanceSpeed * 10);
    wantedYawRotationAngle =
        LerpAngle(wantedYawRotationAngle, target->transform().eulerAngles().y, orbitDamping * dt);

    // Eased, so that a tap on reverse does not jerk the view.
    const auto* truck = target->GetComponent<VehicleController>();
    // Selecting reverse is not enough; the truck must also be rolling backwards.
    const bool backing = truck && truck->direction < 0 && truck->forwardSpeed() < -0.5f;
    reversing_ = Lerp(reversing_, backing ? 1.0f : 0.0f, dt * 1.5f);
    const float lift = (isTrailerAttached ? trailerLift : 0) + reverseLift * reversing_;
    m_orbitDistance =
        Lerp(m_orbitDistance, wanted + reverseBack * reversing_, distanceDamping * 3 * dt);
    // Backing up, the view swings round in front of the truck to look back over the rig to
    // where it is going.
    CurrentRotation = Euler(std::min(y + lift, maxVerticalAngle),
                            wantedYawRotationAngle + x + 180 * reversing_, 0);
    Transform& camera = self.transform();
    camera.SetRotation(
        glm::slerp(camera.rotation(), CurrentRotation, std::clamp(dt * 7, 0.0f, 1.0f)));
    // The position uses the new rotation directly, while the camera's own rotation above trails
    // slightly behind it.
    camera.SetPosition(target->transform().position() +
                       CurrentRotation * Vector3(0, 1.2f, -m_orbitDistance));
}

}  // namespace lh

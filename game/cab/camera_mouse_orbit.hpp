#pragma once
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/input/input.hpp"
#include "game/cab/camera_mode.hpp"

namespace lh {

class TouchButton;

// The chase view: follows the truck from behind; dragging on the orbit area swings it round
// and up, two fingers zoom, and a coupled trailer pushes it farther back while seen from
// behind.
class CameraMouseOrbit : public CameraMode {
  public:
    float distance = 10;
    float minVerticalAngle = -20, maxVerticalAngle = 80;
    float horizontalSpeed = 5, verticalSpeed = 2.5f;
    float orbitDamping = 4;
    float minDistance = 5, maxDistance = 50;
    float distanceSpeed = 10;
    float distanceDamping = 4;
    float m_orbitX = 0, m_orbitY = 15;
    float m_orbitDistance = 0;
    // Cleared while a menu is open.
    bool orbit = true;
    float wantedYawRotationAngle = 0;
    float orjYlimit = -20;
    float x = 0, y = 15;
    Quaternion CurrentRotation = Identity();
    Ref<TouchButton> orbitArea;
    bool isEditor = false;
    float _horizontalSpeed = 5, _verticalSpeed = 2.5f;
    float trailerMinDistance = 15;
    bool isTrailerAttached = true;
    float _distance = 0;
    Ref<GameObject> trailer;
    Touch t;

    void Initialize(GameObject& self) override;
    void Update(GameObject& self, GameObject* target, const Vector3& targetOffset,
                float z) override;

    // Re-reads the coupled trailer.
    void SetTrailer();
    // Drag speeds for the render-resolution factor.
    void SetSpeeds(float resolution);

    // Degrees the view rises and metres it draws back: with a trailer, so the whole rig is in
    // view; reversing, it also swings round to look back over the rig.
    float trailerLift = 10, reverseLift = 12, reverseBack = 4;

  private:
    void ReadInput();
    float reversing_ = 0;  // 0..1, eased in and out as the truck backs up
};

}  // namespace lh

#pragma once
// The engine's vector maths: glm underneath, with the names and conventions the game uses.
// Rotations follow the usual game-engine convention: Y up, Z forward, left-handed angles,
// Euler angles in degrees applied in the order Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lh {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    // From 8-bit channels, as the game writes its button tints.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }  // glm's order is w, x, y, z
// Euler angles in degrees (x, y, z) to a rotation: Z first, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// The angles of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// A rotation whose forward (+Z) looks along `forward` with `up` as near up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};

// Interpolation with the factor limited to 0..1; LerpAngle takes the short way round.
float Lerp(float from, float to, float t);
float LerpAngle(float from, float to, float t);

}  // namespace lh

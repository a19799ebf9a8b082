/*
 * Plays the opening shot around the truck. SetStartAnim poses the camera, picks a point for it to
 * drift towards and takes the dashboard out of view; StartEngine then reveals the controls in
 * timed steps and starts the shake. IntroCamera advances the shot a little on each call and
 * depends on isEngineStarted, set by ShakeMotor, to change from drifting to settling behind the
 * truck. Once the field of view has narrowed it enables vcc and sets isCamActivated, after which
 * its calls return at once.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/store_keys.hpp"
#include "game/scene/init.hpp"

namespace lh {
namespace {

constexpr float kShakeDuration = 1;
constexpr float kShakeMagnitude = 0.26f;

// Shrunk to nothing before the engine starts and flown back in 1.6 s after.
constexpr std::string_view kShrunk[] = {
    scene_paths::kChangeCameraButton, scene_paths::kHeadlightsButton,
    "UI/DashBoard/Tow Button",        "UI/DashBoard/Fuel",
    "UI/DashBoard/TruckDamage",       scene_paths::kPause,
    scene_paths::kOtherButtons,       "UI/NavMask/Masked",
};

void MoveAnchored(std::string_view path, float x, float y, bool keepX) {
    if (auto* rect = ComponentAtPath<RectTransform>(path)) {
        rect->SetAnchoredPosition({keepX ? rect->anchoredPosition().x : x, y});
    }
}

void Shrink(GameObject* go) {
    if (go) go->transform().SetLocalScale({0, 0, 0});
}

// Unity-style vector slerp: turns the direction and blends the length.
Vector3 SlerpVector(const Vector3& from, const Vector3& to, float t) {
    // For example, (2,0,0) to (0,4,0) at t = 0.5 gives a direction halfway round the right angle
    // and a length of 3, so about (2.12, 2.12, 0); a straight blend would give (1, 2, 0).
    t = std::clamp(t, 0.0f, 1.0f);
    const float lenFrom = glm::length(from), lenTo = glm::length(to);
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so the blend is linear here.
    if (lenFrom < 1e-6f || lenTo < 1e-6f) return from + (to - from) * t;
    const Vector3 a = from / lenFrom, b = to / lenTo;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vector3 dir;
    // For nearly parallel vectors sin(angle) is close to zero and would be a divisor below, so the
    // directions are blended and normalised instead.
    if (angle < 1e-5f) {
        dir = glm::normalize(a + (b - a) * t);
    } else {
        const float s = std::sin(angle);
        dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
    }
    return dir * (lenFrom + (lenTo - lenFrom) * t);
}

}  // namespace

void Init::SetStartAnim() {
    SetActiveIfFound(FindIncludingHidden("UI/StartEngine"), true);
    if (!truck) return;
    const Transform& truckT = truck->transform();
    const Vector3 truckPosition = truckT.position();
    // Offsets are laid out in a frame turned half round from the truck's yaw and pitched by 10: a
    // truck at yaw 270 gives a frame at yaw 90.
    const Quaternion r = Euler(10, truckT.eulerAngles().y - 180, 0);
    transform().SetPosition(truckPosition + r * Vector3(1, 3, -13));

    // Off to one side or the other, never straight ahead.
    const int side =
        Random::value() > 0.5f ? Random::RangeInclusive(-6, -4) : Random::RangeInclusive(3, 5);
    const float height = Random::Range(-0.4f, 1.0f);
    // Only the goal is stored here; IntroCamera closes the distance, from 13 units along the
    // frame's axis to 4.5.
    animateTo = truckPosition + r * Vector3(static_cast<float>(side), height, -4.5f);

    if (Camera* camera = OwnCamera()) camera->fieldOfView = 20;
    if (GameObject* head = TruckChild("Chassis/Head"))
        transform().LookAt(head->transform().position());

    MoveAnchored(scene_paths::kControls, 0, -450, false);
    MoveAnchored(scene_paths::kDashboardBottom, 0, -350, false);
    // The nav and rpm panels keep their own x and only drop, while the two above are also centred
    // on x = 0.
    MoveAnchored(scene_paths::kDashboardNav, 0, -350, true);
    MoveAnchored(scene_paths::kDashboardRpm, 0, -350, true);
    for (std::string_view path : kShrunk) Shrink(FindIncludingHidden(path));
    if (NavPercImage) Shrink(&NavPercImage->gameObject());
}

void Init::StartEngine() {
    SetActiveIfFound(FindIncludingHidden("UI/StartEngine"), false);
    // Items that were not found are skipped here, so a scene lacking one of these panels still
    // reveals the rest.
    auto reveal = [this](float wait, GameObject* item) {
        if (item) StartCoroutine(StartAnim(wait, item));
    };
    reveal(1.0f, FindIncludingHidden(scene_paths::kDashboardRpm));
    reveal(1.0f, FindIncludingHidden(scene_paths::kDashboardNav));
    reveal(1.3f, FindIncludingHidden(scene_paths::kDashboardBottom));
    for (std::string_view path : kShrunk) reveal(1.6f, FindIncludingHidden(path));
    reveal(1.6f, NavPercImage ? &NavPercImage->gameObject() : nullptr);
    reveal(2.3f, FindIncludingHidden(scene_paths::kControls));
    StartCoroutine(ShakeMotor());
}

Coroutine Init::StartAnim(float wait, Ref<GameObject> item) {
    co_await WaitForSeconds{wait};
    // The item may have gone during the wait, so the reference is tested again before use.
    if (!item) co_return;
    if (auto* animation = item->GetComponent<Animation>()) animation->Play();
}

Coroutine Init::ShakeMotor() {
    GameObject* headObject = TruckChild("Chassis/Head");
    // With no head to shake, the engine counts as started at once; otherwise IntroCamera would
    // stay in its drifting phase.
    if (!headObject) {
        isEngineStarted = true;
        co_return;
    }
    Ref<GameObject> head = headObject;
    // The jitter below is added to the current angles each frame and so accumulates; this saved
    // rotation is what brings the head back exactly.
    const Quaternion rest = headObject->transform().localRotation();
    float elapsed = 0;
    while (elapsed < kShakeDuration) {
        if (!head) co_return;
        elapsed += Time::deltaTime();
        // Full strength for the first three quarters, then a linear fade: at 0.875 s the clamp
        // gives 0.875 * 4 - 3 = 0.5, which leaves 0.13 of the 0.26.
        const float strength =
            (1 - std::clamp(elapsed / kShakeDuration * 4 - 3, 0.0f, 1.0f)) * kShakeMagnitude;
        Vector3 angles = head->transform().localEulerAngles();
        angles.x += (2 * Random::value() - 1) * strength;
        angles.y += (2 * Random::value() - 1) * strength;
        head->transform().SetLocalEulerAngles(angles);
        co_await NextFrame{};
    }
    if (head) head->transform().SetLocalRotation(rest);
    isEngineStarted = true;
}

void Init::IntroCamera() {
    if (isCamActivated || !truck) return;
    Camera* camera = OwnCamera();
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Transform& truckT = truck->transform();
    GameObject* head = TruckChild("Chassis/Head");

    if (!isEngineStarted) {
        // Each call covers a share of the remaining way, 1% at dt = 0.02, so the camera slows as
        // it nears animateTo; the min keeps a long frame from overshooting.
        self.SetPosition(self.position() +
                         (animateTo - self.position()) * std::min(0.5f * dt, 1.0f));
        if (head) self.LookAt(head->transform().position());
        if (camera) camera->fieldOfView = Lerp(camera->fieldOfView, 100, dt);
        return;
    }

    self.SetLocalRotation(glm::slerp(self.localRotation(), Euler(15, truckT.eulerAngles().y, 0),
                                     std::clamp(4 * dt, 0.0f, 1.0f)));
    t = Lerp(t, 50, dt / 100);
    float back = -10;
    // With a trailer coupled the camera stands back by the orbit camera's own distances, so that
    // vcc takes over from a similar range.
    if (isTrailer && vcc) back = -(vcc->mouseOrbit.distance + vcc->mouseOrbit._distance);
    const Vector3 target = truckT.position() + self.rotation() * Vector3(0, 1.2f, back);
    self.SetPosition(SlerpVector(self.position(), target, dt * t));

    if (!camera) return;
    camera->fieldOfView = Lerp(camera->fieldOfView, 60, 1.8f * dt);
    // The blend approaches 60 without landing on it, so anything under 60.1 counts as arrived and
    // is snapped to 60.
    if (camera->fieldOfView >= 60.1f) return;
    camera->fieldOfView = 60;
    if (vcc) vcc->SetEnabled(true);
    isCamActivated = true;
    Store& store = Store::Instance();
    // The stored flag makes the warning appear once across sessions, not once per intro.
    if (store.GetInt(store_keys::kIntroWarningShown) == 0) {
        SetActiveIfFound(FindIncludingHidden("UI/Warn"), true);
        store.SetInt(store_keys::kIntroWarningShown, 1);
    }
}

}  // namespace lh

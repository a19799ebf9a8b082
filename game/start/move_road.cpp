/*
 * Moves the start screen's scenery and its occasional overtaking vehicle. Awake prepares hidden,
 * stripped copies of the traffic templates; OnEnable then starts an endless coroutine that calls
 * Step and waits `w` seconds between rounds. Each step scrolls the three scenery lists and then
 * either advances the running vehicle or draws for a new one, so at most one vehicle is on the
 * road.
 */
#include "game/start/move_road.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/start/welcome_init.hpp"
#include "platform/traffic/traffic_car.hpp"

namespace lh {
namespace {

const Vector3 kTrafficStart{-4, -1.94f, -60};
constexpr float kTrafficSpeed = 15;
// From -60 to 20 is 80 units, which at speed 15 takes about 5.3 seconds of summed step time.
constexpr float kTrafficEnd = 20;
// One draw in this many starts an overtaking vehicle.
constexpr int kTrafficOdds = 1000;
// Which number wins does not matter as long as it lies in 0..999; the odds stay one in
// kTrafficOdds.
constexpr int kTrafficDraw = 7;

// Each piece behind `limit` goes back to `front`; then all move backwards along their own axes.
void ScrollPieces(const std::vector<Ref<GameObject>>& pieces, float limit, const Vector3& front,
                  float distance) {
    for (const Ref<GameObject>& ref : pieces) {
        GameObject* piece = ref.Get();
        if (!piece) continue;
        Transform& t = piece->transform();
        // The limit is tested before the move, so a recycled piece also takes this step: with
        // distance 0.2, an unrotated road tile found at -166 ends at 82.8.
        if (t.localPosition().z <= limit) t.SetLocalPosition(front);
        t.Translate({0, 0, -distance});
    }
}

}  // namespace

void MoveRoad::Awake() {
    GameObject* holder = DescendantByPath(&gameObject(), "Traffic");
    // `spin` is an authored field, so it can be read here whether or not WelcomeInit's own Awake
    // has run.
    const auto* welcome = ComponentAtPath<WelcomeInit>("Bg/RenderCam");
    const SpinClip spin = welcome ? welcome->spin : SpinClip{};
    // Sized like `traffic` up front, so a template that is missing or cannot be copied leaves an
    // empty slot, which MoveTraffic tolerates.
    trafficSpawned.assign(traffic.size(), nullptr);
    for (size_t i = 0; i < traffic.size(); ++i) {
        const GameObject* original = traffic[i].Get();
        if (!original || !holder) continue;
        GameObject* copy = Instantiate(*original, &holder->transform());
        if (!copy) continue;
        copy->transform().SetLocalPosition(kTrafficStart);
        // It only slides along the road: the traffic package's driving and its body go.
        for (auto* car : copy->GetComponents<TrafficCar>()) Destroy(car);
        for (auto* body : copy->GetComponents<Rigidbody>()) {
            body->SetKinematic(true);
            Destroy(body);
        }
        SpinWheels(DescendantByPath(copy, "Wheels"), spin);
        // Stays hidden at the start position until MoveTraffic picks it.
        copy->SetActive(false);
        trafficSpawned[i] = copy;
    }
}

void MoveRoad::OnEnable() { StartCoroutine(Scroll()); }

Coroutine MoveRoad::Scroll() {
    for (;;) {
        Step(Time::deltaTime());
        co_await WaitForSeconds{w};
    }
}

void MoveRoad::Step(float dt) {
    ScrollPieces(roads, -166, {0, 0, 83}, roadSpeed * dt);
    ScrollPieces(mountains, -1800, {0, 0, 600}, mountainSpeed * dt);
    ScrollPieces(trees, -380, {0, 0, 380}, treeSpeed * dt);
    MoveTraffic(dt);
}

void MoveRoad::MoveTraffic(float dt) {
    if (isTrafficRunning) {
        GameObject* car = selectedTraffic.Get();
        // The vehicle was destroyed during its run; ending the run lets the draws resume in the
        // next step.
        if (!car) {
            isTrafficRunning = false;
            return;
        }
        Transform& t = car->transform();
        if (t.localPosition().z >= kTrafficEnd) {
            t.SetLocalPosition(kTrafficStart);
            car->SetActive(false);
            isTrafficRunning = false;
        }
        t.Translate({0, 0, kTrafficSpeed * dt});
        return;
    }
    // No copies, nothing to draw for.
    if (trafficSpawned.empty()) return;
    // Drawn once per step, and only while no vehicle is running.
    if (Random::Range(0, kTrafficOdds) != kTrafficDraw) return;
    GameObject* car = trafficSpawned[static_cast<size_t>(
                                         Random::Range(0, static_cast<int>(trafficSpawned.size())))]
                          .Get();
    // An empty slot was picked: no run starts, and the next winning draw chooses again.
    if (!car) return;
    car->SetActive(true);
    selectedTraffic = car;
    isTrafficRunning = true;
}

}  // namespace lh

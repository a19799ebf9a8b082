/*
 * Drives a vehicle along a lane by one number, its arc distance on the road's spline. Drive looks
 * for the nearest obstacle through FindLeader and PlayerAhead, derives an acceleration from the
 * gap, moves the distance and lets ApplyPose write the result to the transforms. PlaceOnLane must
 * succeed first, since Drive does nothing without a road. The road's car lists are shared between
 * cars, so entering and leaving a road goes through Join and Leave.
 */
#include "platform/traffic/traffic_car.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/traffic/traffic_spawner.hpp"

namespace lh {

namespace {

// 90 km/h is 25 m/s; maxSpeed and the road's limit are in km/h, the speeds in Drive in m/s.
constexpr float kKmhToMs = 1.0f / 3.6f;

GameObject* LiveTagged(std::string_view tag) {
    for (GameObject* o : GameObject::FindGameObjectsWithTag(tag))
        if (!o->destroyRequested()) return o;
    return nullptr;
}

}  // namespace

// The reference is cleared first, so if nothing is found it stays empty and PlayerAhead reports no
// obstacle.
void TrafficCar::RefreshPlayer() {
    player.Reset();
    if (TrafficSpawner* s = spawner.Get()) {
        if (Transform* truck = s->transform().parent();
            truck && !truck->gameObject().destroyRequested()) {
            Transform* volume = truck->Find("PlayerTraffic");
            player = volume ? &volume->gameObject() : &truck->gameObject();
            return;
        }
    }
    GameObject* found = LiveTagged("PlayerTraffic");
    if (!found) found = LiveTagged("Player");
    player = found;
}

// Measured from the body's centre. A body of 6 m with a 13 m trailer at offset 9 gives max(3,
// 15.5) = 15.5 m, so followers keep their gap to the trailer's end.
float TrafficCar::rearExtent() const {
    if (hasTrailer && trailer) return std::max(0.5f * length, trailerOffset + 0.5f * trailerLength);
    return 0.5f * length;
}

bool TrafficCar::PlaceOnLane(TrafficRoad& road, int lane, float distance, float speedMs) {
    const Spline* s = road.spline();
    // All checks come before the first change, so a refusal leaves the car on its old road.
    if (!s || s->length() <= 0 || lane < 0 || lane >= road.laneCount()) return false;
    if (TrafficRoad* old = road_.Get(); old && old != &road) old->Leave(*this);
    road_ = &road;
    // Must be set before Join, which reads lane() to choose the list.
    lane_ = lane;
    direction_ = road.LaneDirection(lane);
    distance_ = std::clamp(distance, 0.0f, s->length());
    speed_ = std::max(0.0f, speedMs);
    road.Join(*this);
    ApplyPose();
    return true;
}

void TrafficCar::LeaveRoad() {
    if (TrafficRoad* r = road_.Get()) r->Leave(*this);
    road_.Reset();
}

void TrafficCar::Start() {
    if (!player) RefreshPlayer();
}

// Takes the car off the road's lists, so others stop treating it as a leader.
void TrafficCar::OnDisable() { LeaveRoad(); }

void TrafficCar::FixedUpdate() { Drive(Time::deltaTime()); }

bool TrafficCar::FindLeader(float& gap, float& leaderSpeed) const {
    const TrafficRoad* r = road_.Get();
    if (!r) return false;
    float best = 0;
    const TrafficCar* leader = nullptr;
    for (const auto& ref : r->carsOn(lane_)) {
        const TrafficCar* other = ref.Get();
        if (!other || other == this || other->lane_ != lane_) continue;
        // The sign makes "ahead" positive in the driving direction: for a backward lane, from 100
        // to a car at 80 is 20 ahead.
        const float ahead = (other->distance_ - distance_) * static_cast<float>(direction_);
        // Two cars at the same distance would otherwise each see the other as leader. Comparing
        // addresses lets just one of them yield.
        if (ahead < 0 || (ahead == 0 && other < this)) continue;
        if (!leader || ahead < best) {
            best = ahead;
            leader = other;
        }
    }
    if (!leader) return false;
    // Negative when the cars overlap; Drive copes with that.
    gap = best - frontExtent() - leader->rearExtent();
    leaderSpeed = leader->speed_;
    return true;
}

// Relies on Drive having checked that the road has a spline with length. With the default sizes a
// player 30 m ahead leaves a gap of 30 - 2.25 - 4 = 23.75 m.
bool TrafficCar::PlayerAhead(float& gap) const {
    const GameObject* p = player.Get();
    const TrafficRoad* r = road_.Get();
    if (!p || !p->activeInHierarchy() || !r) return false;
    const Spline* s = r->spline();
    const Vector3 here = transform().position();
    const Vector3 target = p->transform().position();
    const float tail = std::max(playerRadius, playerTail);
    const float reach = playerSensingDistance + frontExtent() + tail;
    const Vector3 d = target - here;
    // Only a player close by is worth the nearest-point search on the spline.
    if (glm::dot(d, d) > reach * reach) return false;
    const float along = s->NearestParameterWorld(target) * s->length();
    const float ahead = (along - distance_) * static_cast<float>(direction_);
    if (ahead <= 0) return false;
    Vector3 lanePos;
    Quaternion laneRot;
    r->LanePose(lane_, along, lanePos, laneRot);
    // Measured across the lane at the player's own place on the road, so a bend between car and
    // player does not distort it.
    const float sideways = std::fabs(glm::dot(target - lanePos, r->LaneRight(lane_, along)));
    if (sideways > 0.5f * r->laneWidth + playerHalfWidth) return false;
    gap = ahead - frontExtent() - tail;
    return gap <= playerSensingDistance;
}

void TrafficCar::Drive(float dt) {
    TrafficRoad* r = road_.Get();
    if (dt <= 0 || !r) return;
    const Spline* s = r->spline();
    if (!s || s->length() <= 0) return;

    // The floor of 0.1 m/s keeps the division by `desired` finite when a limit is 0.
    const float desired = std::max(0.1f, std::min(maxSpeed, r->speedLimit) * kKmhToMs);
    float gap = 0, obstacleSpeed = 0;
    bool blocked = FindLeader(gap, obstacleSpeed);
    float playerGap = 0;
    if (PlayerAhead(playerGap) && (!blocked || playerGap < gap)) {
        blocked = true;
        gap = playerGap;
        obstacleSpeed = 0;
    }

    const float ratio = speed_ / desired;
    // Full acceleration from standstill, about 94 % at half the desired speed (1 - 1/16), none
    // once it is reached, and braking above it.
    float accel = acceleration * (1 - ratio * ratio * ratio * ratio);
    if (blocked) {
        const float brakeTerm =
            speed_ * (speed_ - obstacleSpeed) / (2 * std::sqrt(acceleration * comfortBraking));
        // The gap the car wants. At 10 m/s towards a standing obstacle, with the default settings,
        // it is 4 + 15 + 20.4 = 39.4 m. A leader pulling away makes the brake term negative, but
        // the result does not drop below minGap.
        const float wanted = minGap + std::max(0.0f, speed_ * timeHeadway + brakeTerm);
        // The lower bound keeps a zero or negative gap from dividing by zero or losing its braking
        // effect in the square.
        const float q = wanted / std::max(gap, 0.1f);
        accel -= acceleration * q * q;
    }
    accel = std::clamp(accel, -maxBraking, acceleration);
    speed_ = std::max(0.0f, speed_ + accel * dt);
    float step = speed_ * dt;
    // The model brakes in time on its own; this only guards the minimum gap against a step
    // that would overshoot (a sudden cut-in, a long frame). Cars never reverse.
    if (blocked && gap - step < minGap) {
        // With gap 4.1, minGap 4 and a step of 0.3 m at 15 m/s (dt 0.02), the step becomes 0.1 m
        // and the speed 5 m/s, or the obstacle's speed if that is higher.
        step = std::max(0.0f, gap - minGap);
        speed_ = std::min(speed_, std::max(obstacleSpeed, step / dt));
    }
    distance_ += step * static_cast<float>(direction_);

    if (distance_ < 0 || distance_ > s->length()) {
        // End of the road: off the map until the spawner places it again.
        LeaveRoad();
        gameObject().SetActive(false);
        return;
    }
    ApplyPose();
}

void TrafficCar::ApplyPose() {
    const TrafficRoad* r = road_.Get();
    if (!r) return;
    Vector3 position;
    Quaternion rotation;
    r->LanePose(lane_, distance_, position, rotation);
    // The kinematic body follows its transform.
    transform().SetPositionAndRotation(position, rotation);
    if (hasTrailer) {
        if (GameObject* t = trailer.Get()) {
            // Behind means a smaller distance on a forward lane and a larger one on a backward
            // lane: from 100 with offset 9 it is 91 or 109. The trailer gets its own lane pose and
            // so bends with the road.
            const float back = distance_ - trailerOffset * static_cast<float>(direction_);
            r->LanePose(lane_, back, position, rotation);
            t->transform().SetPositionAndRotation(position, rotation);
        }
    }
}

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;
class MeshRenderer;
class TrafficRoad;
class TrafficSpawner;

// One AI vehicle: follows a lane of a road spline at an arc distance from its start, with a
// simple longitudinal control (intelligent-driver style): it speeds up to its desired speed,
// keeps a time gap to the car ahead on the same lane (found through the road's car list),
// and treats the player standing in its lane within the sensing distance as a stopped car.
// It moves its kinematic body by setting its pose; nothing here allocates per step.
class TrafficCar : public Component {
  public:
    Ref<MeshRenderer> chassis;  // the "Chassis" renderer
    bool isTruck = false;
    bool hasTrailer = false;
    Ref<GameObject> trailer;  // drawn behind along the lane when hasTrailer

    float maxSpeed = 90;               // km/h; the road's limit caps it
    float acceleration = 2.0f;         // m/s^2
    float comfortBraking = 3.0f;       // m/s^2
    float maxBraking = 9.0f;           // m/s^2
    float minGap = 4.0f;               // m, bumper to bumper, never less
    float timeHeadway = 1.5f;          // s
    float length = 4.5f;               // m, of the body
    float trailerOffset = 9.0f;        // m, from the body's centre back to the trailer's centre
    float trailerLength = 13.0f;       // m
    float playerSensingDistance = 40;  // m ahead of the front bumper
    float playerRadius = 4;            // m, the player's reach along the lane from its volume
    // m, how far the player's rig reaches back from its volume: more than playerRadius when
    // a trailer follows the cab, so that a car closing from behind brakes for the trailer.
    float playerTail = 4;
    float playerHalfWidth = 1.3f;  // m, across the lane

    // The player's traffic volume ("PlayerTraffic" of the truck).
    Ref<GameObject> player;
    // Looks the player up again: the truck its spawner now travels with, else the object
    // tagged "PlayerTraffic" (or "Player") that is not being destroyed. The game calls it
    // after swapping trucks.
    void RefreshPlayer();
    Ref<TrafficSpawner> spawner;

    // Puts the car on a lane at an arc distance (m) from the spline's start, driving at a
    // speed in m/s. False, and the car stays where it was, when the road or lane is unusable.
    bool PlaceOnLane(TrafficRoad& road, int lane, float distance, float speedMs = 0);
    void LeaveRoad();

    TrafficRoad* road() const { return road_.Get(); }
    int lane() const { return lane_; }
    int direction() const { return direction_; }
    float distance() const { return distance_; }
    float speed() const { return speed_; }  // m/s
    float frontExtent() const { return 0.5f * length; }
    float rearExtent() const;
    // The free road ahead to the car in front on the same lane (bumper to bumper), and its
    // speed; false when nobody is ahead on this road.
    bool FindLeader(float& gap, float& leaderSpeed) const;

    // Advances one step of dt seconds (the fixed step calls it).
    void Drive(float dt);

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    bool PlayerAhead(float& gap) const;
    void ApplyPose();

    Ref<TrafficRoad> road_;
    int lane_ = 0;
    int direction_ = 1;
    float distance_ = 0;
    float speed_ = 0;
};

}  // namespace lh

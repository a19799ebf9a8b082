#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;

// The start screen's scrolling scenery: road tiles, mountains and trees slide backwards and
// are recycled to the front, so the parked showroom truck seems to drive; now and then a
// vehicle overtakes it. Plain position updates, no physics.
class MoveRoad : public Component {
  public:
    // Authored.
    float roadSpeed = 1;
    float mountainSpeed = 1;
    float treeSpeed = 1;
    std::vector<Ref<GameObject>> roads;
    std::vector<Ref<GameObject>> mountains;
    std::vector<Ref<GameObject>> trees;
    std::vector<Ref<GameObject>> traffic;  // vehicle templates

    // Made at creation: one hidden copy of each template under "Traffic".
    std::vector<Ref<GameObject>> trafficSpawned;
    Ref<GameObject> selectedTraffic;
    bool isTrafficRunning = false;
    float w = 0.005f;  // seconds between scroll steps

    void Awake() override;
    // The scroll loop runs while the object is shown.
    void OnEnable() override;
    // One scroll step over the frame time `dt` (seconds).
    void Step(float dt);

  private:
    Coroutine Scroll();
    void MoveTraffic(float dt);
};

}  // namespace lh

#pragma once
#include <vector>

#include "engine/core/component.hpp"

namespace lh {

class Collider;

// A city's depot "Areas/DeliverAreas/" + city: the pick-up and drop-off area of its jobs.
// Driving in at the job's destination with the trailer coupled opens the parking prompt;
// leaving the pick-up without the trailer points the guide arrow at it. Its child
// "ParkPoint" is where the park spot of a job ending here is placed.
class DeliverArea : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    // The truck has several colliders: it is inside from the first one in to the last one out.
    bool Track(Collider& other, bool inside);
    std::vector<Ref<Collider>> inside_;
};

}  // namespace lh

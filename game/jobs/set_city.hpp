#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "game/garage/custom.hpp"

namespace lh {

// A city's zone "Areas/Cities/" + city: while the truck is inside, this is the current city.
// Its destination list is what the job board offers from here.
class SetCity : public Component {
  public:
    // One destination offered from this city.
    struct Job {
        Custom::Cities City = Custom::Cities::Berlin;
        int Km = 0;  // road distance; the job's distance and the basis of its pay
    };

    std::vector<Job> jobs;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace lh

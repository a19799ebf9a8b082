#pragma once
#include "engine/core/component.hpp"

namespace lh {

// A tunnel's trigger zone: no rain while the truck is inside. The weather itself goes on,
// so the sky is still rainy when the truck comes out.
class TunnelEnterExit : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    // The truck has more than one collider tagged "Player": the rain comes back only once
    // the last of them is out.
    int playerCollidersInside_ = 0;
};

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

// The truck's side of the coupling zone: the trailer's trigger named "ConnectCollider"
// entering it offers the coupling button.
class ConnectCollider : public Component {
  public:
    Ref<GameObject> connectTrailerButton;  // "UI/Controls/ConnectTrailer", found at set-up

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace lh

#pragma once
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Animation;

// One windscreen wiper. Switched off, it finishes the sweep it is in and only then hides:
// the sweep animation on the same object sends "EndFrame" at the end of each sweep and
// "StartFrame" at its start.
class WiperAnim : public Component {
  public:
    bool setOff = false;

    void off() { setOff = true; }
    void EndFrame();
    void StartFrame() {}

    void Awake() override;
    void OnDestroy() override;

  private:
    Ref<Animation> sweep_;
    ListenerId listener_;
};

}  // namespace lh

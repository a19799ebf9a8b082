/*
 * Claims all six event kinds, whether or not anything listens.
 */
#include "engine/ui/pointer_events.hpp"

namespace lh {

uint32_t PointerEvents::pointerEvents() const {
    return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit | kPointerDrag;
}

}  // namespace lh

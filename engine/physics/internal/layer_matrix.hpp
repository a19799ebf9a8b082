#pragma once
#include <cstdint>

namespace lh::physics_detail {

// Bit b of Masks()[a] is set while layers a and b collide.
uint32_t* LayerMasks();

inline bool LayersCollide(int a, int b) { return (LayerMasks()[a & 31] >> (b & 31)) & 1u; }
// Whether any layer of set a collides with any layer of set b.
inline bool LayerSetsCollide(uint32_t a, uint32_t b) {
    const uint32_t* masks = LayerMasks();
    for (uint32_t rest = a; rest; rest &= rest - 1) {
        if (masks[__builtin_ctz(rest)] & b) return true;
    }
    return false;
}

}  // namespace lh::physics_detail

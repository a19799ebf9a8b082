#pragma once
// The tints every button and dashboard lamp of the game uses.
#include "engine/core/math.hpp"

namespace lh {

inline constexpr Color kTintOn = Color::FromBytes(102, 255, 41, 200);
inline constexpr Color kTintOff = Color::FromBytes(255, 255, 255, 200);
inline constexpr Color kTintRefused = Color::FromBytes(255, 0, 0, 200);
inline constexpr Color kLampLit{0, 1, 0, 1};
inline constexpr Color kLampDark{1, 1, 1, 1};

}  // namespace lh

#pragma once
#include <CLI/CLI.hpp>

namespace lh::app {

// --delta: a finite number of seconds a frame may sensibly last (a frame of 0 stands the game
// still; NaN or a huge step would reach float-to-int casts in the renderer and the sky).
CLI::Validator FrameSeconds();
// --frames: a whole number from 0 (until quit) to a count a run can reach.
CLI::Validator FrameCount();

}  // namespace lh::app

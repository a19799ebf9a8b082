#pragma once

namespace lh::app {

// A closed terminal (HUP) and Ctrl-\ (QUIT) end a run as Ctrl-C and TERM do: with the final
// save, not by losing the drive. The loop asks QuitRequested once a frame.
void CatchQuitSignals();
bool QuitRequested();

}  // namespace lh::app

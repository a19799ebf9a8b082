#pragma once
#include <array>
#include <string>
#include <string_view>

#include "app/longhaul/input/control_map.hpp"

namespace lh::app {

// The player's own keys and gamepad buttons for the controls, over the defaults of the control
// table, kept in the store. Read straight from the store's memory each time, so a restart or a
// reset is seen at once and nothing is cached to go stale.
namespace key_bindings {

// A gamepad button by SDL's game-controller numbering; -1 for none.
using PadButton = int;
inline constexpr PadButton kNoPadButton = -1;
inline constexpr int kPadButtonCount = 15;  // A .. D-pad right

// The control's name in the store and in the Controls tab's table ("Gas", "GearUp").
std::string_view Id(Control control);

std::array<KeyCode, 2> Keys(Control control);
PadButton Pad(Control control);
bool IsHeld(Control control);  // one of its keys is down

// Binds `key` as the control's first key; a control that had it loses it, so no key presses
// two controls.
void SetKey(Control control, KeyCode key);
void SetPad(Control control, PadButton button);
// Every control back to the table's keys and buttons.
void ResetToDefaults();

// What the Controls tab shows: "W, Up", "Esc", "D-pad up"; "-" when unbound.
std::string KeysText(Control control);
std::string_view PadText(Control control);
std::string_view KeyName(KeyCode key);

}  // namespace key_bindings
}  // namespace lh::app

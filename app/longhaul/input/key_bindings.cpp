/*
 * Works out which keys and which gamepad button drive a control: the player's choice from the
 * store if there is one, else the default. Choices are kept as integers under names such as
 * "bind.GearUp.key1", and an entry holding "none" differs from a missing one, which means the
 * default. Keys serves lookups from a cache refilled when the store's version changes, while Pad
 * reads the store on each call. SetKey and SetPad first take the binding from other controls and
 * then write it, and the text functions turn the result into labels for the menu.
 */
#include "app/longhaul/input/key_bindings.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"

namespace lh::app::key_bindings {
namespace {

constexpr size_t kControls = static_cast<size_t>(Control::Count);

// The gamepad's defaults; the triggers and the stick are read as axes and not rebound.
constexpr PadButton DefaultPad(Control control) {
    // The two pedals and the two steering controls reach the default branch: they have no button
    // unless the player binds one.
    switch (control) {
        case Control::Horn:
            return SDL_CONTROLLER_BUTTON_A;
        case Control::Retarder:
            return SDL_CONTROLLER_BUTTON_B;
        case Control::Headlights:
            return SDL_CONTROLLER_BUTTON_X;
        case Control::Camera:
            return SDL_CONTROLLER_BUTTON_Y;
        case Control::IndicatorLeft:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case Control::IndicatorRight:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case Control::Gear:
            return SDL_CONTROLLER_BUTTON_BACK;
        case Control::Pause:
            return SDL_CONTROLLER_BUTTON_START;
        case Control::GearUp:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case Control::GearDown:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case Control::Couple:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case Control::CruiseControl:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        default:
            return kNoPadButton;
    }
}
// Ties the range check in Pad and the size of `kPadNames` to SDL's numbering, in which D-pad right
// is the last button covered.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == kPadButtonCount);

// In the order of the Control enum; the assert below catches a missing name but not a swapped one.
// These strings are part of the saved names and of the row names RebindPanel looks up, so renaming
// one loses that control's saved bindings.
constexpr std::string_view kIds[] = {
    "Gas",           "Brake",          "SteerLeft",     "SteerRight", "Retarder", "Horn",
    "Headlights",    "Camera",         "Gear",          "GearUp",     "GearDown", "Couple",
    "IndicatorLeft", "IndicatorRight", "CruiseControl", "Pause"};
static_assert(std::size(kIds) == kControls);

// Store keys by the control's name, which stays put when the table is reordered.
struct StoreKeys {
    // Built once for all controls, so that the lookups made every frame do not assemble strings.
    std::array<std::array<std::string, 3>, kControls> names;  // key 1, key 2, pad
    StoreKeys() {
        for (const ControlBinding& b : ControlTable()) {
            const std::string base = "bind." + std::string(Id(b.control)) + ".";
            auto& n = names[static_cast<size_t>(b.control)];
            n = {base + "key1", base + "key2", base + "pad"};
        }
    }
};
const StoreKeys& Names() {
    // Created on first use and kept for the whole run, so the references NameOf returns stay
    // valid.
    static const StoreKeys keys;
    return keys;
}
// Slots 0 and 1 are the keys and 2 is the pad button. Neither index is checked.
const std::string& NameOf(Control control, size_t slot) {
    return Names().names[static_cast<size_t>(control)][slot];
}

KeyCode StoredKey(Control control, size_t slot) {
    const Store& store = Store::Instance();
    const std::string& key = NameOf(control, slot);
    const KeyCode fallback = BindingOf(control).keys[slot];
    // A missing entry gives the table's key, while a stored KeyCode::None passes the range check
    // below and leaves the slot unbound.
    if (!store.HasKey(key)) return fallback;
    // The saved number is the KeyCode value itself, so reordering that enum would change what
    // existing saves mean. The -1 given as fallback lies outside the valid range and ends in the
    // default.
    const int32_t value = store.GetInt(key, -1);
    if (value < 0 || value >= static_cast<int32_t>(KeyCode::Count)) {
        Log::Error("Key bindings: " + key + " holds no key (" + std::to_string(value) +
                   "), the default is used");
        return fallback;
    }
    return static_cast<KeyCode>(value);
}

// Indexed by KeyCode value, with "-" in place 0 for None; a new key code needs its name at the
// same position.
constexpr std::string_view kKeyNames[] = {
    "-",          "A",     "B",     "C",    "D",         "E",   "F",     "G",           "H",
    "I",          "J",     "K",     "L",    "M",         "N",   "O",     "P",           "Q",
    "R",          "S",     "T",     "U",    "V",         "W",   "X",     "Y",           "Z",
    "0",          "1",     "2",     "3",    "4",         "5",   "6",     "7",           "8",
    "9",          "Space", "Enter", "Esc",  "Backspace", "Tab", "Shift", "Right Shift", "Ctrl",
    "Right Ctrl", "Up",    "Down",  "Left", "Right",     "F1",  "F2",    "F3",          "F4",
    "F5",         "F6",    "F7",    "F8",   "F9",        "F10", "F11",   "F12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Indexed by SDL's button number, from A at 0 to D-pad right at 14.
constexpr std::string_view kPadNames[] = {"A",
                                          "B",
                                          "X",
                                          "Y",
                                          "Back",
                                          "Guide",
                                          "Start",
                                          "Left stick",
                                          "Right stick",
                                          "Left shoulder",
                                          "Right shoulder",
                                          "D-pad up",
                                          "D-pad down",
                                          "D-pad left",
                                          "D-pad right"};
static_assert(std::size(kPadNames) == kPadButtonCount);

}  // namespace

std::string_view Id(Control control) {
    const auto i = static_cast<size_t>(control);
    return i < kControls ? kIds[i] : "";
}

std::array<KeyCode, 2> Keys(Control control) {
    // The controls are looked up dozens of times a frame; the bindings are read from the
    // store again only after it changed (a bad value is then also said once, not per frame).
    struct Cache {
        uint64_t version = 0;
        std::array<std::array<KeyCode, 2>, kControls> keys{};
    };
    static Cache cache;
    const uint64_t version = Store::Instance().version();
    // One changed entry of any kind refills the keys of all controls, so a binding that SetKey
    // moves from one control to another shows up for both at the next call.
    if (cache.version != version) {
        for (const ControlBinding& b : ControlTable())
            cache.keys[static_cast<size_t>(b.control)] = {StoredKey(b.control, 0),
                                                          StoredKey(b.control, 1)};
        cache.version = version;
    }
    const auto i = static_cast<size_t>(control);
    // An out-of-range control such as Count gets two empty keys instead of a read past the array.
    return i < kControls ? cache.keys[i] : std::array<KeyCode, 2>{KeyCode::None, KeyCode::None};
}

// Needs a real control, because NameOf indexes with it unchecked.
PadButton Pad(Control control) {
    const Store& store = Store::Instance();
    const std::string& key = NameOf(control, 2);
    if (!store.HasKey(key)) return DefaultPad(control);
    const int32_t value = store.GetInt(key, kNoPadButton);
    // -1 is let through as "no button", the value SetPad stores for a control that lost its
    // button; anything below it or from 15 up gives the default.
    if (value < kNoPadButton || value >= kPadButtonCount) {
        Log::Error("Key bindings: " + key + " holds no gamepad button (" + std::to_string(value) +
                   "), the default is used");
        return DefaultPad(control);
    }
    return value;
}

// Looks at keys alone, not the gamepad, and at the current state alone: a tap that began and ended
// within the frame does not count, unlike in the control map's KeyHeld.
bool IsHeld(Control control) {
    for (KeyCode k : Keys(control)) {
        if (k != KeyCode::None && Input::GetKey(k)) return true;
    }
    return false;
}

void SetKey(Control control, KeyCode key) {
    Store& store = Store::Instance();
    for (const ControlBinding& b : ControlTable()) {
        if (b.control == control) continue;
        const auto keys = Keys(b.control);
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            // None is written rather than the entry deleted, since deleting would bring the
            // default back. Binding W to the horn leaves Gas with no first key, but its second
            // key, Up, still works.
            if (keys[slot] == key)
                store.SetInt(NameOf(b.control, slot), static_cast<int32_t>(KeyCode::None));
        }
    }
    auto keys = Keys(control);
    // Binding Up as the first key of Gas would otherwise leave it in both slots. The result is Up
    // alone: the old first key, W, is replaced in the next step.
    if (keys[1] == key) store.SetInt(NameOf(control, 1), static_cast<int32_t>(KeyCode::None));
    store.SetInt(NameOf(control, 0), static_cast<int32_t>(key));
}

void SetPad(Control control, PadButton button) {
    Store& store = Store::Instance();
    for (const ControlBinding& b : ControlTable()) {
        // Binding A to the retarder stores -1 for the horn, whose default is A; without that both
        // would fire on one button.
        if (b.control != control && Pad(b.control) == button)
            store.SetInt(NameOf(b.control, 2), kNoPadButton);
    }
    store.SetInt(NameOf(control, 2), button);
}

void ResetToDefaults() {
    Store& store = Store::Instance();
    for (const ControlBinding& b : ControlTable()) {
        // Deleting, instead of writing the defaults out, lets the controls follow the tables if
        // those change later.
        for (size_t slot = 0; slot < 3; ++slot) store.DeleteKey(NameOf(b.control, slot));
    }
}

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "-";
}

std::string KeysText(Control control) {
    const auto keys = Keys(control);
    std::string out;
    for (KeyCode k : keys) {
        // Empty slots are skipped before the separator is added, so a control with just its second
        // key shows "Up" and not ", Up".
        if (k == KeyCode::None) continue;
        if (!out.empty()) out += ", ";
        out += KeyName(k);
    }
    return out.empty() ? "-" : out;
}

std::string_view PadText(Control control) {
    const PadButton b = Pad(control);
    // The "-" for no button is also what RebindPanel::Show compares against, so the two must
    // change together.
    return b >= 0 && b < kPadButtonCount ? kPadNames[b] : "-";
}

}  // namespace lh::app::key_bindings

/*
 * Runs the key table of the settings menu as a small state machine that is polled once a frame. A
 * click on a cell calls Begin, which stores the control and what to wait for; a later Update sees
 * the key or button, saves it through key_bindings and calls Finish. The input just used is then
 * remembered until it is let go, and Update returns true during that time so that the caller can
 * keep it from the game. Cell texts are always rebuilt from the stored bindings, never edited
 * piece by piece.
 */
#include "app/longhaul/input/rebind_panel.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace lh::app {
namespace {

// The stick and the triggers drive these unless a button is bound as well.
const char* AxisName(Control control) {
    switch (control) {
        case Control::Gas:
            return "Right trigger";
        case Control::Brake:
            return "Left trigger";
        case Control::SteerLeft:
        case Control::SteerRight:
            return "Left stick";
        default:
            return nullptr;
    }
}

// Null if the cell or its "Text" child is missing; Show and Begin test for that, so a partly built
// row still works.
Text* CellText(GameObject& row, const char* cell) {
    Transform* t = row.transform().Find(std::string(cell) + "/Text");
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

Button* CellButton(GameObject& row, const char* cell) {
    Transform* t = row.transform().Find(cell);
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

bool RebindPanel::Update(key_bindings::PadButton pressedPadButton, const PadButtons& padDown) {
    GameObject* table = GameObject::Find(kTablePath);
    // A newly loaded scene brings a new table object, whose buttons have no listeners yet;
    // comparing with the last one wires each table once.
    if (table && table != table_.Get()) Wire(*table);
    // Checked before the wait state: if a new cell is clicked while the last bound key is still
    // down, listening starts after its release, so that key is not bound again.
    if (held_ != KeyCode::None) {
        if (Input::GetKey(held_)) return true;
        held_ = KeyCode::None;
    }
    if (heldPad_ >= 0) {
        if (padDown[static_cast<size_t>(heldPad_)]) return true;
        heldPad_ = key_bindings::kNoPadButton;
    }
    if (wait_ == Wait::None) return false;
    if (!table) {  // the menu closed meanwhile
        Finish();
        return false;
    }
    if (wait_ == Wait::Pad) {
        if (Input::GetKeyDown(KeyCode::Escape)) {
            // Kept as held although nothing was bound; otherwise the same Esc would also open the
            // pause menu.
            held_ = KeyCode::Escape;
            Finish();
        } else if (pressedPadButton >= 0) {
            key_bindings::SetPad(control_, pressedPadButton);
            heldPad_ = pressedPadButton;
            Finish();
        }
        return true;
    }
    // Starts at 1 to pass over None. If several keys go down in one frame, the one with the lowest
    // code is bound and the rest are ignored.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!Input::GetKeyDown(key)) continue;
        if (key != KeyCode::Escape) key_bindings::SetKey(control_, key);
        held_ = key;
        Finish();
        break;
    }
    return true;
}

void RebindPanel::Wire(GameObject& table) {
    table_ = &table;
    rows_.clear();
    wait_ = Wait::None;
    for (const ControlBinding& b : ControlTable()) {
        Transform* t = table.transform().Find(key_bindings::Id(b.control));
        // A control without a row in the scene is left out; its binding still works but cannot be
        // changed here.
        if (!t) continue;
        GameObject& row = t->gameObject();
        rows_.push_back({b.control, CellText(row, "Keys"), CellText(row, "Gamepad")});
        const Control control = b.control;
        if (Button* keys = CellButton(row, "Keys")) {
            // Clearing first leaves one listener per button, so a click starts one wait. The
            // listener captures `this`, so the panel must outlive the button or its listeners.
            keys->onClick.RemoveAllListeners();
            keys->onClick.AddListener([this, control] { Begin(control, Wait::Key); });
        }
        if (Button* pad = CellButton(row, "Gamepad")) {
            pad->onClick.RemoveAllListeners();
            pad->onClick.AddListener([this, control] { Begin(control, Wait::Pad); });
        }
    }
    if (Transform* reset = table.transform().Find("Reset")) {
        if (auto* button = reset->gameObject().GetComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] {
                key_bindings::ResetToDefaults();
                // Drops a wait in progress too, or the next key would overwrite a default just
                // restored.
                wait_ = Wait::None;
                Refresh();
            });
        }
    }
    Refresh();
}

void RebindPanel::Begin(Control control, Wait wait) {
    Refresh();  // a cell left waiting shows its keys again
    control_ = control;
    wait_ = wait;
    for (const Row& row : rows_) {
        if (row.control != control) continue;
        Text* cell = (wait == Wait::Key ? row.keys : row.pad).Get();
        if (cell) cell->text = wait == Wait::Key ? "Press a key" : "Press a button";
    }
}

void RebindPanel::Finish() {
    wait_ = Wait::None;
    Refresh();
}

void RebindPanel::Refresh() {
    // All rows are redrawn, not just the bound one, because another control may have lost its key
    // to it.
    for (const Row& row : rows_) Show(row);
}

void RebindPanel::Show(const Row& row) {
    if (Text* keys = row.keys.Get()) keys->text = key_bindings::KeysText(row.control);
    if (Text* pad = row.pad.Get()) {
        const std::string_view button = key_bindings::PadText(row.control);
        const char* axis = AxisName(row.control);
        // Gas shows "Right trigger" with no button and "Right trigger, A" once A is bound; a
        // control without an axis shows the button or "-".
        if (axis && button == "-")
            pad->text = axis;
        else if (axis)
            pad->text = std::string(axis) + ", " + std::string(button);
        else
            pad->text = std::string(button);
    }
}

}  // namespace lh::app

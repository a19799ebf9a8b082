#pragma once
#include <array>
#include <vector>

#include "app/longhaul/input/control_map.hpp"
#include "app/longhaul/input/key_bindings.hpp"
#include "engine/core/ref.hpp"

namespace lh {
class GameObject;
class Text;
}  // namespace lh

namespace lh::app {

// The key table of the menu's Controls tab made live: a click on a row's "Keys" or "Gamepad"
// cell waits for the next key (Esc gives up) or gamepad button and binds it to that row's
// control; "Reset" puts every default back. Driven once a frame, after the input of the frame
// and before the control map, which must stand aside while it is busy.
class RebindPanel {
  public:
    using PadButtons = std::array<bool, key_bindings::kPadButtonCount>;
    // `pressedPadButton`: the gamepad button first pressed this frame, -1 for none; `padDown`
    // the buttons held. True while a key is awaited or the one just bound is still held, so
    // that the control map does not also act on it.
    bool Update(key_bindings::PadButton pressedPadButton, const PadButtons& padDown);
    bool waiting() const { return wait_ != Wait::None; }

    // Where the table lives in the driving scene.
    static constexpr const char* kTablePath = "UI/SettingsPanel/Controls/Keys";

  private:
    enum class Wait { None, Key, Pad };
    struct Row {
        Control control;
        Ref<Text> keys, pad;
    };

    void Wire(GameObject& table);
    void Begin(Control control, Wait wait);
    void Finish();
    void Refresh();
    void Show(const Row& row);

    Ref<GameObject> table_;
    std::vector<Row> rows_;
    Wait wait_ = Wait::None;
    Control control_ = Control::Gas;
    KeyCode held_ = KeyCode::None;  // the key just bound, until it is let go
    key_bindings::PadButton heldPad_ = key_bindings::kNoPadButton;  // likewise
};

}  // namespace lh::app

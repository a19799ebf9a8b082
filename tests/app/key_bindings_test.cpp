/*
 * Checks the controls a player can rebind: defaults come from the control table, SetKey and SetPad
 * change them, and the key, pad, text and held queries follow. A key or pad button given to one
 * control is taken from the control that had it. Changes are kept in the fixture's store, so they
 * outlast Restart.
 */
#include "app/longhaul/input/key_bindings.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "tests/support/store_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;
namespace kb = app::key_bindings;

class KeyBindings : public StoreFixture {
  protected:
    // Input is static state and one test leaves W pressed, which would carry over into the next
    // test without this reset.
    ~KeyBindings() override { Input::Reset(); }
};

TEST_F(KeyBindings, StartFromTheControlTable) {
    for (const app::ControlBinding& b : app::ControlTable()) {
        EXPECT_EQ(kb::Keys(b.control), b.keys) << b.label;
    }
    EXPECT_EQ(kb::KeysText(Control::Gas), "W, Up");
    EXPECT_EQ(kb::PadText(Control::Pause), "Start");
    EXPECT_EQ(kb::PadText(Control::Gas), "-") << "the trigger drives it";
}

TEST_F(KeyBindings, ARebindingIsKeptAcrossARestartAndTakesTheKeyFromWhereItWas) {
    kb::SetKey(Control::Horn, KeyCode::W);
    Restart();
    EXPECT_EQ(kb::Keys(Control::Horn)[0], KeyCode::W);
    EXPECT_EQ(kb::Keys(Control::Gas)[0], KeyCode::None);
    // Only the slot that held W is emptied. Gas started as "W, Up", and the empty slot adds
    // nothing to the text.
    EXPECT_EQ(kb::KeysText(Control::Gas), "Up");
    Input::KeyDown(KeyCode::W);
    EXPECT_TRUE(kb::IsHeld(Control::Horn));
    EXPECT_FALSE(kb::IsHeld(Control::Gas));
}

TEST_F(KeyBindings, APadButtonMovesLikewise) {
    kb::SetPad(Control::Couple, kb::Pad(Control::Pause));
    EXPECT_EQ(kb::PadText(Control::Couple), "Start");
    EXPECT_EQ(kb::Pad(Control::Pause), kb::kNoPadButton);
}

TEST_F(KeyBindings, ResetBringsEveryDefaultBack) {
    kb::SetKey(Control::Horn, KeyCode::W);
    kb::SetPad(Control::Horn, 3);
    kb::ResetToDefaults();
    EXPECT_EQ(kb::Keys(Control::Gas)[0], KeyCode::W);
    EXPECT_EQ(kb::Keys(Control::Horn)[0], KeyCode::H);
    EXPECT_EQ(kb::PadText(Control::Horn), "A");
}

TEST_F(KeyBindings, AGarbledRecordFallsBackToTheDefaultWithAnErrorLine) {
    // Created before the reads below, because the stored numbers are checked when they are read
    // and the error lines come then.
    ErrorLines errors;
    store().SetInt("bind.Horn.key1", 9999);
    store().SetInt("bind.Horn.pad", -7);
    EXPECT_EQ(kb::Keys(Control::Horn)[0], KeyCode::H);
    EXPECT_EQ(kb::PadText(Control::Horn), "A");
    EXPECT_FALSE(errors.lines().empty());
}

}  // namespace
}  // namespace lh::test

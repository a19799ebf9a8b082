/*
 * Checks how toggles in one group affect each other. The fixture puts two toggles under a group
 * and has each write its name with + or - to a shared log when it reports a change, so a test can
 * see which events fired and in what order. Tests interested in a later change clear the log after
 * their setup.
 */
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace lh {
namespace {

class ToggleGroups : public test::UiFixture {
  protected:
    ToggleGroups() {
        GameObject* groupGo = Make("Shadows", root);
        // Must exist before the toggles are made, as MakeToggle reads this member to join them to
        // the group.
        group = groupGo->AddComponent<ToggleGroup>();
        on = MakeToggle("On", groupGo);
        off = MakeToggle("Off", groupGo);
    }
    Toggle* MakeToggle(const char* name, GameObject* parent) {
        GameObject* go = Make(name, parent);
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [this, name](bool v) { log.push_back(std::string(name) + (v ? "+" : "-")); });
        return t;
    }
    ToggleGroup* group = nullptr;
    Toggle* on = nullptr;
    Toggle* off = nullptr;
    std::vector<std::string> log;
};

TEST_F(ToggleGroups, SwitchingOneOnSwitchesTheOtherOffAndBothReport) {
    on->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"On+"}));
    off->SetIsOn(true);
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(on->isOn());
    // The toggle that loses its place reports before the one that takes it.
    EXPECT_EQ(log, (std::vector<std::string>{"On+", "On-", "Off+"}));
    EXPECT_EQ(group->ActiveToggle(), off);
}

TEST_F(ToggleGroups, TheOptionThatIsOnCannotBeSwitchedOffAlone) {
    on->SetIsOn(true);
    log.clear();
    // Refused without an event: with allowSwitchOff at its default, the group keeps one option on.
    on->SetIsOn(false);
    EXPECT_TRUE(on->isOn());
    EXPECT_TRUE(log.empty());
    group->allowSwitchOff = true;
    on->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroups, SettingTheSameValueFiresNothing) {
    on->SetIsOn(true);
    log.clear();
    on->SetIsOn(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleGroups, WithoutNotifyIsQuietAlsoForTheOtherToggle) {
    on->SetIsOn(true);
    log.clear();
    off->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(on->isOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleGroups, ClickTogglesOnlyWhenInteractable) {
    off->interactable = false;
    off->OnPointerClick({});
    EXPECT_FALSE(off->isOn());
    off->interactable = true;
    off->OnPointerClick({});
    EXPECT_TRUE(off->isOn());
}

TEST_F(ToggleGroups, DestroyedToggleLeavesTheGroup) {
    on->SetIsOn(true);
    // The pointer on must not be used once the step has run; the group has to drop both the entry
    // and its active option.
    Destroy(&on->gameObject());
    Step();
    EXPECT_EQ(group->toggles().size(), 1u);
    EXPECT_FALSE(group->AnyTogglesOn());
    off->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggle(), off);
}

TEST_F(ToggleGroups, CheckMarkFollowsTheValue) {
    GameObject* mark = Make("Checkmark", &on->gameObject());
    on->graphic = mark->AddComponent<Image>();
    on->SetIsOn(true);
    EXPECT_TRUE(on->graphic->enabled());
    // The mark on the first toggle must go out through the group, without a call on that toggle.
    off->SetIsOn(true);
    EXPECT_FALSE(on->graphic->enabled());
}

}  // namespace
}  // namespace lh

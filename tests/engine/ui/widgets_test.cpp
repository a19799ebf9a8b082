/*
 * Drives widgets through their public calls and checks values, change events and focus. Fill
 * amounts run as a table on a bare image, while slider and button tests build objects on the
 * fixture's canvas. Text entry has its own fixture, which installs an event system and sends typed
 * text and pointer presses through the input code. Lists and counters record what was reported, so
 * a silent change shows as a missing entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

struct FillCase {
    float in, out;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

// Not-a-number compares false with either bound, so a plain two-sided clamp would let it through;
// here it has to come out as 0.
TEST_P(ImageFill, IsClampedToZeroOne) {
    Image image;
    image.SetFillAmount(GetParam().in);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFill,
                         ::testing::Values(FillCase{0.3f, 0.3f}, FillCase{-0.5f, 0},
                                           FillCase{1.5f, 1}, FillCase{0, 0}, FillCase{1, 1},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           FillCase{std::numeric_limits<float>::infinity(), 1}),
                         [](const auto& c) { return "Fill" + test::CaseName(c.param.in); });

using Widgets = test::UiFixture;

TEST_F(Widgets, SliderClampsRoundsAndReportsChangesOnly) {
    GameObject* go = Make("Slider", root);
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(1.05f);  // the loading bar writes progress + 0.15
    EXPECT_EQ(slider->value(), 1);
    // No event, as 1.05 was already cut to 1. The next call is cut to 0 and reported, which gives
    // {1, 0}.
    slider->SetValue(1);
    slider->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<float>{1, 0}));

    slider->SetRange(10, 0);  // reversed: put in order
    EXPECT_EQ(slider->minValue(), 0);
    EXPECT_EQ(slider->maxValue(), 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->value(), 4);
    slider->SetValueWithoutNotify(7);
    // The last report is 3.6 rounded to 4; the 7 was set silently.
    EXPECT_EQ(seen.back(), 4);
}

TEST_F(Widgets, SliderFillStretchesToTheValue) {
    GameObject* go = Make("Perc", root);
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = Make("Fill", go);
    slider->fillRect = fill->AddComponent<RectTransform>();
    slider->SetRange(0, 100);
    slider->SetValue(25);
    // 25 in 0 to 100 is a quarter. It is stored as an anchor, so the fill keeps its share when its
    // parent's width changes.
    EXPECT_EQ(slider->fillRect->anchorMax, Vector2(0.25f, 1));
    EXPECT_EQ(slider->fillRect->anchorMin, Vector2(0, 0));
}

TEST_F(Widgets, ButtonClickRespectsInteractable) {
    GameObject* go = Make("Double", root);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(button->Press());
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(button->state(), SelectionState::Disabled);
    go->SetActive(false);
    // Interactable again, so that being hidden is the one reason left to refuse the press.
    button->interactable = true;
    EXPECT_FALSE(button->Press());  // hidden buttons do not click
    EXPECT_EQ(clicks, 1);
}

class InputFields : public test::UiFixture {
  protected:
    InputFields() {
        EventSystem::SetCurrent(&events);
        Input::Reset();
        GameObject* go = Make("InputField", root);
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        field->textComponent = Make("Text", go)->AddComponent<Text>();
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    ~InputFields() override {
        // The event system is a member of this fixture, so it is taken out of global use before it
        // is destroyed.
        EventSystem::SetCurrent(nullptr);
        Input::Reset();
    }
    void Type(const char* s) {
        // Each call is a frame of its own: the text goes into a newly begun input frame, and the
        // step lets a focused field take it.
        Input::BeginFrame();
        Input::TypeText(s);
        Step();
    }
    EventSystem events;
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFields, TypingWithLimitBackspaceAndReturn) {
    field->characterLimit = 5;
    // Focus comes from a press and release at the canvas's centre, pixel (640, 360), where the
    // field lies.
    events.PointerDown(1, Screen({0, 0}));
    events.PointerUp(1, Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    Type("Jürgen");  // six characters, one of them two bytes
    // The limit counts characters; a limit of five bytes would have stopped at Jürg.
    EXPECT_EQ(field->text(), "Jürge");
    Type("\b\b");
    EXPECT_EQ(field->text(), "Jür");
    EXPECT_EQ(field->textComponent->text, "Jür");
    Type("\n");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Jür"}));
    Type("x");  // no longer focused
    EXPECT_EQ(field->text(), "Jür");
}

TEST_F(InputFields, SetTextIsCutToTheLimitAndPressingElsewhereEndsTheEdit) {
    field->characterLimit = 3;
    field->SetText("Guest");
    EXPECT_EQ(field->text(), "Gue");
    field->ActivateInputField();
    // Pixel (1140, 660) is still on the screen, so this is a real press that misses the field.
    events.PointerDown(1, Screen({500, 300}));  // nothing there
    events.PointerUp(1, Screen({500, 300}));
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace lh

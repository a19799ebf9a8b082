/*
 * Drives an EventSystem with pointer events at canvas positions and checks which widget reacts.
 * The fixture's helpers build boxes and buttons and turn canvas points into screen pixels; buttons
 * report clicks by adding their name to one shared list. Most tests send pointer events directly,
 * while one goes through Input and ProcessInput. Positions are relative to the parent's centre
 * unless a test changes the anchors.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace lh {
namespace {

class EventSystemTest : public test::UiFixture {
  protected:
    Image* Box(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        RectTransform* rt = Element(name, at, size, parent);
        return rt->gameObject().AddComponent<Image>();
    }
    Button* ButtonAt(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        auto* b = Box(name, at, size, parent)->gameObject().AddComponent<Button>();
        // The listener keeps the pointer and not a copy of the text, so name must outlive the
        // button; the tests pass string literals.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The first object of that name anywhere under the canvas.
    GameObject* Find(const char* name, Transform* from = nullptr) {
        // The search goes depth first and returns null when nothing matches. The root itself is
        // not compared, only what lies below it.
        if (!from) from = &root->transform();
        for (Transform* child : from->children()) {
            if (child->gameObject().name == name) return &child->gameObject();
            if (GameObject* deeper = Find(name, child)) return deeper;
        }
        return nullptr;
    }
    // Press and release at one point with no move in between, so it can never count as a drag.
    void Tap(Vector2 canvasPoint, int id = 1) {
        events.PointerDown(id, Screen(canvasPoint));
        events.PointerUp(id, Screen(canvasPoint));
    }
    GameObject* HitAt(Vector2 canvasPoint) {
        Graphic* g = events.Raycast(Screen(canvasPoint));
        return g ? &g->gameObject() : nullptr;
    }

    EventSystem events;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TopmostRaycastTargetWins) {
    Image* back = Box("Back", {0, 0}, {200, 200});
    // Front covers x from 0 to 100 and Back from -100 to 100, so 60 lies in both, -60 only in Back
    // and 300 in neither.
    Image* front = Box("Front", {50, 0}, {100, 100});  // drawn after Back
    EXPECT_EQ(HitAt({60, 0}), &front->gameObject());
    EXPECT_EQ(HitAt({-60, 0}), &back->gameObject());
    EXPECT_EQ(HitAt({300, 0}), nullptr);

    // A graphic that is not a raycast target lets the hit through to what lies behind; an inactive
    // object must do the same.
    front->raycastTarget = false;
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject());
    front->raycastTarget = true;
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitAt({60, 0}), &back->gameObject());

    std::vector<Graphic*> all;
    front->gameObject().SetActive(true);
    events.RaycastAll(Screen({60, 0}), all);
    // RaycastAll lists the hits from the top down.
    EXPECT_EQ(all, (std::vector<Graphic*>{front, back}));
}

TEST_F(EventSystemTest, ChildrenDrawOverParentsAndHigherCanvasesOverLower) {
    Image* parent = Box("Panel", {0, 0}, {200, 200});
    Image* child = Box("Icon", {0, 0}, {50, 50}, &parent->gameObject());
    EXPECT_EQ(HitAt({0, 0}), &child->gameObject());

    GameObject* overlayGo = Make("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    // The sorting order decides between canvases, ahead of the order in which they were made: with
    // 1 the cover wins, with -1 it loses to the icon.
    overlay->sortingOrder = 1;
    Image* cover = Box("Cover", {0, 0}, {20, 20}, overlayGo);
    EXPECT_EQ(HitAt({0, 0}), &cover->gameObject());
    overlay->sortingOrder = -1;
    EXPECT_EQ(HitAt({0, 0}), &child->gameObject());
}

TEST_F(EventSystemTest, MasksAndCanvasGroupsLimitHits) {
    Image* viewport = Box("Viewport", {0, 0}, {100, 100});
    viewport->gameObject().AddComponent<Mask>();
    Image* item = Box("Item", {0, 0}, {400, 40}, &viewport->gameObject());
    EXPECT_EQ(HitAt({30, 0}), &item->gameObject());
    // Item itself reaches to x = 200, so without the mask this point would hit it.
    EXPECT_EQ(HitAt({150, 0}), nullptr);  // outside the mask

    // The group sits on the viewport but applies to the item below it as well, so neither of them
    // is hit.
    viewport->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitAt({30, 0}), nullptr);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    ButtonAt("Pay", {-100, 0}, {80, 40});
    ButtonAt("Watch", {100, 0}, {80, 40});
    Tap({-100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pay"}));

    events.PointerDown(1, Screen({-100, 0}));
    // Neither button may report a click: the first was not released on, the second was not
    // pressed.
    events.PointerUp(1, Screen({100, 0}));  // slid over to the other button
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pay"}));

    // The button is still hit, but the list must not grow.
    Find("Pay")->GetComponent<Button>()->interactable = false;
    Tap({-100, 0});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ClickOnChildGraphicReachesTheButton) {
    Button* b = ButtonAt("Ad", {0, 0}, {200, 60});
    // The text lies on top and takes the hit, yet has no click handling of its own; the click has
    // to travel up to the button.
    Box("Text", {0, 0}, {150, 30}, &b->gameObject());
    Tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ad"}));
}

TEST_F(EventSystemTest, TouchButtonsHoldWhilePressedAlsoSeveralAtOnce) {
    Box("Gas", {200, 0}, {80, 120});
    Box("Brake", {-200, 0}, {80, 120});
    auto* gas = Find("Gas")->AddComponent<TouchButton>();
    auto* brake = Find("Brake")->AddComponent<TouchButton>();

    events.PointerDown(1, Screen({200, 0}));
    // A second pointer id is a second finger. Each press is tracked by its id, so releasing one
    // must leave the other held.
    events.PointerDown(2, Screen({-200, 0}));
    EXPECT_TRUE(gas->pressing);
    EXPECT_TRUE(brake->pressing);
    events.PointerMove(1, Screen({500, 300}));  // the finger slides off: still held
    EXPECT_TRUE(gas->pressing);
    events.PointerUp(1, Screen({500, 300}));
    EXPECT_FALSE(gas->pressing);
    EXPECT_TRUE(brake->pressing);

    Find("Brake")->SetActive(false);  // hiding a held button lets it go
    EXPECT_FALSE(brake->pressing);
    // The release for a button that was already let go arrives late and must change nothing.
    events.PointerUp(2, Screen({-200, 0}));
    EXPECT_FALSE(brake->pressing);
}

TEST_F(EventSystemTest, DraggingAScrollViewScrollsAndCancelsTheButtonClick) {
    Image* view = Box("ScrollView", {0, 0}, {300, 200});
    view->gameObject().AddComponent<Mask>();
    GameObject* contentGo = Make("Content", &view->gameObject());
    auto* content = contentGo->AddComponent<RectTransform>();
    // The content spans the width of the view and hangs from its top edge. It is 600 high in a
    // view of 200, so it can scroll by 400.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 600};
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    ButtonAt("Job1", {0, -50}, {280, 80}, contentGo);
    // Element placed the button relative to the centre, so it is anchored again to the top of the
    // content. Its centre is then 50 below the view's top edge at y = 100, which puts it at y =
    // 50, where the pointer goes down.
    Find("Job1")->GetComponent<RectTransform>()->anchorMin = {0.5f, 1};
    Find("Job1")->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    Find("Job1")->GetComponent<RectTransform>()->SetAnchoredPosition({0, -50});

    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);  // at the top
    events.PointerDown(1, Screen({0, 50}));
    events.PointerMove(1, Screen({0, 80}));
    // The drag totals 150 - 50 = 100 units, which moves the content by 100. Of the 400 available
    // that is a quarter, so the normalized position falls from 1 to 0.75.
    events.PointerMove(1, Screen({0, 150}));
    events.PointerUp(1, Screen({0, 150}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.75f);

    // The limit is the content's height less the view's, 600 - 200 = 400.
    scroll->ScrollBy({0, 10000});  // clamped at the bottom end
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    // The content is back at the top, so the button is under this point again.
    Tap({0, 50});  // a tap without a drag still clicks
    EXPECT_EQ(clicks, (std::vector<std::string>{"Job1"}));
}

TEST_F(EventSystemTest, SliderFollowsThePointer) {
    Box("Sound", {0, 0}, {200, 20});
    auto* slider = Find("Sound")->AddComponent<Slider>();
    // The slider runs from x = -100 to 100, so 50 gives (50 + 100) / 200 = 0.75 on the press
    // alone, before any move.
    events.PointerDown(1, Screen({50, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    events.PointerMove(1, Screen({-100, 0}));
    // Past the left end the value stays at 0 and does not go negative.
    events.PointerMove(1, Screen({-150, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
    events.PointerUp(1, Screen({-150, 0}));
}

TEST_F(EventSystemTest, EnterExitAndPointerEvents) {
    Box("Map", {0, 0}, {200, 200});
    auto* pe = Find("Map")->AddComponent<PointerEvents>();
    std::vector<std::string> log;
    pe->onPointerEnter.AddListener([&](const PointerEventData&) { log.push_back("enter"); });
    pe->onPointerExit.AddListener([&](const PointerEventData&) { log.push_back("exit"); });
    pe->onPointerDown.AddListener([&](const PointerEventData&) { log.push_back("down"); });
    pe->onPointerUp.AddListener([&](const PointerEventData&) { log.push_back("up"); });
    pe->onDrag.AddListener([&](const PointerEventData& e) {
        log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });

    events.PointerDown(3, Screen({0, 0}));
    events.PointerMove(3, Screen({20, 0}));
    events.PointerUp(3, Screen({20, 0}));
    // The order matters: a finger has no hover, so entering comes with the press and leaving
    // follows the release. The delta is the movement since the last event, 20 units at the
    // fixture's scale.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "drag 20", "up", "exit"}));
}

TEST_F(EventSystemTest, ProcessInputFeedsTouchesIncludingATapWithinOneFrame) {
    ButtonAt("Play", {0, 0}, {100, 100});
    Input::Reset();
    Input::BeginFrame();
    Input::TouchDown(0, Screen({0, 0}));
    // Both events fall into one frame, so code that looked only at the state at the end of the
    // frame would miss the tap.
    Input::TouchUp(0, Screen({0, 0}));  // down and up before the frame ran
    events.ProcessInput();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

    Input::BeginFrame();
    Input::MouseMove(Screen({0, 0}));
    Input::MouseButtonDown(0);
    events.ProcessInput();
    // The mouse click is spread over two frames, so the press has to be remembered from one
    // ProcessInput call to the next.
    Input::BeginFrame();
    Input::MouseButtonUp(0);
    events.ProcessInput();
    EXPECT_EQ(clicks.size(), 2u);
    // Input is global state; clearing it keeps the mouse and touches from leaking into later
    // tests.
    Input::Reset();
}

TEST_F(EventSystemTest, DestroyedTargetDuringPressIsHarmless) {
    ButtonAt("Yes", {0, 0}, {100, 100});
    events.PointerDown(1, Screen({0, 0}));
    Destroy(Find("Yes"));
    // Runs a frame between the destruction and the release, so the button is gone when the pointer
    // comes up.
    Step();
    events.PointerUp(1, Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
    // The press must be forgotten even though its target no longer exists, or the id would stay
    // down for good.
    EXPECT_FALSE(events.IsPointerDown(1));
}

}  // namespace
}  // namespace lh

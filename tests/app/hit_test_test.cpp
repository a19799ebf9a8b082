#include <SDL.h>

#include "app/longhaul/input/sdl_input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/app/frontend_fixture.hpp"

namespace lh::test {
namespace {

class HitTest : public FrontendFixture {
  protected:
    // A button of a colour at a canvas position (1280x720 reference, centre origin).
    int* AddButton(GameObject* parent, const char* name, Vector2 at, Color colour) {
        GameObject* o = Make(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = Vector2(400, 300);
        rt->SetAnchoredPosition(at);
        o->AddComponent<Image>()->color = colour;
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        o->AddComponent<Button>()->onClick.AddListener([counter] { ++*counter; });
        return counter;
    }
    // A left click at window pixel (x, y), top-left origin, through the SDL input path.
    void ClickAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        input.Handle(e, kWidth, kHeight, &frontend->events());
        e.type = SDL_MOUSEBUTTONUP;
        input.Handle(e, kWidth, kHeight, &frontend->events());
    }

    app::SdlInput input;
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(HitTest, TheTopmostWidgetTakesTheClickAndIsDrawnOnTop) {
    GameObject* ui = Make("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    int* below = AddButton(ui, "Below", Vector2(-100, 0), Color{1, 0, 0, 1});
    int* above = AddButton(ui, "Above", Vector2(100, 0), Color{0, 0, 1, 1});
    Step();
    const auto pixels = Render();

    // The two overlap around the centre: the later one in tree order is on top there.
    const uint8_t* overlap = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(overlap[2], 200);
    EXPECT_LT(overlap[0], 50);
    ClickAt(kWidth / 2, kHeight / 2);
    EXPECT_EQ(*above, 1);
    EXPECT_EQ(*below, 0);

    // Only the lower button lies under its own far-left edge.
    const int leftEdge = kWidth / 2 - 70;
    const uint8_t* lower = pixels.At(leftEdge, kHeight / 2);
    EXPECT_GT(lower[0], 200);
    ClickAt(leftEdge, kHeight / 2);
    EXPECT_EQ(*below, 1);
    EXPECT_EQ(*above, 1);
}

TEST_F(HitTest, ALaterCanvasWithAHigherSortingOrderIsOnTop) {
    GameObject* back = Make("Back");
    back->AddComponent<RectTransform>();
    back->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* front = Make("Front");
    front->AddComponent<RectTransform>();
    front->AddComponent<Canvas>()->sortingOrder = 1;
    int* high = AddButton(back, "High", Vector2(0, 0), Color{0, 1, 0, 1});
    int* low = AddButton(front, "Low", Vector2(0, 0), Color{1, 0, 0, 1});
    Step();
    const auto pixels = Render();
    EXPECT_GT(pixels.At(kWidth / 2, kHeight / 2)[1], 200) << "sorting order 5 draws over 1";
    ClickAt(kWidth / 2, kHeight / 2);
    EXPECT_EQ(*high, 1);
    EXPECT_EQ(*low, 0);
}

}  // namespace
}  // namespace lh::test

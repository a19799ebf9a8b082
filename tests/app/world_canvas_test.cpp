/*
 * Checks that canvases placed in the world appear where the camera projects them, and that they
 * behave as part of the scene and not of the screen. The fixture sets up a camera that clears to
 * black, AddPanel puts green panels before it, and Expected works out the pixel for a world point
 * independently of the renderer. Tests build their objects, call Step, then Render, and look for
 * green with IsGreen. The cases cover the overlay order, panels out of sight, a partial viewport,
 * rotation about a pivot, text size and mouse clicks.
 */
#include <SDL.h>

#include <cmath>

#include "app/longhaul/input/sdl_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/frontend_fixture.hpp"

namespace lh::test {
namespace {

// Strict limits on the three channels, so half-blended edge pixels do not count. That is why
// position checks stay two pixels away from an edge.
bool IsGreen(const app::Pixels& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return px[1] > 200 && px[0] < 60 && px[2] < 60;
}

int CountGreen(const app::Pixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) n += IsGreen(p, x, y) ? 1 : 0;
    }
    return n;
}

// A black-clearing camera at the origin looking along +Z (60 degrees vertical), and world-space
// panels of a metre per 100 canvas units.
class WorldCanvasTest : public FrontendFixture {
  protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function only, so it has to be
        // checked here before objects are made.
        if (IsSkipped() || HasFatalFailure()) return;
        camera = Make("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color{0, 0, 0, 1};
    }

    // The scale of 0.01 turns canvas units into metres: the default 100 by 100 is a 1 m square
    // centred on the position. Children added to the panel inherit the scale.
    GameObject* AddPanel(const char* name, Vector3 position, Vector2 size = {100, 100}) {
        GameObject* o = Make(name);
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        o->AddComponent<RectTransform>()->sizeDelta = size;
        o->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        o->AddComponent<Image>()->color = Color{0, 1, 0, 1};
        return o;
    }

    // Where a world point lands in window pixels (top-left origin), from the camera's
    // field of view alone.
    static ImVec2 Expected(Vector3 p, float width = kWidth, float left = 0) {
        // Half of the 60 degree view gives the visible half height at depth p.z, which must be
        // above zero. For (1, 0.5, 5) in a 320 by 180 window the half height is 2.89 m and the
        // half width 5.13 m, so the point lands near (191, 74). The sign of y turns round because
        // rows count downwards. The parameters width and left describe a viewport that covers part
        // of the window.
        const float halfHeight = p.z * std::tan(glm::radians(30.0f));
        const float halfWidth = halfHeight * width / kHeight;
        return {left + width * 0.5f * (1 + p.x / halfWidth),
                kHeight * 0.5f * (1 - p.y / halfHeight)};
    }

    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, PanelLandsOnItsProjectedPixelsUnderTheScreenOverlay) {
    AddPanel("Panel", Vector3(1, 0.5f, 5));
    Step();
    const ImVec2 centre = Expected(Vector3(1, 0.5f, 5));
    const ImVec2 corner = Expected(Vector3(1.5f, 1, 5));  // upper right
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    // Half the panel's size in pixels, measured from its projected corner. It must be clearly
    // larger than the margin of two used below, or the inner and outer points would say little
    // about the edge.
    const int hx = static_cast<int>(corner.x - centre.x),
              hy = static_cast<int>(centre.y - corner.y);
    ASSERT_GT(hx, 10);
    auto pixels = Render();
    EXPECT_TRUE(IsGreen(pixels, cx, cy));
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            // Two pixels inside each corner must be green and two pixels past each side must not.
            // The margin takes up the cut to whole pixels.
            EXPECT_TRUE(IsGreen(pixels, cx + sx * (hx - 2), cy + sy * (hy - 2))) << sx << sy;
            EXPECT_FALSE(IsGreen(pixels, cx + sx * (hx + 2), cy)) << sx;
            EXPECT_FALSE(IsGreen(pixels, cx, cy + sy * (hy + 2))) << sy;
        }
    }

    // A screen-space canvas covering the window draws over it.
    GameObject* ui = Make("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    GameObject* cover = Make("Cover", ui);
    auto* rt = cover->AddComponent<RectTransform>();
    rt->anchorMin = Vector2(0, 0);
    rt->anchorMax = Vector2(1, 1);
    rt->sizeDelta = Vector2(0, 0);
    cover->AddComponent<Image>()->color = Color{1, 0, 0, 1};
    // The new canvas needs a step before the render, as the panel did above.
    Step();
    pixels = Render();
    EXPECT_GT(pixels.At(cx, cy)[0], 200);
    EXPECT_LT(pixels.At(cx, cy)[1], 60);
}

struct Unseen {
    const char* why;
    Vector3 position;
    float yaw;  // degrees about the vertical
    int layer;
};

TEST_F(WorldCanvasTest, PanelOutOfSightDrawsNothing) {
    const Unseen cases[] = {
        {"behind the camera", Vector3(0, 0, -5), 0, 0},
        // Edge-on and three metres wide: its near edge is behind the camera.
        {"straddling the near plane", Vector3(0, 0, 1), 80, 0},
        {"on a layer the camera culls", Vector3(0, 0, 5), 0, 8},
    };
    // Clears bit 8 alone, so the first two cases, on layer 0, are hidden by their position and not
    // by the mask.
    camera->cullingMask = ~(1u << 8);
    for (const Unseen& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* panel = AddPanel("Panel", c.position, Vector2(300, 100));
        // At 80 degrees a panel 3 m wide reaches 1.5 * sin(80), about 1.48 m, to either side in
        // depth. Centred at z = 1 it runs from about -0.48 to 2.48 and so passes through the
        // camera's plane, where a plain perspective divide breaks down.
        panel->transform().SetEulerAngles(Vector3(0, c.yaw, 0));
        panel->layer = c.layer;
        Step();
        EXPECT_EQ(CountGreen(Render()), 0);
        // The count must be zero as well, so a panel that is still submitted but happens to leave
        // no green pixel fails too.
        EXPECT_EQ(frontend->times().uiGraphics, 0);
        // Removed and stepped before the next case, so that each one is judged with its own panel
        // alone.
        Destroy(panel);
        Step();
    }
}

TEST_F(WorldCanvasTest, PanelFollowsTheCameraViewport) {
    camera->viewportMin = Vector2(0.5f, 0);
    camera->viewportSize = Vector2(0.5f, 1);
    AddPanel("Panel", Vector3(0.5f, 0, 5));
    Step();
    // The viewport is the right half of the window. It serves both as the width and as the left
    // offset for Expected, and the narrower width also changes the aspect ratio.
    const float half = kWidth * 0.5f;
    const ImVec2 centre = Expected(Vector3(0.5f, 0, 5), half, half);
    const ImVec2 right = Expected(Vector3(1, 0, 5), half, half);
    const auto pixels = Render();
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    const int hx = static_cast<int>(right.x - centre.x);
    EXPECT_TRUE(IsGreen(pixels, cx, cy));
    EXPECT_TRUE(IsGreen(pixels, cx + hx - 2, cy));
    EXPECT_FALSE(IsGreen(pixels, cx + hx + 2, cy));
    EXPECT_FALSE(IsGreen(pixels, cx - hx - 2, cy));
}

// The cab's needles turn as the screen ones: 90 degrees about the view axis points up to left.
TEST_F(WorldCanvasTest, NeedleTurnsAboutItsPivotAsOnTheScreen) {
    GameObject* panel = AddPanel("Dial", Vector3(0, 0, 5), Vector2(300, 300));
    // Transparent, so that the needle is the only green in the picture.
    panel->GetComponent<Image>()->color = Color{0, 0, 0, 0};
    GameObject* needle = Make("Needle", panel);
    auto* rt = needle->AddComponent<RectTransform>();
    rt->sizeDelta = Vector2(12, 120);
    // The pivot is the middle of the lower end, so the needle starts at the dial's centre and
    // swings about it. Unturned it would reach 1.2 m upwards.
    rt->pivot = Vector2(0.5f, 0);
    needle->AddComponent<Image>()->color = Color{0, 1, 0, 1};
    needle->transform().SetLocalEulerAngles(Vector3(0, 0, 90));
    Step();
    const auto pixels = Render();
    // One metre at the panel's depth, in pixels. The checks at r / 2 lie 0.5 m from the centre,
    // well within the needle's length to the left and clear of its 0.12 m width above.
    const int cx = kWidth / 2, cy = kHeight / 2, r = static_cast<int>(Expected({1, 0, 5}).x) - cx;
    EXPECT_TRUE(IsGreen(pixels, cx - r / 2, cy));
    EXPECT_FALSE(IsGreen(pixels, cx + r / 2, cy));
    EXPECT_FALSE(IsGreen(pixels, cx, cy - r / 2));
}

TEST_F(WorldCanvasTest, TextScalesWithTheProjectedPanel) {
    GameObject* panel = AddPanel("Label", Vector3(0, 0, 5), Vector2(200, 50));
    panel->GetComponent<Image>()->color = Color{0, 0, 0, 0};
    auto* text = panel->AddComponent<Text>();
    text->text = "HHHH";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color{0, 1, 0, 1};
    Step();
    const auto pixels = Render();
    // The panel is 2 m by 0.5 m. The first corner has the positive y because the upper edge has
    // the smaller row number.
    const ImVec2 lo = Expected(Vector3(-1, 0.25f, 5)), hi = Expected(Vector3(1, -0.25f, 5));
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!IsGreen(pixels, x, y)) continue;
            // Two pixels of slack for rounding and soft edges. Counting both sides catches text
            // that is too small as well as text that runs out of its panel.
            const bool in = x >= lo.x - 2 && x <= hi.x + 2 && y >= lo.y - 2 && y <= hi.y + 2;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 40) << "the glyphs are drawn at a readable size";
    EXPECT_EQ(outside, 0) << "and stay inside the projected box";
}

// World-space canvases are seen through a camera and take no screen pointer.
TEST_F(WorldCanvasTest, ScreenClicksDoNotReachWorldSpaceWidgets) {
    GameObject* panel = AddPanel("Panel", Vector3(0, 0, 5), Vector2(300, 300));
    int clicks = 0;
    panel->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Step();
    // Without this check, no clicks could simply mean that there was no button under the pointer.
    ASSERT_TRUE(IsGreen(Render(), kWidth / 2, kHeight / 2)) << "the button is drawn there";
    app::SdlInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = kWidth / 2;
    e.button.y = kHeight / 2;
    input.Handle(e, kWidth, kHeight, &frontend->events());
    // The event keeps its button and position, so press and release fall on the same point and
    // would make a full click on a screen widget.
    e.type = SDL_MOUSEBUTTONUP;
    input.Handle(e, kWidth, kHeight, &frontend->events());
    Step();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace lh::test

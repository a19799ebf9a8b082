#pragma once
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// A scene with a 1280 x 720 screen and a canvas of the same reference size (scale 1), so
// canvas units are pixels and the canvas's centre is the screen's.
class UiFixture : public SceneFixture {
  protected:
    UiFixture() {
        Screen::Reset();
        Screen::SetNativeSize(1280, 720);
        root = Make("UI");
        canvas = root->AddComponent<Canvas>();
        canvas->referenceResolution = {1280, 720};
    }
    ~UiFixture() override { Screen::Reset(); }

    // A UI element under `parent` (the canvas by default) at a fixed size around a point.
    RectTransform* Element(const char* name, Vector2 anchored, Vector2 size,
                           GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent ? parent : root);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(anchored);
        return rt;
    }
    // The screen pixel of a canvas point (origin lower left).
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(640, 360); }

    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace lh::test

#pragma once
#include <imgui.h>

#include <vector>

#include "engine/core/math.hpp"

namespace lh {
class Canvas;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Scene;
class Text;
}  // namespace lh

namespace lh::app {

class Fonts;

// Draws the scene's screen-space UI trees into an ImGui draw list: root canvases by sorting
// order, each in tree order, the same order the event system hit-tests in reverse.
class UiDrawer {
  public:
    // The GL texture of a RawImage's texture; 0 draws the image's colour only.
    struct TextureSource {
        virtual ~TextureSource() = default;
        virtual ImTextureID TextureOf(const RawImage& image) = 0;
    };

    explicit UiDrawer(const Fonts& fonts) : fonts_(fonts) {}

    // `drawableSize`: the window's pixels, which may be more than the game's Screen size.
    void Draw(Scene& scene, ImDrawList& list, const Vector2& drawableSize, TextureSource* textures,
              double realTime);
    int drawnGraphics() const { return drawn_; }

  private:
    void CollectCanvases(GameObject& object);
    void Walk(GameObject& object, const Canvas& canvas);
    void DrawGraphic(Graphic& graphic, const Canvas& canvas);
    void DrawImage(Image& image, const ImVec2 (&corners)[4], ImU32 colour);
    void DrawText(Text& text, const ImVec2 (&corners)[4], float alpha);
    void DrawCaret(GameObject& object, const ImVec2 (&corners)[4]);
    bool ToPixels(GameObject& object, ImVec2 (&out)[4]) const;

    const Fonts& fonts_;
    ImDrawList* list_ = nullptr;
    TextureSource* textures_ = nullptr;
    Vector2 screen_{0, 0};
    Vector2 pixelsPerScreen_{1, 1};
    const Canvas* canvas_ = nullptr;
    float scale_ = 1;
    double time_ = 0;
    int drawn_ = 0;
    std::vector<Canvas*> canvases_;
};

}  // namespace lh::app

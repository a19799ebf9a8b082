#pragma once
#include <imgui.h>

#include <array>
#include <span>
#include <vector>

#include "app/longhaul/render/frame_data.hpp"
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

// Draws the scene's UI trees into an ImGui draw list. World-space canvases come first, seen
// through each screen camera whose culling mask has the canvas's layer (under the overlay, over
// the 3D scene); then the screen-space canvases by sorting order, each in tree order, the same
// order the event system hit-tests in reverse.
class UiDrawer {
  public:
    // The GL texture of a RawImage's texture; 0 draws the image's colour only.
    struct TextureSource {
        virtual ~TextureSource() = default;
        virtual ImTextureID TextureOf(const RawImage& image) = 0;
    };

    explicit UiDrawer(const Fonts& fonts) : fonts_(fonts) {}

    // `drawableSize`: the window's pixels, which may be more than the game's Screen size.
    // `cameras`: the screen cameras the world-space canvases are seen through.
    void Draw(Scene& scene, ImDrawList& list, const Vector2& drawableSize, TextureSource* textures,
              double realTime, std::span<const CameraView> cameras = {});
    int drawnGraphics() const { return drawn_; }

  private:
    void CollectCanvases(GameObject& object);
    void DrawWorldCanvases(const CameraView& camera);
    void Walk(GameObject& object, const Canvas& canvas);
    void DrawGraphic(Graphic& graphic, const Canvas& canvas);
    void DrawImage(Image& image, const ImVec2 (&corners)[4], ImU32 colour);
    void DrawText(Text& text, const ImVec2 (&corners)[4], float alpha);
    void DrawCaret(GameObject& object, const ImVec2 (&corners)[4]);
    bool ToPixels(GameObject& object, ImVec2 (&out)[4]) const;
    // Canvas-space corners to window pixels for the canvas being drawn; false when a corner of
    // a world-space canvas lies behind the camera's near plane.
    bool MapCorners(const std::array<Vector3, 4>& corners, ImVec2 (&out)[4]) const;

    const Fonts& fonts_;
    ImDrawList* list_ = nullptr;
    TextureSource* textures_ = nullptr;
    Vector2 screen_{0, 0};
    Vector2 pixelsPerScreen_{1, 1};
    const Canvas* canvas_ = nullptr;
    float scale_ = 1;  // window pixels per canvas unit, for text
    // The world-space canvas being drawn: canvas space to the camera's clip space, and the
    // camera's viewport in window pixels (left, top, width, height).
    bool world_ = false;
    glm::mat4 canvasToClip_{1};
    glm::vec4 viewport_{0, 0, 1, 1};
    // The round mask the graphics being drawn lie in, in window pixels.
    struct RoundClip {
        bool on = false;
        ImVec2 centre{0, 0};
        float radius = 0;
    } roundClip_;
    double time_ = 0;
    int drawn_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> worldCanvases_;
};

}  // namespace lh::app

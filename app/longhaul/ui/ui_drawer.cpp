/*
 * Walks the scene's UI trees each frame and turns every visible graphic into ImGui draw commands.
 * Draw gathers the topmost canvases into two lists, sorts them, then draws the world-space ones
 * once per camera and the overlay ones after them. Both go through Walk, which draws an object's
 * graphics, sets up clipping and goes on to its children. The members canvas_, world_, scale_ and
 * the world matrices describe the canvas in hand, so they must be set before Walk, because
 * MapCorners and the text code read them.
 */
#include "app/longhaul/ui/ui_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "app/longhaul/ui/fonts.hpp"
#include "app/longhaul/ui/sprite_shapes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace lh::app {
namespace {

// Packs to 8 bits a channel, so colours are multiplied as floats first and converted last.
ImU32 ToImColour(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The tint of the widget whose target this graphic is: on its own object, or a parent's
// widget that names it.
Color TintFor(const Graphic& graphic) {
    const GameObject& object = graphic.gameObject();
    for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
            const Graphic* target = s->targetGraphic.Get();
            // A widget without a target tints the graphics on its own object. If its target is
            // some other graphic, the search goes on to the parent.
            if (!target || target == &graphic) return s->currentTint();
        }
    }
    // Only the direct parent is looked at, so a graphic two levels below a widget gets no tint
    // from it.
    if (const Transform* parent = object.transform().parent()) {
        for (const auto& c : parent->gameObject().components()) {
            if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
                const Graphic* target = s->targetGraphic.Get();
                if (target == &graphic) return s->currentTint();
                // A control whose own graphic is only its touch area (a clear image) shows
                // its state on the face drawn as its child.
                const Graphic* own = target ? target : parent->gameObject().GetComponent<Graphic>();
                if (own && own->drawnColor().a <= 0.001f) return s->currentTint();
            }
        }
    }
    // White leaves the colour unchanged in Multiply.
    return {1, 1, 1, 1};
}

// The upright box round four corners that may be turned. Pixels run downwards, so lo is the
// upper-left corner and hi the lower-right.
void Bounds(const ImVec2 (&c)[4], ImVec2& lo, ImVec2& hi) {
    lo = hi = c[0];
    for (const auto& p : c) {
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    }
}

// A mask whose graphic is a round sprite clips to its circle, not only to its rectangle.
bool IsRoundMask(const GameObject& object) {
    if (!object.GetComponent<Mask>()) return false;
    const auto* image = object.GetComponent<Image>();
    // Uses the same name lookup as DrawImage, so a mask is round exactly when its sprite would be
    // drawn as a circle.
    return image && ShapeForSprite(image->sprite) == SpriteShape::Circle;
}

// A texture seen through a circle: a fan over the circle whose texture coordinates come
// from where each point falls on the image's rectangle.
void AddImageInCircle(ImDrawList& list, ImTextureID texture, ImVec2 centre, float radius, ImVec2 lo,
                      ImVec2 hi, ImVec2 uvLo, ImVec2 uvHi, ImU32 colour) {
    constexpr int kSegments = 48;
    const auto uvAt = [&](ImVec2 p) {
        // A rectangle with no width or height gets 0 here instead of a division by zero.
        const float u = hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0;
        const float v = hi.y > lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0;
        // Screen y grows downwards; the image's v grows upwards.
        return ImVec2(uvLo.x + u * (uvHi.x - uvLo.x), uvHi.y - v * (uvHi.y - uvLo.y));
    };
    list.PushTextureID(texture);
    // The reserved counts must match what is written below: 48 triangles of three indices, and 48
    // rim points plus the centre. Changing one loop means changing this line.
    list.PrimReserve(kSegments * 3, kSegments + 1);
    // Read after PrimReserve, which may start a new vertex range and reset the current index.
    const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(centre, uvAt(centre), colour);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        const ImVec2 p(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius);
        list.PrimWriteVtx(p, uvAt(p), colour);
    }
    for (int i = 0; i < kSegments; ++i) {
        list.PrimWriteIdx(first);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 1 + i));
        // The modulo joins the last triangle to the first rim point: for i = 47 it gives first + 1
        // again.
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + 1 + (i + 1) % kSegments));
    }
    list.PopTextureID();
}

// Walk asks this for each object to decide whether its children are cut to its bounds.
bool ClipsChildren(const GameObject& object) {
    if (object.GetComponent<Mask>()) return true;
    // A scroll view's viewport clips even without an authored mask.
    if (const Transform* parent = object.transform().parent()) {
        if (auto* scroll = parent->gameObject().GetComponent<ScrollRect>()) {
            return scroll->viewport.Get() == object.GetComponent<RectTransform>();
        }
    }
    return false;
}

// A stable sort by sorting order that needs no buffer (std::stable_sort may allocate one every
// frame); there are only a handful of canvases.
void SortByOrder(std::vector<Canvas*>& canvases) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison keeps canvases of equal order in scene order: orders 2, 1, 2
        // become 1, 2, 2 with the first 2 still ahead of the second.
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j) {
            canvases[j] = canvases[j - 1];
        }
        canvases[j] = c;
    }
}

}  // namespace

// The canvas lists hold plain pointers into the scene and are rebuilt on every call. The draw list
// and texture source are also kept only as pointers, so they must outlive the call.
void UiDrawer::Draw(Scene& scene, ImDrawList& list, const Vector2& screenSize,
                    TextureSource* textures, double realTime, std::span<const CameraView> cameras) {
    list_ = &list;
    textures_ = textures;
    screen_ = screenSize;
    time_ = realTime;
    drawn_ = 0;
    canvases_.clear();
    worldCanvases_.clear();
    for (GameObject* root : scene.roots()) CollectCanvases(*root);
    SortByOrder(canvases_);
    SortByOrder(worldCanvases_);
    if (!worldCanvases_.empty()) {
        // World canvases are drawn before any overlay canvas because later commands in the list
        // cover earlier ones. Each camera repeats the whole set.
        for (const CameraView& camera : cameras) DrawWorldCanvases(camera);
    }
    world_ = false;
    // The UI lays out in the game's screen pixels (possibly a lower render resolution) and is
    // drawn at the window's full size.
    pixelsPerScreen_ = Vector2(screen_.x / static_cast<float>(std::max(1, Screen::width())),
                               screen_.y / static_cast<float>(std::max(1, Screen::height())));
    for (Canvas* canvas : canvases_) {
        canvas_ = canvas;
        // Text takes one scale for both directions, from the horizontal ratio.
        scale_ = canvas->scaleFactor() * pixelsPerScreen_.x;
        list.PushClipRect(ImVec2(0, 0), ImVec2(screen_.x, screen_.y));
        Walk(canvas->gameObject(), *canvas);
        list.PopClipRect();
    }
}

void UiDrawer::DrawWorldCanvases(const CameraView& camera) {
    // The viewport is normalised with its origin lower left; the draw list's is top left.
    viewport_ = glm::vec4(camera.viewport.x * screen_.x,
                          (1 - camera.viewport.y - camera.viewport.w) * screen_.y,
                          camera.viewport.z * screen_.x, camera.viewport.w * screen_.y);
    // Leaves before the clip rectangle is pushed, so pushes and pops stay paired.
    if (viewport_.z <= 0 || viewport_.w <= 0) return;
    const glm::mat4 viewProjection = camera.projection * camera.view;
    const auto mask = static_cast<uint32_t>(camera.cullingMask);
    list_->PushClipRect(ImVec2(viewport_.x, viewport_.y),
                        ImVec2(viewport_.x + viewport_.z, viewport_.y + viewport_.w), true);
    world_ = true;
    for (Canvas* canvas : worldCanvases_) {
        const int layer = canvas->gameObject().layer;
        // The layer is checked against 0..31 first because shifting a 32-bit value by more is
        // undefined.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        canvas_ = canvas;
        // Read from right to left: canvas space to world, to the camera, to clip space. It changes
        // with each canvas and each camera.
        canvasToClip_ = viewProjection * canvas->transform().localToWorldMatrix();
        Walk(canvas->gameObject(), *canvas);
    }
    world_ = false;
    list_->PopClipRect();
}

// Stops at the first enabled canvas on each branch. A disabled canvas does not stop the search, so
// an enabled one below it is still found; an inactive object hides its whole branch.
void UiDrawer::CollectCanvases(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        // Canvases below this one are drawn as part of its tree.
        if (canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
            canvases_.push_back(canvas);
        } else {
            worldCanvases_.push_back(canvas);
        }
        return;
    }
    for (Transform* child : object.transform().children()) CollectCanvases(child->gameObject());
}

bool UiDrawer::ToPixels(GameObject& object, ImVec2 (&out)[4]) const {
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return false;
    return MapCorners(rt->CanvasCorners(), out);
}

// On false, `out` may be only partly filled and must not be used.
bool UiDrawer::MapCorners(const std::array<Vector3, 4>& corners, ImVec2 (&out)[4]) const {
    if (!world_) {
        for (int i = 0; i < 4; ++i) {
            // CanvasToScreen gives game screen pixels with y upwards, so y is scaled to the window
            // and then taken from its height.
            const Vector2 p = canvas_->CanvasToScreen(Vector2(corners[i].x, corners[i].y));
            out[i] = ImVec2(p.x * pixelsPerScreen_.x, screen_.y - p.y * pixelsPerScreen_.y);
        }
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = canvasToClip_ * glm::vec4(corners[i], 1);
        // Behind the near plane the division flips the point: such a graphic is skipped.
        if (clip.z < -clip.w || clip.w <= 0) return false;
        // Maps -1..1 to 0..1 across the viewport; the 1 - y below turns it to run downwards.
        const float x = clip.x / clip.w * 0.5f + 0.5f, y = clip.y / clip.w * 0.5f + 0.5f;
        out[i] = ImVec2(viewport_.x + x * viewport_.z, viewport_.y + (1 - y) * viewport_.w);
    }
    return true;
}

void UiDrawer::Walk(GameObject& object, const Canvas& canvas) {
    if (!object.activeInHierarchy()) return;
    // An object's own graphics are drawn before its clip is pushed, so they lie under its children
    // and are not cut by its own mask.
    for (const auto& c : object.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) DrawGraphic(*g, canvas);
    }
    const bool clip = ClipsChildren(object);
    const RoundClip outer = roundClip_;
    if (clip) {
        ImVec2 corners[4];
        // Without usable corners the children are left out too. Nothing has been pushed and
        // roundClip_ is unchanged at this point, so there is nothing to undo.
        if (!ToPixels(object, corners)) return;
        ImVec2 lo, hi;
        Bounds(corners, lo, hi);
        // The last argument intersects with the clip already in force, so a nested mask can only
        // narrow it. A turned mask clips to its upright bounding box.
        list_->PushClipRect(lo, hi, true);
        if (IsRoundMask(object)) {
            // The largest circle that fits the bounds: 200 by 100 pixels gives a radius of 50. A
            // rectangular mask further down leaves this circle in force.
            roundClip_ = {true, ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2),
                          std::min(hi.x - lo.x, hi.y - lo.y) / 2};
        }
    }
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), canvas);
    if (clip) list_->PopClipRect();
    // Puts back the parent's circle so that siblings drawn next are not clipped by this one.
    roundClip_ = outer;
}

void UiDrawer::DrawGraphic(Graphic& graphic, const Canvas&) {
    // Hides only the mask's own picture; Walk still clips and draws the children.
    if (auto* mask = graphic.gameObject().GetComponent<Mask>(); mask && !mask->showMaskGraphic) {
        return;
    }
    auto* rt = graphic.gameObject().GetComponent<RectTransform>();
    ImVec2 corners[4];
    if (!rt || !MapCorners(rt->CanvasCorners(), corners)) return;
    ImVec2 lo, hi;
    Bounds(corners, lo, hi);
    // Both sides must be under half a pixel, so a long hairline, 100 by 0.2 pixels, is still
    // drawn.
    if (hi.x - lo.x < 0.5f && hi.y - lo.y < 0.5f) return;  // scaled to nothing (hidden by code)
    if (world_) {
        // Text follows the projected size: the pixels one unit of the rect's height covers.
        const float height = rt->rect().size.y;
        const ImVec2 edge(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        // If a rect 40 units high has a left edge 60 pixels long on screen, the scale is 1.5. It
        // is worked out again for each graphic, since perspective changes the size across a
        // canvas.
        scale_ = height > 0 ? std::hypot(edge.x, edge.y) / height : 0;
    }
    const Color tint = TintFor(graphic);
    const Color colour = Multiply(graphic.drawnColor(), tint);
    if (colour.a <= 0.002f) return;
    // Counts the graphics that got past the size and alpha checks, once per camera for world
    // canvases.
    ++drawn_;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        // Each run of text has its own colour, so only the combined alpha is handed on.
        DrawText(*text, corners, colour.a);
        DrawCaret(graphic.gameObject(), corners);
    } else if (auto* image = dynamic_cast<Image*>(&graphic)) {
        DrawImage(*image, corners, ToImColour(colour));
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        const ImTextureID texture = textures_ ? textures_->TextureOf(*raw) : nullptr;
        const ImU32 c = ToImColour(colour);
        if (!texture) {
            list_->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], c);
            return;
        }
        // Render targets are stored bottom row first, as the texture coordinates expect.
        const ImVec2 uv0(raw->uvMin.x, raw->uvMin.y);
        const ImVec2 uv1(raw->uvMin.x + raw->uvSize.x, raw->uvMin.y + raw->uvSize.y);
        if (roundClip_.on && !world_) {
            // An image smaller than its mask (scaling in) is a smaller circle of its own.
            const float half = std::min(hi.x - lo.x, hi.y - lo.y) / 2;
            // With a mask radius of 50, a 60 by 60 image has half = 30 and gets its own circle; a
            // 200 by 100 one has half = 50 and takes the mask's.
            const bool smaller = half < roundClip_.radius;
            const ImVec2 centre =
                smaller ? ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2) : roundClip_.centre;
            AddImageInCircle(*list_, texture, centre, smaller ? half : roundClip_.radius, lo, hi,
                             uv0, uv1, c);
            return;
        }
        // The texture coordinates follow the corner order lower-left, upper-left, upper-right,
        // lower-right, with uv0 at the lower left.
        list_->AddImageQuad(texture, corners[0], corners[1], corners[2], corners[3], uv0,
                            ImVec2(uv0.x, uv1.y), uv1, ImVec2(uv1.x, uv0.y), c);
    } else {
        list_->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], ToImColour(colour));
    }
}

void UiDrawer::DrawImage(Image& image, const ImVec2 (&corners)[4], ImU32 colour) {
    Quad quad;
    for (int i = 0; i < 4; ++i) quad.p[i] = corners[i];
    const SpriteShape shape = ShapeForSprite(image.sprite);
    if (image.type == ImageType::Filled) {
        // The enum's number is passed straight on, so its order must agree with the method numbers
        // DrawFilled tests.
        DrawFilled(*list_, shape, quad, colour, static_cast<int>(image.fillMethod),
                   image.fillOrigin, image.fillClockwise, image.fillAmount());
        return;
    }
    DrawSpriteShape(*list_, shape, quad, colour);
}

// Places the lines as one block inside the corners' upright bounds. It does no wrapping of its
// own: the huge width limit and zero wrap width keep each line whole, even if it runs past the
// rect.
void UiDrawer::DrawText(Text& text, const ImVec2 (&corners)[4], float alpha) {
    const auto& lines = text.lines();
    if (lines.empty()) return;
    ImVec2 lo, hi;
    Bounds(corners, lo, hi);
    // The size is at least one pixel, even when scale_ is 0.
    const float pixelSize = std::max(1.0f, static_cast<float>(text.fontSize) * scale_);
    ImFont* font = fonts_.Nearest(pixelSize);
    const float lineHeight = pixelSize * 1.15f * std::max(0.1f, text.lineSpacing);
    const int align = static_cast<int>(text.alignment);
    // Alignments are numbered row by row from the top left: 5 gives column 2 and row 1,
    // right-aligned in the middle.
    const int column = align % 3, row = align / 3;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // For example, two lines at 20 pixels and spacing 1 make a block of 46; centred in a rect from
    // 0 to 100 it starts at 27.
    float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - blockHeight) * 0.5f : hi.y - blockHeight;
    const bool bold =
        text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    for (const TextLine& line : lines) {
        // The whole line is measured first, because centred and right-aligned lines need the full
        // width before their first run is placed.
        float width = 0;
        for (const TextRun& run : line) {
            width += font->CalcTextSizeA(pixelSize, 1e9f, 0, run.text.data(),
                                         run.text.data() + run.text.size())
                         .x;
        }
        float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - width) * 0.5f : hi.x - width;
        for (const TextRun& run : line) {
            Color c = run.color;
            c.a *= alpha;
            const ImU32 colour = ToImColour(c);
            const char* begin = run.text.data();
            const char* end = begin + run.text.size();
            list_->AddText(font, pixelSize, ImVec2(x, y), colour, begin, end);
            // Bold is the same text drawn again 0.8 pixels to the right. The advance below ignores
            // this, so bold and plain text take the same width.
            if (bold) list_->AddText(font, pixelSize, ImVec2(x + 0.8f, y), colour, begin, end);
            x += font->CalcTextSizeA(pixelSize, 1e9f, 0, begin, end).x;
        }
        y += lineHeight;
    }
}

// Called after DrawText for each drawn text, and does nothing unless the parent is a focused input
// field that names this text. It is a separate call so that the caret also shows in an empty
// field, where DrawText returns early.
void UiDrawer::DrawCaret(GameObject& object, const ImVec2 (&corners)[4]) {
    const Transform* parent = object.transform().parent();
    if (!parent) return;
    auto* field = parent->gameObject().GetComponent<InputField>();
    if (!field || !field->isFocused()) return;
    auto* text = object.GetComponent<Text>();
    if (!text || field->textComponent.Get() != text) return;
    // Visible for the first 0.55 seconds of each second.
    if (std::fmod(time_, 1.0) > 0.55) return;  // blink
    ImVec2 lo, hi;
    Bounds(corners, lo, hi);
    // Must pick size and font just as DrawText does, or the measured width would not match the
    // drawn text.
    const float pixelSize = std::max(1.0f, static_cast<float>(text->fontSize) * scale_);
    ImFont* font = fonts_.Nearest(pixelSize);
    const std::string& s = field->text();
    const float width = font->CalcTextSizeA(pixelSize, 1e9f, 0, s.data(), s.data() + s.size()).x;
    const int column = static_cast<int>(text->alignment) % 3;
    // The caret stands at the end of the text. In a rect from 0 to 200 with 60 pixels of centred
    // text, the text spans 70 to 130 and the caret lands at 130.
    float x = column == 0 ? lo.x + width : column == 1 ? (lo.x + hi.x + width) * 0.5f : hi.x;
    const float mid = (lo.y + hi.y) * 0.5f;
    list_->AddLine(ImVec2(x + 1, mid - pixelSize * 0.55f), ImVec2(x + 1, mid + pixelSize * 0.55f),
                   ToImColour(text->color), std::max(1.0f, scale_ * 1.5f));
}

}  // namespace lh::app

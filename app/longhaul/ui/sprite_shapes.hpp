#pragma once
#include <imgui.h>

#include <string_view>

namespace lh::app {

// The game names sprites but ships no image files: each name is drawn as a simple generated
// shape chosen from words in it ("Fuel/Ring" a ring, "Arrow" a triangle, ...).
enum class SpriteShape { Quad, RoundedBox, Circle, Ring, Triangle, Wheel, Check, Cog, Truck, Lock };

SpriteShape ShapeForSprite(std::string_view sprite);

// The element's corners in ImGui pixels: lower-left, upper-left, upper-right, lower-right.
struct Quad {
    ImVec2 p[4];
    ImVec2 centre() const;
    float width() const;   // along the lower edge
    float height() const;  // along the left edge
    bool axisAligned() const;
    // Bilinear point: u along the width, v along the height (0, 0 = lower-left).
    ImVec2 At(float u, float v) const;
};

void DrawSpriteShape(ImDrawList& list, SpriteShape shape, const Quad& quad, ImU32 colour);

// A filled image: horizontal/vertical cut the quad, the radial methods draw a pie (or a ring
// arc for ring shapes) from the fill origin.
void DrawFilled(ImDrawList& list, SpriteShape shape, const Quad& quad, ImU32 colour, int method,
                int origin, bool clockwise, float amount);

}  // namespace lh::app

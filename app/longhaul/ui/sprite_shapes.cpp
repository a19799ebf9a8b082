/*
 * Turns a sprite name into one of a few simple shapes and draws it into an ImGui draw list.
 * ShapeForSprite picks the shape from words in the name, and DrawSpriteShape or DrawFilled then
 * draws it inside a Quad. Points are mostly placed through Quad::At in fractions of the quad, so
 * shapes stretch and turn with the element. The curved shapes build up the draw list's current
 * path and end with a fill or stroke, which empties it, so the path must be empty when a draw
 * starts.
 */
#include "app/longhaul/ui/sprite_shapes.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lh::app {
namespace {

// Tests for the needle at each offset, ignoring case. Only the haystack is lowered, so needles
// must be written in lower case. The cast to unsigned char matters because std::tolower is
// undefined for negative char values.
bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < needle.size() && match; ++k) {
            match = std::tolower(static_cast<unsigned char>(haystack[i + k])) == needle[k];
        }
        if (match) return true;
    }
    return false;
}

ImVec2 Lerp(const ImVec2& a, const ImVec2& b, float t) {
    return ImVec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
float Distance(const ImVec2& a, const ImVec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

constexpr float kPi = 3.14159265f;
// Steps in a whole turn. It should stay a multiple of four, as DrawFilled takes a quarter of it as
// one slice.
constexpr int kArcSegments = 48;

// A point on the ellipse inscribed in the quad at an angle (0 = right, counter-clockwise,
// in the element's own axes, y up).
ImVec2 OnEllipse(const Quad& q, float angle, float scale = 1) {
    // The scale shrinks the ellipse about the quad's middle: 1 touches the edges, 0.22 gives a
    // small hub.
    return q.At(0.5f + 0.5f * scale * std::cos(angle), 0.5f + 0.5f * scale * std::sin(angle));
}

void Ellipse(ImDrawList& list, const Quad& q, ImU32 colour, float scale) {
    // Stops one step short of the full turn, since the fill closes the outline itself.
    for (int i = 0; i < kArcSegments; ++i) {
        list.PathLineTo(OnEllipse(q, 2 * kPi * static_cast<float>(i) / kArcSegments, scale));
    }
    list.PathFillConvex(colour);
}

// Strokes an arc between two angles in radians; `to` may be less than `from`, which runs
// clockwise.
void Ring(ImDrawList& list, const Quad& q, ImU32 colour, float from, float to) {
    const float thickness = std::max(2.0f, std::min(q.width(), q.height()) * 0.12f);
    // The stroke is centred on its path, so the path moves in by half the thickness to keep the
    // outer edge on the quad. For a 100 pixel square the thickness is 12, the inset 0.88 and the
    // path radius 44, and 44 + 6 = 50.
    const float inset = 1 - thickness / std::max(1.0f, std::min(q.width(), q.height()));
    // Steps shrink with the arc, about 12 for a quarter turn, but at least two so that a tiny arc
    // still has a line to stroke.
    const int steps = std::max(2, static_cast<int>(kArcSegments * std::abs(to - from) / (2 * kPi)));
    for (int i = 0; i <= steps; ++i) {
        list.PathLineTo(OnEllipse(q, from + (to - from) * static_cast<float>(i) / steps, inset));
    }
    list.PathStroke(colour, 0, thickness);
}

}  // namespace

// The first match wins, so the order of the tests is part of the result: a name with both "ring"
// and "arrow" is a Ring. An empty name is a plain quad, while a name with no known word gets the
// rounded box.
SpriteShape ShapeForSprite(std::string_view sprite) {
    if (sprite.empty()) return SpriteShape::Quad;
    if (Contains(sprite, "wheel")) return SpriteShape::Wheel;
    if (Contains(sprite, "ring")) return SpriteShape::Ring;
    if (Contains(sprite, "circle") || Contains(sprite, "radial") || Contains(sprite, "knob") ||
        Contains(sprite, "dot") || Contains(sprite, "round")) {
        return SpriteShape::Circle;
    }
    if (Contains(sprite, "arrow") || Contains(sprite, "signal") || Contains(sprite, "play")) {
        return SpriteShape::Triangle;
    }
    if (Contains(sprite, "check") || Contains(sprite, "tick")) return SpriteShape::Check;
    if (Contains(sprite, "cog")) return SpriteShape::Cog;
    if (Contains(sprite, "truck")) return SpriteShape::Truck;
    if (Contains(sprite, "lock")) return SpriteShape::Lock;
    return SpriteShape::RoundedBox;
}

// The midpoint of one diagonal, which is the true centre as long as the quad is a parallelogram.
ImVec2 Quad::centre() const { return ImVec2((p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f); }
float Quad::width() const { return Distance(p[0], p[3]); }
float Quad::height() const { return Distance(p[0], p[1]); }
// Allows half a pixel of slant. The last two tests also refuse mirrored or upside-down quads,
// whose p[1] and p[3] would not be the upper-left and lower-right corners that AddRectFilled
// needs.
bool Quad::axisAligned() const {
    return std::abs(p[0].x - p[1].x) < 0.5f && std::abs(p[0].y - p[3].y) < 0.5f &&
           p[3].x >= p[0].x && p[1].y <= p[0].y;
}
// Goes along the lower and upper edges by u, then between those two points by v.
ImVec2 Quad::At(float u, float v) const {
    return Lerp(Lerp(p[0], p[3], u), Lerp(p[1], p[2], u), v);
}

void DrawSpriteShape(ImDrawList& list, SpriteShape shape, const Quad& q, ImU32 colour) {
    switch (shape) {
        case SpriteShape::Quad:
            list.AddQuadFilled(q.p[0], q.p[1], q.p[2], q.p[3], colour);
            break;
        case SpriteShape::RoundedBox:
            if (q.axisAligned()) {
                // The radius is 18% of the shorter side, capped at 14: a 40 pixel side gives 7.2,
                // a 100 pixel side gives 14 instead of 18. AddRectFilled cannot turn, so a slanted
                // quad loses its round corners.
                const float radius = std::min(q.width(), q.height()) * 0.18f;
                list.AddRectFilled(q.p[1], q.p[3], colour, std::min(radius, 14.0f));
            } else {
                list.AddQuadFilled(q.p[0], q.p[1], q.p[2], q.p[3], colour);
            }
            break;
        case SpriteShape::Circle:
            Ellipse(list, q, colour, 1);
            break;
        case SpriteShape::Ring:
            Ring(list, q, colour, 0, 2 * kPi);
            break;
        case SpriteShape::Triangle:
            list.AddTriangleFilled(q.At(0.5f, 1), q.At(0, 0), q.At(1, 0), colour);
            break;
        case SpriteShape::Wheel: {
            // A rim, one bar across, one spoke down from the middle (v falls towards the lower
            // edge) and a filled hub.
            Ring(list, q, colour, 0, 2 * kPi);
            const float spoke = std::max(2.0f, std::min(q.width(), q.height()) * 0.08f);
            list.AddLine(q.At(0.08f, 0.5f), q.At(0.92f, 0.5f), colour, spoke);
            list.AddLine(q.At(0.5f, 0.5f), q.At(0.5f, 0.08f), colour, spoke);
            Ellipse(list, q, colour, 0.22f);
            break;
        }
        case SpriteShape::Cog: {
            // Eight teeth round a ring.
            const float w = std::max(2.0f, std::min(q.width(), q.height()) * 0.16f);
            for (int i = 0; i < 8; ++i) {
                const float a = kPi / 4 * static_cast<float>(i);
                const float c = std::cos(a) * 0.5f, sn = std::sin(a) * 0.5f;
                list.AddLine(q.At(0.5f + c * 0.55f, 0.5f + sn * 0.55f),
                             q.At(0.5f + c * 0.98f, 0.5f + sn * 0.98f), colour, w);
            }
            // The ring is drawn at 72% size so that the teeth stand out from it. In a 100 pixel
            // square the ring reaches 36 pixels from the centre and the teeth run from 27.5 to 49,
            // overlapping the ring's band.
            Quad inner = q;
            for (int i = 0; i < 4; ++i) {
                const ImVec2 m = q.centre();
                inner.p[i] = ImVec2(m.x + (q.p[i].x - m.x) * 0.72f, m.y + (q.p[i].y - m.y) * 0.72f);
            }
            Ring(list, inner, colour, 0, 2 * kPi);
            break;
        }
        case SpriteShape::Truck: {
            // A cab in front of a box, on two wheels, seen from the side.
            list.AddQuadFilled(q.At(0, 0.3f), q.At(0, 0.9f), q.At(0.62f, 0.9f), q.At(0.62f, 0.3f),
                               colour);
            list.AddQuadFilled(q.At(0.68f, 0.3f), q.At(0.68f, 0.7f), q.At(0.86f, 0.7f),
                               q.At(1, 0.5f), colour);
            list.AddQuadFilled(q.At(0.86f, 0.3f), q.At(0.86f, 0.5f), q.At(1, 0.5f), q.At(1, 0.3f),
                               colour);
            const float r = std::min(q.width(), q.height()) * 0.12f;
            list.AddCircleFilled(q.At(0.2f, 0.15f), r, colour, 12);
            list.AddCircleFilled(q.At(0.8f, 0.15f), r, colour, 12);
            break;
        }
        case SpriteShape::Lock: {
            // A shackle over a body.
            const float w = std::max(2.0f, std::min(q.width(), q.height()) * 0.12f);
            list.AddQuadFilled(q.At(0.15f, 0), q.At(0.15f, 0.55f), q.At(0.85f, 0.55f),
                               q.At(0.85f, 0), colour);
            // ImGui measures these angles with y down, so pi to 2 pi is the upper half of the
            // circle, standing on the body's top edge.
            list.PathArcTo(q.At(0.5f, 0.55f), std::min(q.width(), q.height()) * 0.24f, kPi, 2 * kPi,
                           12);
            list.PathStroke(colour, 0, w);
            break;
        }
        case SpriteShape::Check: {
            const float w = std::max(2.0f, std::min(q.width(), q.height()) * 0.14f);
            list.AddLine(q.At(0.15f, 0.5f), q.At(0.4f, 0.2f), colour, w);
            list.AddLine(q.At(0.4f, 0.2f), q.At(0.88f, 0.82f), colour, w);
            break;
        }
    }
}

// Methods 0 and 1 fill along the width or height, 2 is a quarter turn, 3 a half turn and other
// values a full one. The amount is clamped to 0..1, and nothing is drawn at zero.
void DrawFilled(ImDrawList& list, SpriteShape shape, const Quad& q, ImU32 colour, int method,
                int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (method == 0 || method == 1) {  // horizontal, vertical
        Quad part = q;
        const bool horizontal = method == 0;
        const bool fromEnd = origin == 1;  // right or top
        // The filled span runs from a to b: an amount of 0.25 from the right or top gives 0.75 to
        // 1, otherwise 0 to 0.25.
        const float a = fromEnd ? 1 - amount : 0, b = fromEnd ? 1 : amount;
        if (horizontal) {
            part.p[0] = q.At(a, 0), part.p[1] = q.At(a, 1), part.p[2] = q.At(b, 1),
            part.p[3] = q.At(b, 0);
        } else {
            part.p[0] = q.At(0, a), part.p[1] = q.At(0, b), part.p[2] = q.At(1, b),
            part.p[3] = q.At(1, a);
        }
        // A rounded box becomes a plain quad so that the cut edge stays straight; other shapes are
        // fitted whole into the cut quad.
        DrawSpriteShape(list, shape == SpriteShape::RoundedBox ? SpriteShape::Quad : shape, part,
                        colour);
        return;
    }
    // Radial: 90, 180 or 360 degrees of sweep starting from the origin side.
    const float sweep = (method == 2 ? 0.5f : method == 3 ? 1.0f : 2.0f) * kPi;
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // Clamping keeps an unexpected origin inside the table.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    // Angles grow counter-clockwise, so clockwise subtracts. A full-turn fill at 0.25 from the top
    // goes from pi/2 to 0, the upper-right quarter.
    const float end = start + dir * sweep * amount;
    if (shape == SpriteShape::Ring) {
        Ring(list, q, colour, start, end);
        return;
    }
    const bool round = shape == SpriteShape::Circle || shape == SpriteShape::Wheel;
    const int steps = std::max(2, static_cast<int>(kArcSegments * sweep * amount / (2 * kPi)));
    const ImVec2 centre = q.At(0.5f, 0.5f);
    const auto edge = [&](float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        if (!round) {  // square shapes take the arc out to the box's edge
            // Dividing by the larger part pushes the point out to the square: at 45 degrees both
            // parts become 1, the corner. Sine and cosine are never both zero, so m is not zero.
            const float m = std::max(std::abs(c), std::abs(s));
            c /= m, s /= m;
        }
        return q.At(0.5f + 0.5f * c, 0.5f + 0.5f * s);
    };
    // Filled in convex slices of at most a quarter turn, so no seams show inside the pie.
    constexpr int kSliceSteps = kArcSegments / 4;
    // Neighbouring slices share the point at `last`, which leaves no gap. A whole turn of 48 steps
    // gives four slices of 12.
    for (int first = 0; first < steps; first += kSliceSteps) {
        const int last = std::min(steps, first + kSliceSteps);
        list.PathLineTo(centre);
        for (int i = first; i <= last; ++i) {
            list.PathLineTo(edge(start + (end - start) * static_cast<float>(i) / steps));
        }
        list.PathFillConvex(colour);
    }
}

}  // namespace lh::app

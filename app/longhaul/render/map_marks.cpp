/*
 * Turns the route pieces noted during the walk over the scene into flat ribbon meshes and adds
 * them to the frame, with an arrow over the truck. Ribbons are kept per spline and remade by Build
 * when the spline's length differs from the stored one. AddTo stamps those it uses and drops the
 * rest. The draw items hold spans into the ribbons, so a ribbon must not be rebuilt or dropped
 * before the frame is drawn.
 */
#include "app/longhaul/render/map_marks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.hpp"
#include "platform/spline/spline.hpp"

namespace lh::app {
namespace {

constexpr float kRouteHalfWidth = 4.5f;  // metres: wider than a lane, so it reads from high up
constexpr float kRouteLift = 0.4f;       // above the road
constexpr float kSampleStep = 8;         // metres between ribbon samples
constexpr float kArrowLift = 6;          // above the truck's roof

// A flat arrow pointing forward (+z), 16 m long: it stays readable from the view's height.
constexpr std::array<glm::vec3, 4> kArrow{{{0, 0, 9}, {-5, 0, -7}, {0, 0, -3}, {5, 0, -7}}};
constexpr std::array<uint32_t, 6> kArrowIndices{{0, 2, 1, 0, 3, 2}};

}  // namespace

// Lays a pair of vertices across the route at even steps and joins neighbouring pairs with two
// triangles. A 20 m piece gets ceil(2.5) + 1 = 4 samples, so 8 vertices and 18 indices. The raised
// version makes the GL copy upload again.
void MapMarks::Build(const Spline& spline, Ribbon& ribbon) {
    ribbon.length = spline.length();
    ++ribbon.version;
    ribbon.positions.clear();
    ribbon.indices.clear();
    // At least two samples, so the division by samples - 1 below holds even for a spline of no
    // length.
    const int samples = std::max(2, static_cast<int>(std::ceil(ribbon.length / kSampleStep)) + 1);
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples - 1);
        const glm::vec3 p = spline.GetWorldPosition(t) + glm::vec3(0, kRouteLift, 0);
        glm::vec3 along = spline.GetWorldTangent(t);
        along.y = 0;
        const float n = glm::length(along);
        // The level vector at right angles to the tangent. Where the route runs straight up, both
        // edges meet in one point instead of dividing by zero.
        const glm::vec3 side =
            n > 1e-4f ? glm::vec3(along.z, 0, -along.x) / n * kRouteHalfWidth : glm::vec3(0);
        ribbon.positions.push_back(p - side);
        ribbon.positions.push_back(p + side);
        if (i == 0) continue;
        // The first vertex of the previous pair: at i = 1 the triangles are 0, 2, 1 and 1, 2, 3,
        // both facing up.
        const auto a = static_cast<uint32_t>(2 * i - 2);
        for (uint32_t k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) ribbon.indices.push_back(k);
    }
}

void MapMarks::AddTo(FrameData& out, const Transform* truck) {
    ++frame_;
    for (const Spline* spline : routes_) {
        Ribbon& ribbon = ribbons_[spline];
        if (ribbon.length != spline->length()) Build(*spline, ribbon);
        ribbon.seenFrame = frame_;
        DrawItem& item = out.items.emplace_back();
        // The map's nodes stay put when it grows, so the ribbon's address can serve as its id
        // while it lives.
        item.mesh.id = reinterpret_cast<uintptr_t>(&ribbon);
        item.mesh.version = ribbon.version;
        item.mesh.positions = ribbon.positions;
        item.mesh.indices = ribbon.indices;
        item.castShadows = item.receiveShadows = false;
        item.mapMark = MapMark::Route;
    }
    routes_.clear();
    std::erase_if(ribbons_, [this](const auto& entry) { return entry.second.seenFrame != frame_; });
    if (!truck) return;
    DrawItem& arrow = out.items.emplace_back();
    arrow.mesh.id = reinterpret_cast<uintptr_t>(kArrow.data());
    arrow.mesh.version = 1;
    arrow.mesh.positions = kArrow;
    arrow.mesh.indices = kArrowIndices;
    // Yaw alone: the arrow stays level when the truck pitches or rolls.
    const float yaw = glm::radians(truck->eulerAngles().y);
    arrow.model =
        glm::rotate(glm::translate(glm::mat4(1), truck->position() + glm::vec3(0, kArrowLift, 0)),
                    yaw, glm::vec3(0, 1, 0));
    arrow.castShadows = arrow.receiveShadows = false;
    arrow.mapMark = MapMark::Arrow;
}

}  // namespace lh::app

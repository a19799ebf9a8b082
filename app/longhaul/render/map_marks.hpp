#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "app/longhaul/render/frame_data.hpp"

namespace lh {
class Spline;
class Transform;
}  // namespace lh

namespace lh::app {

// The marks a navigation map draws over the scene: a ribbon along each piece of the route
// and an arrow at the truck, turned with it. Ribbons are made once per route piece and kept
// while the piece is drawn.
class MapMarks {
  public:
    // A piece of the shown route, met on the walk over the scene.
    void NoteRoute(const Spline& spline) { routes_.push_back(&spline); }
    // Adds the noted route and the arrow at `truck` (if any) to the frame, and forgets the
    // ribbons of pieces no longer shown.
    void AddTo(FrameData& out, const Transform* truck);
    void Clear() { routes_.clear(); }

  private:
    struct Ribbon {
        float length = -1;
        uint64_t version = 0;
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> indices;
        uint64_t seenFrame = 0;
    };
    void Build(const Spline& spline, Ribbon& ribbon);

    std::vector<const Spline*> routes_;
    std::unordered_map<const Spline*, Ribbon> ribbons_;
    uint64_t frame_ = 0;
};

}  // namespace lh::app

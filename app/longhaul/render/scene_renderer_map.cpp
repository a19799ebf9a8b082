// The navigation view's replacement shader: the scene as a clean map seen from above, with
// flat colours by what a surface is (roads bright on a dark ground), the route highlighted on
// the roads and the truck as an arrow on top. No light, shadow or fog.
#include <glm/gtc/type_ptr.hpp>

#include "app/longhaul/render/culling.hpp"
#include "app/longhaul/render/lit_variant.hpp"
#include "app/longhaul/render/scene_renderer.hpp"
#include "engine/core/layers.hpp"

namespace lh::app {
namespace {

constexpr glm::vec4 kGround{0.07f, 0.09f, 0.11f, 1};
constexpr glm::vec4 kRoad{0.80f, 0.83f, 0.86f, 1};
constexpr glm::vec4 kWater{0.10f, 0.20f, 0.34f, 1};
constexpr glm::vec4 kBuilding{0.20f, 0.22f, 0.26f, 1};
constexpr glm::vec4 kStructure{0.14f, 0.16f, 0.19f, 1};
constexpr glm::vec4 kVehicle{0.55f, 0.58f, 0.62f, 1};
constexpr glm::vec4 kRoute{0.15f, 0.65f, 1.00f, 1};
constexpr glm::vec4 kArrow{0.40f, 1.00f, 0.16f, 1};  // the green of the dashboard

// Drawn in this order, each over the one before: ground, then roads, route and arrow.
int Rank(const DrawItem& item) {
    if (item.mapMark == MapMark::Arrow) return 4;
    if (item.mapMark == MapMark::Route) return 3;
    if (item.layer == Layers::kRoad) return 1;
    if (item.layer == Layers::kVehicle) return 2;
    return 0;
}

glm::vec4 MapColour(const DrawItem& item) {
    switch (item.mapMark) {
        case MapMark::Route:
            return kRoute;
        case MapMark::Arrow:
            return kArrow;
        case MapMark::None:
            break;
    }
    switch (item.layer) {
        case Layers::kRoad:
            return kRoad;
        case Layers::kWater:
            return kWater;
        case Layers::kBuildings:
            return kBuilding;
        case Layers::kWorld:
            return kStructure;
        case Layers::kVehicle:
            return kVehicle;
        default:
            return kGround;
    }
}

bool SeenOnMap(int cullingMask, const DrawItem& item) {
    return item.mapMark != MapMark::None || Visible(cullingMask, item.layer);
}

}  // namespace

void SceneRenderer::DrawMap(const FrameData& frame, const CameraView& camera, int x, int y, int w,
                            int h) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(kGround.x, kGround.y, kGround.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Flat from above: the order of drawing, not depth, says what lies on top.
    glDisable(GL_DEPTH_TEST);

    const glm::mat4 viewProj = camera.projection * camera.view;
    const Frustum frustum(viewProj);
    drawn_.clear();
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!SeenOnMap(camera.cullingMask, item) || item.material.transparent) continue;
        const GpuMesh* mesh = meshes_.Get(item.mesh, frameNumber_);
        if (!mesh) continue;
        glm::vec3 c;
        float r;
        WorldSphere(*mesh, item.model, c, r);
        if (!frustum.Sees(c, r)) continue;
        drawn_.push_back({i, mesh, 0, static_cast<float>(Rank(item))});
    }
    std::stable_sort(drawn_.begin(), drawn_.end(),
                     [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });

    LitProgram* unlit = ProgramFor(LitKey(ShaderKind::Unlit, 0));
    if (!unlit) return;
    LitProgram& p = *unlit;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.toneMap, 0);  // the map's flat colours as they are
    glUniform3f(p.emission, 0, 0, 0);
    for (const Drawn& drawn : drawn_) {
        const DrawItem& item = frame.items[drawn.index];
        const glm::vec4 colour = MapColour(item);
        glUniform4fv(p.colour, 1, glm::value_ptr(colour));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(drawn.mesh->vao);
        glDrawElements(GL_TRIANGLES, drawn.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace lh::app

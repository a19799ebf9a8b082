/*
 * Manages a renderer's material slots with a copy on first access, and computes the world box of
 * its mesh. materials_ and owned_ run in parallel: the setters clear flags, and MakeOwn sets one
 * when it replaces a slot by a copy. The shared getters return the slots as they stand, so after
 * such a copy they return the copy.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"

namespace lh {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material* MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front().get();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterialPtr() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    owned_.resize(materials_.size(), false);
    // Clearing the flag makes the next material() call copy the new material rather than hand out
    // the shared one.
    owned_.front() = false;
}

void MeshRenderer::MakeOwn(size_t slot) {
    owned_.resize(materials_.size(), false);
    // A null slot stays null and unowned, so a material put there later can still be copied.
    if (slot >= materials_.size() || owned_[slot] || !materials_[slot]) return;
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->name = materials_[slot]->name + " (Instance)";
    materials_[slot] = std::move(copy);
    owned_[slot] = true;
}

Material* MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    MakeOwn(0);
    return materials_.front().get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) MakeOwn(i);
    return materials_;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return {t.position(), Vector3(0)};
    const Bounds local = filter->mesh->bounds();
    // Rotation can push any corner outermost, so all eight are transformed. A unit cube turned 45
    // degrees about Y grows from 0.5 to about 0.707 in its x and z extents.
    const glm::mat4 m = t.localToWorldMatrix();
    Vector3 lo(0), hi(0);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs of x, y and z: i = 5 gives (+, -, +).
        const Vector3 corner =
            local.center + local.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vector3 w(m * glm::vec4(corner, 1));
        lo = i == 0 ? w : glm::min(lo, w);
        hi = i == 0 ? w : glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace lh

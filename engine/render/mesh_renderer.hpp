#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace lh {

class ComponentRegistry;

// The mesh an object draws.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

enum class ShadowCasting { Off, On };

// Draws the MeshFilter's mesh with one material per sub-mesh slot.
//
// sharedMaterials are the materials as authored, possibly shared with other renderers; a
// change to them shows everywhere they are used. material() gives this renderer its own copy
// of the first material the first time it is asked (and after the slot was replaced), so
// changes through it stay on this renderer.
class MeshRenderer : public Component {
  public:
    bool receiveShadows = true;
    ShadowCasting shadowCasting = ShadowCasting::On;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot (null when there is none).
    Material* sharedMaterial() const;
    std::shared_ptr<Material> sharedMaterialPtr() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first material (made on first access); null when the
    // renderer has no material.
    Material* material();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    bool hasOwnMaterial() const { return !owned_.empty() && owned_[0]; }

    // The world-space box around the drawn mesh (empty at the position without a mesh).
    Bounds bounds() const;
    // Set by the front-end after each draw: whether any camera drew it last frame.
    bool isVisible = false;

  private:
    friend void RegisterRenderTypes(ComponentRegistry& registry);
    void MakeOwn(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    // Which slots hold a copy made for this renderer.
    std::vector<bool> owned_;
};

}  // namespace lh

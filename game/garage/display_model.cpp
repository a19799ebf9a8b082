/*
 * Builds a draw-only copy of a vehicle model and measures the box around what is drawn below an
 * object. BuildDisplayModel clones two named parts under a new root, strips each clone, drops a
 * few named children and sets the layer last, so that it reaches the whole finished tree. Objects
 * marked for destruction can still turn up in that tree, which is why DrawnBounds skips them.
 */
#include "game/garage/display_model.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace lh {
namespace {

// Everything that simulates or sounds; what is left only draws.
void StripBehaviour(GameObject& go) {
    // The walk goes on over the same list after a Destroy, so it counts on Destroy not taking the
    // component out at once.
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        if (dynamic_cast<Rigidbody*>(c) || dynamic_cast<ConfigurableJoint*>(c) ||
            dynamic_cast<Collider*>(c) || dynamic_cast<AudioSource*>(c)) {
            Destroy(c);
        } else if (!dynamic_cast<MeshRenderer*>(c) && !dynamic_cast<MeshFilter*>(c)) {
            // Anything of the vehicle package's (chassis behaviour, wheels): keep it asleep.
            c->SetEnabled(false);
        }
    }
    go.tag = "Untagged";
    for (Transform* child : go.transform().children()) StripBehaviour(child->gameObject());
}

void DestroyChild(GameObject& root, std::string_view path) {
    if (Transform* t = root.transform().Find(path)) Destroy(&t->gameObject());
}

}  // namespace

void SetLayerRecursively(GameObject& root, int layer) {
    root.layer = layer;
    for (Transform* child : root.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}

GameObject* BuildDisplayModel(const GameObject& model, Transform* parent, const std::string& name,
                              int layer, bool keepLights) {
    Transform* chassis = model.transform().Find("Chassis");
    // Tested before the root is created, so a refusal leaves no empty object in the scene. Missing
    // "Wheel Models" only skip that part.
    if (!chassis || !parent) return nullptr;
    GameObject* root = parent->gameObject().scene().CreateGameObject(name, parent);
    for (const char* part : {"Chassis", "Wheel Models"}) {
        Transform* original = model.transform().Find(part);
        if (!original) continue;
        GameObject* copy = Instantiate(original->gameObject(), &root->transform());
        if (!copy) continue;
        // The paths the accessories and paint use ("Chassis/Head/Upgrade/Top") hold on the copy.
        copy->name = part;
        // Both parts keep their pose relative to their parent, so the wheels sit under the chassis
        // as they do in the model.
        copy->transform().SetLocalPosition(original->localPosition());
        copy->transform().SetLocalRotation(original->localRotation());
        StripBehaviour(*copy);
    }
    DestroyChild(*root, "Chassis/Head/Interior");
    DestroyChild(*root, "Chassis/Shadow");
    if (!keepLights) DestroyChild(*root, "Chassis/Lights");
    SetLayerRecursively(*root, layer);
    root->tag = "Untagged";
    return root;
}

void DrawnBounds(const GameObject& root, Vector3& centre, Vector3& extents) {
    // The box starts inside out, so the first corner sets both ends; with no mesh it stays so, and
    // the test after the loop catches that.
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        GameObject& go = renderer->gameObject();
        if (go.destroyRequested()) continue;
        const auto* filter = go.GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        const Bounds& b = filter->mesh->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` pick the signs: 5 gives +x, -y, +z. All eight are needed
            // because a rotated object can have any of them outermost.
            const Vector3 local = b.center + Vector3(corner & 1 ? b.extents.x : -b.extents.x,
                                                     corner & 2 ? b.extents.y : -b.extents.y,
                                                     corner & 4 ? b.extents.z : -b.extents.z);
            const Vector3 world = go.transform().TransformPoint(local);
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
    }
    if (lo.x > hi.x) {
        centre = extents = Vector3(0, 0, 0);
        return;
    }
    centre = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

}  // namespace lh

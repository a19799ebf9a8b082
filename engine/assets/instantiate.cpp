/*
 * Copies a live object tree in two passes. The first walks the original depth first, creates
 * objects and components, and records which copy stands for which original. The second copies the
 * registered fields, using that record to decide where each reference should point. Both passes
 * run inside one lifecycle batch, so Awake sees finished fields. The Instantiate overloads only
 * choose the scene, the registry and an optional pose, then hand over to CloneTree.
 */
#include "engine/assets/instantiate.hpp"

#include <typeinfo>
#include <unordered_map>

#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace lh {

namespace {
struct CopyPair {
    const Component* from;
    Component* to;
    const ComponentTypeInfo* type;
};

// Filled by CopyStructure and read by the field copies in CloneTree. An object or component
// without an entry maps to itself, which is how references leading out of the tree keep their
// target.
class TreeCopy final : public CopyContext {
  public:
    GameObject* Map(GameObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Adds a pair for each component it copies but leaves the fields alone, since a field may refer to
// a sibling or child that has no copy yet.
GameObject* CopyStructure(const GameObject& from, Scene& scene, Transform* parent,
                          const ComponentRegistry& registry, TreeCopy& map,
                          std::vector<CopyPair>& pairs) {
    GameObject* go = scene.CreateGameObject(from.name, parent);
    go->tag = from.tag;
    go->layer = from.layer;
    const Transform& t = from.transform();
    go->transform().SetLocalPosition(t.localPosition());
    go->transform().SetLocalRotation(t.localRotation());
    go->transform().SetLocalScale(t.localScale());
    if (!from.activeSelf()) go->SetActive(false);
    map.objects.emplace(&from, go);
    for (const auto& c : from.components()) {
        if (!c->IsAlive()) continue;
        const ComponentTypeInfo* type = registry.TypeOf(*c);
        // With no entry in the map, a reference to this component from elsewhere in the tree still
        // points at the original after copying.
        if (!type) {
            const Component& unknown = *c;
            Log::Error("Instantiate: " + from.name + ": a component of unregistered type " +
                       typeid(unknown).name() + " is not copied");
            continue;
        }
        Component* copy = type->AddTo(*go);
        if (!c->enabled()) copy->SetEnabled(false);
        map.components.emplace(c.get(), copy);
        pairs.push_back({c.get(), copy, type});
    }
    for (const Transform* child : t.children()) {
        if (!child->gameObject().IsAlive()) continue;
        CopyStructure(child->gameObject(), scene, &go->transform(), registry, map, pairs);
    }
    return go;
}
}  // namespace

GameObject* CloneTree(const GameObject& original, Scene& scene, Transform* parent,
                      const ComponentRegistry& registry, const Pose* worldPose) {
    TreeCopy map;
    std::vector<CopyPair> pairs;
    GameObject* root = nullptr;
    {
        // Its scope closes before the return, so the copy has left the batch when the caller gets
        // the root.
        Scene::LifecycleBatch batch(scene);
        root = CopyStructure(original, scene, parent, registry, map, pairs);
        // Only the root is renamed: cloning "Truck" gives "Truck(Clone)", and cloning that gives
        // "Truck(Clone)(Clone)".
        root->name += "(Clone)";
        // Replaces the position and rotation copied from the original; the copied local scale is
        // not set again.
        if (worldPose)
            root->transform().SetPositionAndRotation(worldPose->position, worldPose->rotation);
        // Every copy exists now, so references within the tree can move to their copies.
        for (const auto& p : pairs) p.type->Copy(*p.from, *p.to, map);
    }
    return root;
}

namespace {
// A parent decides the scene even when another one is active. Null comes back only without a
// parent and without an active scene.
Scene* TargetScene(Transform* parent) {
    if (parent) return &parent->gameObject().scene();
    Scene* active = Scene::Active();
    if (!active) Log::Error("Instantiate: there is no active scene");
    return active;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = TargetScene(parent);
    if (!scene) return nullptr;
    return CloneTree(original, *scene, parent, Resources::registry());
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    Scene* scene = TargetScene(parent);
    if (!scene) return nullptr;
    const Pose pose{position, rotation};
    return CloneTree(original, *scene, parent, Resources::registry(), &pose);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is empty (not loaded)");
        return nullptr;
    }
    return Instantiate(prefab->root(), parent);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is empty (not loaded)");
        return nullptr;
    }
    return Instantiate(prefab->root(), position, rotation, parent);
}

}  // namespace lh

/*
 * Keeps a game object's component list and active state, and passes lookups and destroy calls on
 * to a scene. A change of activity runs down the tree from the object concerned: each object
 * combines its own flag with its parent's result, stores it and refreshes its components before
 * its children are visited. Destroy only hands a request to the scene that owns the target.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/scene.hpp"

namespace lh {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // The back pointer and the list entry must be in place first, because outside a batch the
    // scene refreshes the component's state during this call.
    scene_->OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_.parent();
    RefreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    if (destroying_) return;
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this result, so when it is unchanged the
    // subtree needs no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a handler may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshState();
    const auto& children = transform_.children();
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->gameObject().RefreshActive(now);
    }
}

bool GameObject::destroyRequested() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().destroyRequested_) return true;
    }
    return false;
}

GameObject* GameObject::Find(std::string_view path) {
    Scene* s = Scene::Active();
    return s ? s->Find(path) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    Scene* s = Scene::Active();
    return s ? s->FindWithTag(t) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    Scene* s = Scene::Active();
    return s ? s->FindGameObjectsWithTag(t) : std::vector<GameObject*>{};
}

void Destroy(GameObject* object) {
    if (object) object->scene().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (component) component->scene().RequestDestroy(component);
}

}  // namespace lh

/*
 * Turns live object trees into JSON by recursion: Write emits one object's own settings, then its
 * components, then its children, and leaves out flags that hold their default value. One
 * TreePaths, built from the roots, is passed down the whole way so that a component's registered
 * writer can ask for another object's path. WriteObject treats its single object as the whole
 * tree, so only that object and those below it have a path.
 */
#include "engine/assets/scene_writer.hpp"

#include <algorithm>

namespace lh {

namespace {
class TreePaths final : public WriteContext {
  public:
    explicit TreePaths(std::vector<const GameObject*> roots) : roots_(std::move(roots)) {}

    // Climbs the parents, collecting names until it meets a root, then joins them in reverse: Lamp
    // under Cab under the root Truck gives "Truck/Cab/Lamp". A null object, or a climb that passes
    // the top without meeting a root, gives "".
    std::string PathOf(const GameObject* object) const override {
        std::vector<const std::string*> names;
        for (const GameObject* go = object; go;) {
            names.push_back(&go->name);
            if (std::find(roots_.begin(), roots_.end(), go) != roots_.end()) {
                std::string path;
                for (auto it = names.rbegin(); it != names.rend(); ++it) {
                    if (!path.empty()) path += '/';
                    path += **it;
                }
                return path;
            }
            const Transform* parent = go->transform().parent();
            go = parent ? &parent->gameObject() : nullptr;
        }
        return "";
    }

  private:
    std::vector<const GameObject*> roots_;
};

Json Write(const GameObject& go, const ComponentRegistry& registry, const TreePaths& paths) {
    Json out = Json::object();
    out["name"] = go.name;
    if (go.tag != "Untagged") out["tag"] = go.tag;
    if (go.layer != 0) out["layer"] = go.layer;
    if (!go.activeSelf()) out["active"] = false;
    if (go.dontDestroyOnLoad) out["dontDestroyOnLoad"] = true;
    const Transform& t = go.transform();
    // Local values, so a child stays relative to the parent it is nested in.
    out["transform"] = {{"position", WriteValue(t.localPosition())},
                        {"rotation", WriteValue(t.localRotation())},
                        {"scale", WriteValue(t.localScale())}};
    Json components = Json::array();
    for (const auto& c : go.components()) {
        const ComponentTypeInfo* type = registry.TypeOf(*c);
        if (!type || !c->IsAlive()) continue;
        Json fields = type->Write(*c, paths);
        // Set after the type's own writer has made the fields, because that call creates the
        // object this goes into.
        if (!c->enabled()) fields["enabled"] = false;
        components.push_back(std::move(fields));
    }
    if (!components.empty()) out["components"] = std::move(components);
    if (t.childCount() > 0) {
        Json children = Json::array();
        for (const Transform* child : t.children()) {
            children.push_back(Write(child->gameObject(), registry, paths));
        }
        out["children"] = std::move(children);
    }
    return out;
}
}  // namespace

Json WriteObject(const GameObject& root, const ComponentRegistry& registry) {
    return Write(root, registry, TreePaths({&root}));
}

Json WriteScene(const std::vector<GameObject*>& roots, const ComponentRegistry& registry) {
    const TreePaths paths(std::vector<const GameObject*>(roots.begin(), roots.end()));
    Json objects = Json::array();
    for (const GameObject* root : roots) objects.push_back(Write(*root, registry, paths));
    return {{"objects", std::move(objects)}};
}

}  // namespace lh

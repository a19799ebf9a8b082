#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/registry.hpp"
#include "engine/core/scene.hpp"

namespace lh {

// Turns the parsed text of a scene or prefab file into objects, one object per Step so that a
// background load can spread the work over frames. Awake and OnEnable wait (a lifecycle batch)
// until Finish, by which time every reference of the file is resolved.
//
// A file is either {"objects": [root, ...]} or a single root object; `file` names it in error
// lines ("scenes/Main.json").
class SceneBuilder {
  public:
    // Deeper trees are cut with an error line: the engine walks trees recursively.
    static constexpr size_t kMaxDepth = 200;

    SceneBuilder(const Json& document, Scene& scene, Transform* parent,
                 const ComponentRegistry& registry, std::string file);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds the next object; false when every object is built (references are resolved then).
    bool Step();
    // Steps to the end. Does not close the batch.
    void BuildAll();
    bool built() const { return built_; }
    size_t builtCount() const { return builtCount_; }
    size_t totalCount() const { return totalCount_; }
    // Share of the objects built so far, 0..1.
    float progress() const;

    // Builds what is left and lets Awake / OnEnable run. Returns the file's roots.
    const std::vector<GameObject*>& Finish();
    // Gives up on a partly built file: its objects are switched off so that nothing of them
    // wakes; destroy them (or their scene) afterwards.
    void Abandon();
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    class Context;
    struct Pending {
        const Json* object;
        Transform* parent;
        std::string parentPath;
        size_t depth;
    };

    void BuildObject(const Pending& item);
    void ReadTransform(GameObject& go, const Json& j);
    void ReadComponent(GameObject& go, const Json& j, size_t index);
    void ResolveReferences();

    Scene& scene_;
    const ComponentRegistry& registry_;
    std::unique_ptr<Context> ctx_;
    std::optional<Scene::LifecycleBatch> batch_;
    std::vector<Pending> stack_;  // depth first: children are pushed in reverse
    std::vector<GameObject*> roots_;
    Transform* parent_;
    size_t builtCount_ = 0;
    size_t totalCount_ = 0;
    bool built_ = false;
};

// A parsed file, or the error line saying why there is none.
struct SceneDocument {
    std::optional<Json> doc;
    std::string error;
};

// Reads and parses without logging, so that a worker thread can do it.
SceneDocument ParseSceneDocument(std::string_view text, std::string_view file);
SceneDocument ReadSceneDocument(const std::string& path, std::string_view file);

// The same, with the error line logged.
std::optional<Json> ParseSceneText(std::string_view text, std::string_view file);
std::optional<Json> ReadSceneFile(const std::string& path, std::string_view file);

}  // namespace lh

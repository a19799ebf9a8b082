#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"

namespace lh {

class ComponentRegistry;
class Scene;

// A loaded resource: a template tree, never part of a playing scene (its components never
// wake), that Instantiate copies. Children can be read ("Navigation" is picked apart piece by
// piece) and copied on their own.
class Prefab {
  public:
    Prefab(std::string path, std::unique_ptr<Scene> store, GameObject* root);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& path() const { return path_; }
    GameObject& root() const { return *root_; }
    GameObject* operator->() const { return root_; }

  private:
    std::string path_;
    std::unique_ptr<Scene> store_;  // owns the template's objects
    GameObject* root_;
};

// Prefabs by resource path ("Truck/Volvo" is content/resources/Truck/Volvo.json), cached.
// A handle keeps its prefab loaded; UnloadUnusedAssets frees the ones nobody holds.
class Resources {
  public:
    // The cached prefab, loaded on first use; empty (with an error line) when the file is
    // missing or holds no object. Bad parts of a file give error lines and load as defaults.
    static std::shared_ptr<Prefab> Load(std::string_view path);
    // Builds a prefab from JSON text without touching the cache (tools, tests).
    static std::shared_ptr<Prefab> FromText(std::string_view text, std::string path);
    // Frees every cached prefab that no handle outside the cache refers to; returns how many.
    static size_t UnloadUnusedAssets();
    // Drops the whole cache (handles still held stay valid).
    static void Clear();
    static size_t cachedCount();
    static bool IsCached(std::string_view path);

    // The registry used to read files and to copy components (default: the global one).
    static const ComponentRegistry& registry();
    static void SetRegistry(const ComponentRegistry* registry);
};

}  // namespace lh

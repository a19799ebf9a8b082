/*
 * Turns prefab files under resources/ into templates and shares them through one cache keyed by
 * resource path. Load and FromText differ in where the text comes from and in whether the result
 * is cached; both hand the parsed JSON to Build, which fills a private Scene and gives it to the
 * new Prefab. The cache holds one handle of its own per entry, and UnloadUnusedAssets relies on
 * that to find the entries nobody else uses.
 */
#include "engine/assets/resources.hpp"

#include <map>

#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace lh {

Prefab::Prefab(std::string path, std::unique_ptr<Scene> store, GameObject* root)
    : path_(std::move(path)), store_(std::move(store)), root_(root) {}

// Defined here because the header only forward-declares Scene, and destroying store_ needs the
// full type.
Prefab::~Prefab() = default;

namespace {
// Main-thread state: loading builds objects.
std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache;
// Not owned; null selects the global registry.
const ComponentRegistry* currentRegistry = nullptr;

std::shared_ptr<Prefab> Build(const Json& doc, std::string path, const std::string& file) {
    auto store = std::make_unique<Scene>("Resource " + path);
    // An inactive holder keeps the template asleep while its own active flags stay as
    // authored, so that copies get them.
    GameObject* holder = store->CreateGameObject("(Resource holder)");
    holder->SetActive(false);
    SceneBuilder builder(doc, *store, &holder->transform(), Resources::registry(), file);
    const auto& roots = builder.Finish();
    if (roots.empty()) {
        Log::Error(file + ": the file holds no object");
        return nullptr;
    }
    // Surplus roots are not removed: they stay in the store for as long as the prefab lives.
    if (roots.size() > 1) {
        Log::Error(file + ": a prefab has one root object; the first one is used");
    }
    return std::make_shared<Prefab>(std::move(path), std::move(store), roots.front());
}
}  // namespace

std::shared_ptr<Prefab> Resources::Load(std::string_view path) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!IsContentName(path)) {
        Log::Error("Resources::Load: \"" + std::string(path) + "\" is not a resource name");
        return nullptr;
    }
    const std::string file = "resources/" + std::string(path) + ".json";
    const auto doc = ReadSceneFile((ContentRoot() / file).string(), file);
    if (!doc) return nullptr;
    auto prefab = Build(*doc, std::string(path), file);
    // A failed load is not cached, so the next call reads the file again.
    if (prefab) cache.emplace(std::string(path), prefab);
    return prefab;
}

std::shared_ptr<Prefab> Resources::FromText(std::string_view text, std::string path) {
    const std::string file = path + ".json";
    const auto doc = ParseSceneText(text, file);
    if (!doc) return nullptr;
    return Build(*doc, std::move(path), file);
}

size_t Resources::UnloadUnusedAssets() {
    size_t freed = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own handle. erase returns the next entry, so only the other
        // branch advances.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

void Resources::Clear() { cache.clear(); }
size_t Resources::cachedCount() { return cache.size(); }
bool Resources::IsCached(std::string_view path) { return cache.find(path) != cache.end(); }

const ComponentRegistry& Resources::registry() {
    return currentRegistry ? *currentRegistry : ComponentRegistry::Global();
}

void Resources::SetRegistry(const ComponentRegistry* registry) { currentRegistry = registry; }

}  // namespace lh

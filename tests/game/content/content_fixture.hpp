#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/core/log.hpp"
#include "engine/registration/engine_types.hpp"
#include "game/common/fleet.hpp"
#include "game/game_types.hpp"
#include "game/garage/custom.hpp"
#include "platform/platform_types.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// What a looked-up object must carry, for the tables of scene paths.
using Check = std::function<bool(GameObject&)>;

template <class T>
Check Has() {
    return [](GameObject& go) { return go.GetComponent<T>() != nullptr; };
}

// The game's own lists, which the content generator's must match: cities in their stored
// order, truck makes and trailer kinds in catalogue order.
inline const std::vector<std::string>& CityNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int32_t c = 0; c < Custom::kCityCount; ++c) {
            n.emplace_back(Custom::CityName(static_cast<Custom::Cities>(c)));
        }
        return n;
    }();
    return names;
}
inline const std::vector<std::string>& TruckMakes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const fleet::TruckMake& make : fleet::kTruckMakes) n.emplace_back(make.name);
        return n;
    }();
    return names;
}
inline const std::vector<std::string>& TrailerKinds() {
    static const std::vector<std::string> names(fleet::kTrailerKinds.begin(),
                                                fleet::kTrailerKinds.end());
    return names;
}

// The game's real content/ with every component type registered, and the error lines of
// whatever is loaded collected.
class ContentFixture : public SceneFixture {
  protected:
    ContentFixture() {
        RegisterEngineTypes(registry);
        RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
        Resources::SetRegistry(&registry);
        Resources::Clear();
        SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
        previousSink = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) errors.emplace_back(line);
        });
    }
    ~ContentFixture() override {
        Log::SetSink(previousSink);
        Resources::Clear();
        Resources::SetRegistry(nullptr);
        SetContentRoot({});
    }

    // Builds content/scenes/<name>.json into the fixture's scene; returns its roots.
    std::vector<GameObject*> LoadScene(const std::string& name) {
        const std::string file = "scenes/" + name + ".json";
        auto doc = ReadSceneFile((ContentRoot() / file).string(), file);
        if (!doc) return {};
        SceneBuilder builder(*doc, *scene, nullptr, registry, file);
        return builder.Finish();
    }

    // An object by slash path from one of `roots`, hidden ones included.
    static GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }

    ComponentRegistry registry;
    std::vector<std::string> errors;
    Log::Sink previousSink;
};

}  // namespace lh::test

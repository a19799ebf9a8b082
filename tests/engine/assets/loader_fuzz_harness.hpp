#pragma once
// One run of everything the loader does with a file, for the mutation test and the libFuzzer
// target: parse, build (partly stepped), copy, write back, read the written text again, and
// the prefab path. Bad input may log; it must never crash or leak.
#include <string_view>
#include <vector>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/assets/scene_writer.hpp"
#include "engine/core/scene.hpp"

namespace lh::test {

inline void LoadEverything(std::string_view text, const ComponentRegistry& registry,
                           bool alsoAsPrefab = true) {
    Scene scene("Fuzz");
    Scene* previous = Scene::Active();
    Scene::SetActive(&scene);
    if (auto doc = ParseSceneText(text, "fuzz.json")) {
        SceneBuilder builder(*doc, scene, nullptr, registry, "fuzz.json");
        for (int i = 0; i < 3 && builder.Step(); ++i) {
        }
        const std::vector<GameObject*> roots = builder.Finish();
        std::vector<GameObject*> copies;
        for (GameObject* root : roots) copies.push_back(CloneTree(*root, scene, nullptr, registry));
        const Json written = WriteScene(roots, registry);
        {
            Scene again("Again");
            SceneBuilder(written, again, nullptr, registry, "written.json").Finish();
        }
        if (!roots.empty()) Destroy(roots.front());
        for (GameObject* copy : copies) {
            if (copy->transform().childCount() > 0)
                Destroy(&copy->transform().GetChild(0)->gameObject());
        }
        scene.FlushDestroyed();
        (void)WriteScene(copies, registry).dump();
    }
    if (!alsoAsPrefab) {
        Scene::SetActive(previous);
        return;
    }
    const ComponentRegistry* before = &Resources::registry();
    Resources::SetRegistry(&registry);
    if (auto prefab = Resources::FromText(text, "Fuzz")) {
        CloneTree(prefab->root(), scene, nullptr, registry);
    }
    Resources::SetRegistry(before == &ComponentRegistry::Global() ? nullptr : before);
    Scene::SetActive(previous);
}

}  // namespace lh::test

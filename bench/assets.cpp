// Scene loading and prefab copies: a 5,000-object scene with 10,000 components read from its
// file (targets: at most 100 ms), and a 200-object prefab instantiated (at most 1 ms); and the
// models: one truck's and all of the game's glTF files read as the driving scene's first frame
// reads them.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/assets/scene_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/gltf_loader.hpp"
#include "engine/render/mesh.hpp"

namespace {

using lh::Json;

// Stand-ins for the game's components, with a typical mix of authored fields.
struct Light : lh::Component {
    float intensity = 1;
    lh::Color colour;
    bool shadows = false;
    std::string cookie;
};
// This one carries the field kinds that cost more to read than Light's: a list of floats, a vector
// and a reference to another object, which the scene file gives as a path.
struct Marker : lh::Component {
    std::string label;
    int id = 0;
    lh::Vector3 offset{0, 0, 0};
    std::vector<float> weights;
    lh::Ref<lh::GameObject> target;
};

// One registry serves every benchmark here. It is filled on the first call, and the flag keeps
// later calls from adding the same two types again. The names passed to Field are the JSON keys
// that Object() writes, so a renamed key has to change in both places.
lh::ComponentRegistry& Registry() {
    static lh::ComponentRegistry registry;
    static bool filled = false;
    if (!filled) {
        registry.Add<Light>("Light")
            .Field("intensity", &Light::intensity)
            .Field("colour", &Light::colour)
            .Field("shadows", &Light::shadows)
            .Field("cookie", &Light::cookie);
        registry.Add<Marker>("Marker")
            .Field("label", &Marker::label)
            .Field("id", &Marker::id)
            .Field("offset", &Marker::offset)
            .Field("weights", &Marker::weights)
            .Field("target", &Marker::target);
        filled = true;
    }
    return registry;
}

// Builds one object as a scene file holds it, with values that vary with `i`. For i = 10 the
// intensity is 0.5 + 10 % 7 = 3.5, shadows are on, the offset is (5, 0, -2.5), the tag is "Finish"
// and the position is (10, 0, 20).
Json Object(const std::string& name, int i, const std::string& groupPath) {
    Json components = Json::array();
    components.push_back({{"type", "Light"},
                          {"intensity", 0.5 + i % 7},
                          {"colour", {1, 0.5, 0.25, 1}},
                          {"shadows", i % 2 == 0},
                          {"cookie", "Spot"}});
    // The target is the root of the object's own group, given by name; for the root itself that is
    // a reference to itself. Group names differ across the scene, while "Item1" and the like
    // repeat in each group and would be ambiguous as targets.
    components.push_back({{"type", "Marker"},
                          {"label", name},
                          {"id", i},
                          {"offset", {i * 0.5, 0, -i * 0.25}},
                          {"weights", {0.25, 0.5}},
                          {"target", groupPath}});
    return {{"name", name},
            {"tag", i % 10 == 0 ? "Finish" : "Untagged"},
            {"transform", {{"position", {i, 0, i * 2}}, {"rotation", {0, i % 360, 0}}}},
            {"components", std::move(components)}};
}

// `groups` roots of `perGroup` objects each (the roots included); every object carries two
// components.
Json Tree(int groups, int perGroup) {
    Json roots = Json::array();
    // The index runs on across the groups, so ids do not repeat: with Tree(50, 100), group 3's
    // root has id 300 and the last object of the scene 4999.
    int index = 0;
    for (int g = 0; g < groups; ++g) {
        const std::string groupName = "Group" + std::to_string(g);
        Json root = Object(groupName, index++, groupName);
        Json children = Json::array();
        // Counting starts at 1 because the root is already one of the `perGroup` objects: Tree(1,
        // 200) gives a root with 199 children, the number BM_Instantiate200 checks.
        for (int c = 1; c < perGroup; ++c) {
            children.push_back(Object("Item" + std::to_string(c), index++, groupName));
        }
        root["children"] = std::move(children);
        roots.push_back(std::move(root));
    }
    return {{"objects", std::move(roots)}};
}

void BM_LoadScene5000(benchmark::State& state) {
    lh::Log::SetQuiet(true);
    // The process id in the name keeps two runs at the same time from writing to, or deleting,
    // each other's scene.
    const auto dir =
        std::filesystem::temp_directory_path() / ("lh_bench_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    const std::string text = Tree(50, 100).dump();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the first load reads the file.
    std::ofstream(dir / "scenes" / "Big.json") << text;
    lh::SetContentRoot(dir);
    for (auto _ : state) {
        state.PauseTiming();
        // A new manager for each iteration, so that a load does not also pay for tearing down the
        // scene of the load before it.
        auto manager = std::make_unique<lh::SceneManager>(&Registry());
        state.ResumeTiming();
        // This only asks for the scene by name; the work happens in the Flush below, so both calls
        // belong inside the timed part.
        lh::SceneManager::LoadScene("Big");
        manager->Flush();  // file read, parse, build, switch
        state.PauseTiming();
        // 50 groups of 100. Without this check a load that failed or dropped objects would pass
        // for a fast one.
        if (manager->scene()->objectCount() != 5000) state.SkipWithError("wrong object count");
        manager.reset();  // the teardown is not part of the load
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    // The content root is shared by the whole process, so it is reset before the folder it points
    // to is deleted.
    lh::SetContentRoot({});
    std::filesystem::remove_all(dir);
}
// The iteration count is fixed because the library would otherwise choose it from the timed part
// alone, and the untimed set-up and teardown of each pass would lengthen the run.
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The parse alone (with freeing the document), to see how the load splits.
void BM_ParseScene5000(benchmark::State& state) {
    // The same document as in BM_LoadScene5000, made once outside the loop, so this figure can be
    // set against the whole load.
    const std::string text = Tree(50, 100).dump();
    for (auto _ : state) benchmark::DoNotOptimize(lh::ParseSceneText(text, "Big.json"));
}
BENCHMARK(BM_ParseScene5000)->Unit(benchmark::kMillisecond);

// The object building alone (the main-thread part of a background load).
void BM_BuildScene5000(benchmark::State& state) {
    const Json doc = Tree(50, 100);
    for (auto _ : state) {
        state.PauseTiming();
        // The builder adds its objects to the scene it is given, so each iteration needs an empty
        // one. Making and freeing that scene stay outside the timing.
        auto scene = std::make_unique<lh::Scene>("Big");
        state.ResumeTiming();
        lh::SceneBuilder(doc, *scene, nullptr, Registry(), "Big.json").Finish();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene5000)->Unit(benchmark::kMillisecond);

void BM_Instantiate200(benchmark::State& state) {
    // The registry has to be in place before FromText, which is given only the text and a name and
    // has to find the component types by itself.
    lh::Resources::SetRegistry(&Registry());
    // Takes the single group out of its scene wrapper: a prefab's text is one object, not a list
    // of roots.
    const Json prefabDoc = Tree(1, 200)["objects"][0];
    auto prefab = lh::Resources::FromText(prefabDoc.dump(), "Truck/Bench");
    if (!prefab || prefab->root().transform().childCount() != 199) {
        state.SkipWithError("the prefab did not load");
        return;
    }
    lh::Scene scene("Bench");
    lh::Scene::SetActive(&scene);
    auto* parent = scene.CreateGameObject("Truck");
    for (auto _ : state) {
        lh::GameObject* copy = lh::Instantiate(prefab, &parent->transform());
        state.PauseTiming();
        // The copy is removed for good before the next iteration, untimed. Otherwise the parent
        // would gain 200 objects with each pass and later copies would be made in an ever larger
        // scene.
        lh::Destroy(copy);
        scene.FlushDestroyed();
        state.ResumeTiming();
    }
    // The scene is a local variable, so the global pointer to it is cleared before it goes out of
    // scope.
    lh::Scene::SetActive(nullptr);
    lh::Resources::SetRegistry(nullptr);
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

// Every model file of the game, read and turned into meshes and materials.
void BM_ReadModels(benchmark::State& state) {
    const auto root = std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content" / "models";
    std::vector<std::filesystem::path> files;
    // Argument 0 takes every .glb file under the folder, 1 only those named "Volvo". The folder is
    // walked once, before the loop, so the search is not part of the time.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".glb" && (state.range(0) == 0 || e.path().stem() == "Volvo"))
            files.push_back(e.path());
    size_t triangles = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that the counter gives the triangles of one pass over the
        // files and not a sum that grows with the iteration count.
        triangles = 0;
        for (const auto& file : files) {
            // Declared inside the loop, so the time includes destroying each model as well as
            // reading it.
            lh::ModelFile model;
            std::string error;
            std::vector<std::string> warnings;
            if (!lh::ReadModelFile(file, model, error, warnings))
                state.SkipWithError(error.c_str());
            for (const auto& [name, mesh] : model.meshes) triangles += mesh->triangleCount();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(state.range(0) == 0 ? "all models" : "the Volvo");
}
BENCHMARK(BM_ReadModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

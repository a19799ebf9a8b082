#include "engine/assets/scene_manager.hpp"

#include <chrono>

#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/core/log.hpp"

namespace lh {

namespace {
// Share of the progress bar for reading and parsing; building the objects fills the rest.
constexpr float kParseShare = 0.25f;
}  // namespace

struct SceneManager::Load {
    ~Load() {
        // A load given up half-way: nothing of it may wake (the builder goes before the scene).
        if (builder) builder->Abandon();
    }
    std::shared_ptr<AsyncOperation> op;
    std::string file;
    std::future<SceneDocument> reading;  // the worker's result (background loads)
    std::optional<Json> doc;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuilder> builder;
};

SceneManager::SceneManager(const ComponentRegistry* registry)
    : previous_(current_), registry_(registry) {
    current_ = this;
}

SceneManager::~SceneManager() {
    pending_.reset();  // waits for a worker still reading
    if (current_ == this) current_ = previous_;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name) {
    if (!current_) {
        Log::Error("LoadScene \"" + std::string(name) + "\": no scene manager is running");
        return nullptr;
    }
    return current_->Start(name, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!current_) {
        Log::Error("LoadSceneAsync \"" + std::string(name) + "\": no scene manager is running");
        return nullptr;
    }
    return current_->Start(name, true);
}

std::string SceneManager::ActiveSceneName() {
    if (!current_ || !current_->scene_) return "";
    return current_->scene_->name();
}

std::shared_ptr<AsyncOperation> SceneManager::Start(std::string_view name, bool background) {
    if (!IsContentName(name)) {
        Log::Error("LoadScene: \"" + std::string(name) + "\" is not a scene name");
        return nullptr;
    }
    if (pending_) {
        // A newer request wins; the older one reports done without switching.
        pending_->op->done_ = true;
        pending_.reset();
    }
    auto load = std::make_unique<Load>();
    load->op = std::make_shared<AsyncOperation>();
    load->op->sceneName_ = std::string(name);
    load->file = "scenes/" + std::string(name) + ".json";
    const std::string path = (ContentRoot() / load->file).string();
    if (background) {
        load->reading = std::async(std::launch::async, [path, file = load->file] {
            return ReadSceneDocument(path, file);
        });
    } else {
        SceneDocument result = ReadSceneDocument(path, load->file);
        if (!result.doc) Log::Error(result.error);
        load->doc = std::move(result.doc);
        if (!load->doc) {
            load->op->done_ = true;
            return load->op;
        }
    }
    auto op = load->op;
    pending_ = std::move(load);
    if (!background) Advance(true);
    return op;
}

bool SceneManager::Advance(bool all) {
    Load& load = *pending_;
    if (!load.doc) {
        if (load.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        SceneDocument result = load.reading.get();
        if (!result.doc) {
            Log::Error(result.error);
            Fail();
            return false;
        }
        load.doc = std::move(result.doc);
    }
    if (!load.builder) {
        load.op->progress_ = kParseShare;
        load.scene = std::make_unique<Scene>(load.op->sceneName_);
        const ComponentRegistry& registry = registry_ ? *registry_ : Resources::registry();
        load.builder =
            std::make_unique<SceneBuilder>(*load.doc, *load.scene, nullptr, registry, load.file);
    }
    if (all) {
        load.builder->BuildAll();
    } else {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto budget = std::chrono::duration<double>(buildBudget_);
        while (load.builder->Step() && Clock::now() - start < budget) {
        }
    }
    load.op->progress_ = kParseShare + (1 - kParseShare) * load.builder->progress();
    return load.builder->built();
}

void SceneManager::Fail() {
    pending_->op->done_ = true;
    pending_.reset();
}

void SceneManager::Switch() {
    std::unique_ptr<Load> load = std::move(pending_);
    Scene* next = load->scene.get();
    if (Scene* old = Scene::Active()) {
        const std::vector<GameObject*> roots = old->roots();
        for (GameObject* root : roots) {
            if (root->dontDestroyOnLoad && root->IsAlive()) next->Adopt(*old, root);
        }
        // Only a scene this manager made is torn down; any other stays with its owner.
        if (scene_.get() == old) scene_.reset();
    }
    scene_ = std::move(load->scene);
    Scene::SetActive(scene_.get());
    load->builder->Finish();  // Awake and OnEnable of the new scene, which is active now
    load->builder.reset();
    if (freeing_.valid()) freeing_.wait();
    // Not trimmed back to the system: the allocator takes those pages again as the game goes
    // on, so a trim's saving fades while the resident size creeps up, and hides a real leak.
    freeing_ =
        std::async(std::launch::async, [doc = std::move(load->doc)]() mutable { doc.reset(); });
    load->op->progress_ = 1;
    load->op->succeeded_ = true;
    load->op->done_ = true;
    Log::Info("scene \"" + scene_->name() + "\" loaded");
}

void SceneManager::EndOfFrame() {
    if (pending_ && Advance(false)) Switch();
}

void SceneManager::Flush() {
    if (!pending_) return;
    if (!pending_->doc && pending_->reading.valid()) pending_->reading.wait();
    if (Advance(true)) Switch();
}

}  // namespace lh

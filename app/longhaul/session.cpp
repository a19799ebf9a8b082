/*
 * Builds and owns what the game logic runs in. The constructor opens the store, registers
 * component types, hands the systems to the loop as raw pointers and makes sure a scene is active.
 * Step then drives one frame and collects the time that TimedPhysics measured around its fixed
 * steps. The destructor sends the quit message first and detaches the systems before they are
 * freed.
 */
#include "app/longhaul/session.hpp"

#include <filesystem>

#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/scene_manager.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store_system.hpp"
#include "platform/platform_types.hpp"

namespace lh::app {
namespace {
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

TimedPhysics::TimedPhysics() : world_(std::make_unique<PhysicsWorld>()) {}
TimedPhysics::~TimedPhysics() = default;

void TimedPhysics::FixedStep(float dt) {
    const auto start = Clock::now();
    world_->FixedStep(dt);
    seconds_ += Since(start);
}
void TimedPhysics::AfterUpdate() { world_->AfterUpdate(); }
void TimedPhysics::EndOfFrame() { world_->EndOfFrame(); }
void TimedPhysics::ApplicationPause(bool paused) { world_->ApplicationPause(paused); }
void TimedPhysics::ApplicationQuit() { world_->ApplicationQuit(); }

// FixedStep adds to the sum, so a frame with three steps of 1 ms yields 0.003 here. Zeroing it
// keeps one frame's time out of the next.
double TimedPhysics::TakeFrameSeconds() {
    const double s = seconds_;
    seconds_ = 0;
    return s;
}

Session::Session(const Options& options) {
    std::optional<std::filesystem::path> overrideDir;
    if (options.dataDir) overrideDir = *options.dataDir;
    const std::filesystem::path dir = DataDir(overrideDir);
    dataDir_ = dir.string();
    storeAccess_ = OpenStoreAt(dir);

    // The registry is global to the process, so types go in once: a later Session skips this
    // block, its registerTypes included.
    static bool registered = false;
    if (!registered) {
        ComponentRegistry& registry = ComponentRegistry::Global();
        RegisterEngineTypes(registry);
        RegisterPlatformTypes(registry);
        if (options.registerTypes) options.registerTypes(registry);
        registered = true;
    }
    physics_ = std::make_unique<TimedPhysics>();
    scenes_ = std::make_unique<SceneManager>();
    commit_ = std::make_unique<StoreCommitSystem>();
    loop_.AddSystem(SystemSlot::Physics, physics_.get());
    loop_.AddSystem(SystemSlot::SceneManager, scenes_.get());
    loop_.AddSystem(SystemSlot::StoreCommit, commit_.get());
    if (options.advanceAudio) {
        audio_ = std::make_unique<AudioSystem>();
        loop_.AddSystem(SystemSlot::Audio, audio_.get());
    }

    std::error_code ec;
    const auto file = ContentRoot() / "scenes" / (options.firstScene + ".json");
    // With ec, a filesystem error makes exists return false instead of throwing, and the empty
    // scene below can take over.
    if (storeAccess_ != StoreAccess::Refused && !options.firstScene.empty() &&
        std::filesystem::exists(file, ec)) {
        SceneManager::LoadScene(options.firstScene);
        scenes_->Flush();
    }
    if (!Scene::Active()) {
        fallback_ = std::make_unique<Scene>("Empty");
        Scene::SetActive(fallback_.get());
    }
}

// The systems must still be in the loop when Quit sends its message, and out of it before they are
// freed. fallback_ is deactivated before it goes so that Scene::Active() does not dangle.
Session::~Session() {
    Quit();
    if (audio_) loop_.RemoveSystem(audio_.get());
    loop_.RemoveSystem(commit_.get());
    loop_.RemoveSystem(scenes_.get());
    loop_.RemoveSystem(physics_.get());
    scenes_.reset();
    if (fallback_ && Scene::Active() == fallback_.get()) Scene::SetActive(nullptr);
    fallback_.reset();
}

double Session::Step(float seconds) {
    const auto start = Clock::now();
    loop_.Step(seconds);
    lastPhysics_ = physics_->TakeFrameSeconds();
    return Since(start);
}

void Session::Quit() {
    if (quit_) return;
    quit_ = true;
    loop_.SendApplicationQuit();
}

// Relies on an active scene, which the constructor provides through fallback_ when nothing was
// loaded.
Scene& Session::scene() const { return *Scene::Active(); }

}  // namespace lh::app

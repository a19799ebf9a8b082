#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/data_dir.hpp"

namespace lh {
class AudioSystem;
class ComponentRegistry;
class PhysicsWorld;
class SceneManager;
class StoreCommitSystem;
}  // namespace lh

namespace lh::app {

// Physics stepped through the loop, with the time each frame spent in it.
class TimedPhysics final : public LoopSystem {
  public:
    TimedPhysics();
    ~TimedPhysics() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void EndOfFrame() override;
    void ApplicationPause(bool paused) override;
    void ApplicationQuit() override;

    // Seconds spent in physics steps since the last TakeFrameSeconds.
    double TakeFrameSeconds();

  private:
    std::unique_ptr<PhysicsWorld> world_;
    double seconds_ = 0;
};

// What the game runs in, window or not: the store, the loop with physics, the scene manager
// and the store's commit, and the first scene.
class Session {
  public:
    struct Options {
        std::optional<std::string> dataDir;
        // Loaded when the content has it; otherwise an empty scene runs.
        std::string firstScene = "Welcome";
        // Adds the game's own component types (the executable links the game; tests and
        // benchmarks of the front-end need only the engine's and the platform's).
        std::function<void(ComponentRegistry&)> registerTypes;
        // Without a mixer (headless) the loop moves the sound sources on itself, so clips
        // still end and isPlaying turns false; a mixer does it when it syncs.
        bool advanceAudio = false;
    };

    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame of game logic; returns its wall time (seconds), physics included.
    double Step(float seconds);
    void Quit();

    Scene& scene() const;
    MainLoop& loop() { return loop_; }
    TimedPhysics& physics() { return *physics_; }
    const std::string& dataDir() const { return dataDir_; }
    // Refused: the saved game is not to be played (no scene was loaded); the line said why.
    StoreAccess storeAccess() const { return storeAccess_; }
    double lastPhysicsSeconds() const { return lastPhysics_; }

  private:
    MainLoop loop_;
    std::unique_ptr<TimedPhysics> physics_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<StoreCommitSystem> commit_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Scene> fallback_;
    std::string dataDir_;
    StoreAccess storeAccess_ = StoreAccess::ReadWrite;
    double lastPhysics_ = 0;
    bool quit_ = false;
};

}  // namespace lh::app

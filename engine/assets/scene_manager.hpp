#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"

namespace lh {

class ComponentRegistry;
class SceneBuilder;

// A scene load in progress. progress rises from 0 to 1 as the file is read and its objects
// are built; isDone turns true once the new scene has replaced the old one (or the load
// failed, with an error line).
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // False after a failed load or one overtaken by a later load.
    bool succeeded() const { return succeeded_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool succeeded_ = false;
};

// Loads scenes by name from content/scenes/<name>.json and replaces the active one with it.
// The switch always happens at the end of a frame (EndOfFrame), never inside one, so a
// button handler or a timed routine that asks for a load finishes its frame in the old
// scene. Root objects marked dontDestroyOnLoad move into the new scene.
//
// One manager is current at a time (the last one made); the static calls go to it. Add it to
// the main loop.
class SceneManager final : public LoopSystem {
  public:
    explicit SceneManager(const ComponentRegistry* registry = nullptr);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* Current() { return current_; }

    // Reads and builds the scene at once; the switch follows at the end of the frame.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name);
    // Reads the file on a worker thread, then builds its objects on the main thread a slice
    // per frame, then switches at the end of a frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // The scene this manager made active ("" before the first load).
    static std::string ActiveSceneName();

    // Completes a pending load now. Only for outside a frame: start-up, tools, tests.
    void Flush();
    // Main-thread time a background load may spend building objects per frame (seconds).
    // At least one object is built per frame, so 0 means one object per frame.
    void SetBuildBudget(double seconds) { buildBudget_ = seconds; }

    Scene* scene() const { return scene_.get(); }

    void EndOfFrame() override;

  private:
    struct Load;

    std::shared_ptr<AsyncOperation> Start(std::string_view name, bool background);
    // Advances the pending load; true once it is ready to switch.
    bool Advance(bool all);
    void Switch();
    void Fail();

    static inline SceneManager* current_ = nullptr;
    SceneManager* previous_ = nullptr;
    const ComponentRegistry* registry_;
    std::unique_ptr<Scene> scene_;  // the active scene, when this manager loaded it
    std::unique_ptr<Load> pending_;
    std::future<void> freeing_;  // a big parsed file is freed off the main thread
    double buildBudget_ = 0.004;
};

}  // namespace lh

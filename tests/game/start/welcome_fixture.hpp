#pragma once
// The real start screen, content/scenes/Welcome.json, loaded the way the game loads a scene,
// over a store kept in memory that a restart reads back. The device benchmark reports a
// score the test chooses; the ad bridge is a recorder.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/assets/scene_manager.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/random.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/store.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/start/welcome_init.hpp"
#include "platform/benchmark/device_benchmark.hpp"
#include "platform/effects/post_profile.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {

// What the start screen asked of the ad bridge, in order.
struct AdRecorder final : AdBridgeLink {
    std::vector<std::string> calls;
    void ShowInterstitial(std::string_view placement) override {
        calls.push_back("interstitial " + std::string(placement));
    }
    void ShowNative() override { calls.push_back("show native"); }
    void HideNative() override { calls.push_back("hide native"); }

    static AdRecorder& Instance() {
        static AdRecorder recorder;
        return recorder;
    }
    static AdBridgeLink* Get() { return &Instance(); }
};

// The score the benchmark reports, and how many measurements ran.
struct BenchmarkScore {
    static inline std::atomic<float> score{17};
    static inline std::atomic<int> runs{0};
    // While false, a measurement waits: a device still being rated.
    static inline std::atomic<bool> released{true};
    static float Measure() {
        ++runs;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return score;
    }
};

class WelcomeFixture : public ContentFixture {
  protected:
    WelcomeFixture() {
        OpenStore({});
        Screen::Reset();
        RenderSettings::Reset();
        AudioListener::Reset();
        PostProfile::ResetAll();
        VehicleSettings::Reset();
        Random::InitState(7);
        BenchmarkScore::score = 17;
        BenchmarkScore::runs = 0;
        BenchmarkScore::released = true;
        DeviceBenchmark::SetMeasurement(&BenchmarkScore::Measure);
        AdRecorder::Instance().calls.clear();
        SetAdBridgeAccessor(&AdRecorder::Get);
        loop.AddSystem(&manager);
    }
    ~WelcomeFixture() override {
        loop.RemoveSystem(&manager);
        BenchmarkScore::released = true;
        DeviceBenchmark::SetMeasurement({});
        SetAdBridgeAccessor(nullptr);
        Screen::Reset();
        RenderSettings::Reset();
        AudioListener::Reset();
        PostProfile::ResetAll();
        VehicleSettings::Reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // Loads a scene as the game does and runs its first frame.
    void Enter(const char* name = "Welcome") {
        SceneManager::LoadScene(name);
        manager.Flush();
        ASSERT_EQ(SceneManager::ActiveSceneName(), name);
        Step();
    }
    // Quits and starts again on what reached the disk.
    void Restart() {
        Store::Instance().Commit();
        OpenStore(backend_->Persisted());
        Enter();
    }
    // Frames until `done`, with real time between them for work off the main thread (the
    // benchmark, a background load). False when it never happened.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool WaitForRating() {
        return RunUntil([] {
            auto* init = ComponentAtPath<WelcomeInit>("Bg/RenderCam");
            return init && !init->isRating();
        });
    }

    static bool Shown(std::string_view path) { return GameObject::Find(path) != nullptr; }
    static Store& store() { return Store::Instance(); }

    SceneManager manager{&registry};

  private:
    void OpenStore(const std::unordered_map<std::string, StoreValue>& saved) {
        auto backend = std::make_unique<MemoryStoreBackend>();
        std::vector<StoreChange> rows;
        for (const auto& [key, value] : saved) rows.push_back({key, value});
        backend->Write(rows);
        backend_ = backend.get();
        Store::Instance().Open(std::move(backend));
    }
    MemoryStoreBackend* backend_ = nullptr;
};

}  // namespace lh::test

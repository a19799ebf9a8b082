#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/longhaul/input/control_map.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/process_state.hpp"

namespace lh::test {

// The real game, as the executable runs it: the app's session on the real content/ and a
// fresh data folder, played through the control map and taps at the real layout. Nothing is
// added to the scene by hand; a test may set saved values before StartGame, as an earlier
// session of the player would have.
class PlayFixture : public ::testing::Test {
  protected:
    explicit PlayFixture(int screenWidth = 1280, int screenHeight = 720)
        : width_(screenWidth), height_(screenHeight) {
        static int counter = 0;
        dataDir_ =
            std::filesystem::temp_directory_path() /
            ("longhaul-play-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dataDir_);
    }
    ~PlayFixture() override {
        StopGame();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void StartGame(const std::string& scene = "Main") {
        StopGame();
        Time::Reset();
        Screen::Reset();
        // Traffic and weather draw from it: unseeded, a car sometimes stood in a test's way.
        Random::InitState(kTestSeed);
        player_ = std::make_unique<app::VirtualPlayer>(width_, height_);
        session_ =
            std::make_unique<app::Session>(app::Session::Options{.dataDir = dataDir_.string(),
                                                                 .firstScene = scene,
                                                                 .registerTypes = RegisterGameTypes,
                                                                 .advanceAudio = true});
    }
    // Quits as the player would (the game saves), keeping the data folder.
    void StopGame() {
        if (session_) session_->Quit();
        session_.reset();
        player_.reset();
    }
    void Restart() { StartGame(); }
    // Values an earlier session of the player left in the store, written before the game
    // starts (and between runs).
    void Saved(const std::function<void()>& write) {
        OpenStoreAt(dataDir_);
        write();
        Store::Instance().Commit();
    }

    // ---- time ----
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) player_->Frame(*session_, dt);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    // Runs frames until `done` holds or `maxSeconds` of game frames have passed.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / kDt);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            player_->Frame(*session_, kDt);
        }
        return done();
    }

    // ---- the player's controls ----
    static KeyCode KeyOf(app::Control control) { return app::BindingOf(control).keys[0]; }
    // A key tap: down and up before the next frame.
    void Press(app::Control control) {
        player_->KeyDown(KeyOf(control));
        player_->KeyUp(KeyOf(control));
        Frames(1);
    }
    void Hold(app::Control control) { player_->KeyDown(KeyOf(control)); }
    void Release(app::Control control) { player_->KeyUp(KeyOf(control)); }
    // A finger tap on a UI object, at its centre on the screen. False when it is not shown.
    bool Tap(std::string_view path) {
        const auto at = app::VirtualPlayer::ScreenCentreOf(path);
        if (!at) return false;
        player_->TouchDown(app::VirtualPlayer::kFinger, *at);
        Frames(1);
        player_->TouchUp(app::VirtualPlayer::kFinger, *at);
        Frames(1);
        return true;
    }
    // A finger drag in screen pixels over `seconds`, released at the end unless `hold`.
    void Drag(const Vector2& from, const Vector2& to, float seconds, bool hold = false) {
        player_->TouchDown(app::VirtualPlayer::kFinger, from);
        Frames(1);
        const int steps = std::max(1, static_cast<int>(seconds / kDt));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            player_->TouchMove(app::VirtualPlayer::kFinger, from + (to - from) * t);
            Frames(1);
        }
        if (!hold) {
            player_->TouchUp(app::VirtualPlayer::kFinger, to);
            Frames(1);
        }
    }
    void LiftFinger(const Vector2& at) {
        player_->TouchUp(app::VirtualPlayer::kFinger, at);
        Frames(1);
    }

    // ---- what the player sees ----
    static VehicleController* Truck() { return FindPlayerTruck(); }
    static float Kmh() {
        const VehicleController* truck = Truck();
        return truck ? truck->speed : 0.0f;
    }
    static bool Shown(std::string_view path) { return GameObject::Find(path) != nullptr; }
    std::optional<Vector2> CentreOf(std::string_view path) const {
        return app::VirtualPlayer::ScreenCentreOf(path);
    }
    // Starts the engine as a new player does: closes the welcome card, presses the start
    // button of the intro, then waits until the truck takes commands and the controls have
    // flown in. False when it never did.
    bool StartEngineAndWait() {
        constexpr const char* kTutorialClose = "UI/Tutorial(Clone)/Start/Page1/Close";
        RunUntil([] { return Shown("UI/StartEngine") || IsReady(); }, 20);
        return RunUntil(
                   [&] {
                       if (Shown(kTutorialClose)) Tap(kTutorialClose);
                       if (Shown("UI/StartEngine")) Tap("UI/StartEngine");
                       return IsReady();
                   },
                   30) &&
               (Seconds(kIntroSeconds), true);
    }
    // The intro flies the last controls in 2.3 s after the start, for about a second.
    static constexpr float kIntroSeconds = 4;
    static bool IsReady() {
        const VehicleController* truck = Truck();
        return truck && truck->canControl && truck->engineRunning;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    const std::filesystem::path& dataDir() const { return dataDir_; }
    app::VirtualPlayer& player() { return *player_; }

  private:
    int width_, height_;
    std::filesystem::path dataDir_;
    std::unique_ptr<app::VirtualPlayer> player_;
    std::unique_ptr<app::Session> session_;
};

}  // namespace lh::test

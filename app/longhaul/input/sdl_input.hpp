#pragma once
#include <SDL.h>

#include "app/longhaul/input/control_map.hpp"

namespace lh {
class EventSystem;
}

namespace lh::app {

// SDL's events into the engine's Input: the mouse (its left button also as one touch, as a
// phone would see a finger), real touches, the accelerometer where there is one, the keys,
// and the first gamepad for the control mapper. Positions are turned into the game's screen
// pixels (origin lower left), which may be fewer than the window's.
class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Open();
    void Close();
    // Before the frame's events.
    void BeginFrame();
    // Window size in SDL's window units. Presses, moves and releases also go to `ui` in
    // the order they came (none when it is null: the overlay has the pointer).
    void Handle(const SDL_Event& event, int windowWidth, int windowHeight, EventSystem* ui);
    // After the events: the sensor, the gamepad and, unless `mapKeys` is false (someone is
    // typing), the mapping of keys onto controls.
    void EndFrame(float dt, bool mapKeys = true);

    bool hasAccelerometer() const { return accelerometer_ != nullptr; }
    bool hasGamepad() const { return gamepad_ != nullptr; }
    ControlMapper& mapper() { return mapper_; }
    // The gamepad button first pressed this frame, by SDL's numbering; -1 for none.
    int pressedPadButton() const { return pressedPadButton_; }
    const std::array<bool, 15>& padDown() const { return padDown_; }

    // The mouse's touch id, away from the ids SDL gives fingers.
    static constexpr int kMouseTouchId = 1 << 19;

  private:
    Vector2 ToScreen(float x, float y, int windowWidth, int windowHeight) const;
    void OpenGamepad(int index);

    SDL_Sensor* accelerometer_ = nullptr;
    SDL_GameController* gamepad_ = nullptr;
    bool started_ = false;
    ControlMapper mapper_;
    GamepadState pad_;
    std::array<bool, 15> padDown_{};
    int pressedPadButton_ = -1;
};

}  // namespace lh::app

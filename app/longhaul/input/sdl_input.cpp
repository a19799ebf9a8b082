/*
 * Feeds SDL's events and devices into the engine's Input and UI, and drives the control mapper.
 * Handle takes the events one at a time and turns window positions into screen positions with y
 * pointing up; the left mouse button is also reported as a touch. EndFrame follows once the
 * frame's events are in: it polls the sensor and the gamepad, notes newly pressed buttons, and
 * then lets the mapper act or releases what it holds. One gamepad at most is open at a time, and
 * Close gives the devices back before the SDL subsystems they belong to.
 */
#include "app/longhaul/input/sdl_input.hpp"

#include "app/longhaul/input/key_bindings.hpp"

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/event_system.hpp"

namespace lh::app {
namespace {

// Scancodes name positions on the keyboard, not letters, so W, A, S and D keep their places on
// other layouts. Keys not listed give None, which Handle drops.
KeyCode ToKey(SDL_Scancode code) {
    // The three ranges rely on both enums running without gaps: D is 3 past A in SDL and so
    // becomes KeyCode::A + 3.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // Handled alone because SDL places 0 after 9, while KeyCode has it before 1.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL gives sticks as -32768 to 32767, so full left comes out a hair below -1; triggers run
    // from 0 to 1.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

SdlInput::~SdlInput() { Close(); }

void SdlInput::Open() {
    // On failure `started_` stays false, so Close does not quit subsystems that never started. The
    // game then runs without pad or sensor.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) return;
    started_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            break;
        }
    }
    // Stops at the first device that opens as a game controller; plain joysticks are skipped.
    for (int i = 0; i < SDL_NumJoysticks() && !gamepad_; ++i) OpenGamepad(i);
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
}

void SdlInput::OpenGamepad(int index) {
    // The test for an open pad matters because SDL also reports pads present at start as added,
    // which would open one a second time and lose the first handle.
    if (!gamepad_ && SDL_IsGameController(index)) gamepad_ = SDL_GameControllerOpen(index);
}

// Can be called again, as the destructor does after an explicit Close: the pointers and `started_`
// are cleared on the way.
void SdlInput::Close() {
    mapper_.ReleaseAll();
    if (gamepad_) SDL_GameControllerClose(gamepad_);
    gamepad_ = nullptr;
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    accelerometer_ = nullptr;
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    started_ = false;
}

void SdlInput::BeginFrame() { Input::BeginFrame(); }

// With a 1280x720 window and a 2560x1440 screen, a mouse at (320, 180) becomes (640, 1080): both
// axes double, then y is measured from the bottom. The minimum of 1 avoids a division by zero for
// a window without size.
Vector2 SdlInput::ToScreen(float x, float y, int windowWidth, int windowHeight) const {
    const float sx =
        static_cast<float>(Screen::width()) / static_cast<float>(std::max(windowWidth, 1));
    const float sy =
        static_cast<float>(Screen::height()) / static_cast<float>(std::max(windowHeight, 1));
    return Vector2(x * sx, static_cast<float>(Screen::height()) - y * sy);
}

void SdlInput::Handle(const SDL_Event& e, int windowWidth, int windowHeight, EventSystem* ui) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, seen as a touch
            const Vector2 p = ToScreen(static_cast<float>(e.motion.x),
                                       static_cast<float>(e.motion.y), windowWidth, windowHeight);
            Input::MouseMove(p);
            // A mouse acts as a touch just while its left button is down, but the UI gets every
            // move so that it can hover.
            if (e.motion.state & SDL_BUTTON_LMASK) Input::TouchMove(kMouseTouchId, p);
            if (ui) ui->PointerMove(kMouseTouchId, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            // Extra mouse buttons are ignored.
            if (button < 0) break;
            const Vector2 p = ToScreen(static_cast<float>(e.button.x),
                                       static_cast<float>(e.button.y), windowWidth, windowHeight);
            // The position is set first so that the press lands where the event happened, even if
            // no motion event came before it.
            Input::MouseMove(p);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                Input::MouseButtonDown(button);
                if (button == 0) Input::TouchDown(kMouseTouchId, p);
                if (button == 0 && ui) ui->PointerDown(kMouseTouchId, p);
            } else {
                Input::MouseButtonUp(button);
                if (button == 0) Input::TouchUp(kMouseTouchId, p);
                if (button == 0 && ui) ui->PointerUp(kMouseTouchId, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            Input::MouseScroll(Vector2(e.wheel.preciseX, e.wheel.preciseY));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are 0..1 of the window.
            const Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                            (1 - e.tfinger.y) * static_cast<float>(Screen::height()));
            // SDL's finger ids are 64 bits wide; keeping 19 gives at most 524287, below the
            // mapper's virtual pointers, which start at 2^20 = 1048576.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x7FFFF);
            if (e.type == SDL_FINGERDOWN) {
                Input::TouchDown(id, p);
                if (ui) ui->PointerDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Input::TouchMove(id, p);
                if (ui) ui->PointerMove(id, p);
            } else {
                Input::TouchUp(id, p);
                if (ui) ui->PointerUp(id, p);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is not a new press, so it is kept from KeyDown. The text lines below
            // stand outside this test on purpose: holding Backspace goes on deleting. They are
            // needed because SDL's text events do not carry these two characters.
            if (!e.key.repeat) {
                if (KeyCode k = ToKey(e.key.keysym.scancode); k != KeyCode::None) Input::KeyDown(k);
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) Input::TypeText("\b");
            if (e.key.keysym.scancode == SDL_SCANCODE_RETURN) Input::TypeText("\n");
            break;
        case SDL_KEYUP:
            if (KeyCode k = ToKey(e.key.keysym.scancode); k != KeyCode::None) Input::KeyUp(k);
            break;
        case SDL_TEXTINPUT:
            Input::TypeText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is an index, as OpenGamepad expects; for a removed one
            // it is the instance id, hence the different comparison below.
            OpenGamepad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)) ==
                                e.cdevice.which) {
                SDL_GameControllerClose(gamepad_);
                gamepad_ = nullptr;
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Held controls, UI pointers and key states are all dropped, so that nothing stays
                // pressed while the window is in the background.
                mapper_.ReleaseAll();
                if (ui) ui->CancelAll();
                Input::Reset();
            }
            break;
        default:
            break;
    }
}

void SdlInput::EndFrame(float dt, bool mapKeys) {
    // With a gamepad open the sensor is not read, since the mapper sets the tilt from the stick.
    if (accelerometer_ && !gamepad_) {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(accelerometer_, data, 3) == 0) {
            // SDL reports metres per second squared; dividing gives multiples of gravity, so 4.9
            // becomes about 0.5. If the read fails, the last value stays.
            Input::SetAcceleration(Vector3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY);
        }
    }
    // Starts from an empty state each frame, so a pad that was pulled out leaves no trigger or
    // button set.
    pad_ = {};
    pressedPadButton_ = -1;
    if (!gamepad_) padDown_.fill(false);  // a pad pulled out holds nothing down
    if (gamepad_) {
        pad_.connected = true;
        pad_.leftX = Axis(gamepad_, SDL_CONTROLLER_AXIS_LEFTX);
        pad_.leftTrigger = Axis(gamepad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        pad_.rightTrigger = Axis(gamepad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        for (const ControlBinding& b : ControlTable()) {
            const key_bindings::PadButton button = key_bindings::Pad(b.control);
            pad_.buttons[static_cast<size_t>(b.control)] =
                button >= 0 && SDL_GameControllerGetButton(
                                   gamepad_, static_cast<SDL_GameControllerButton>(button)) != 0;
        }
        // Scans the raw buttons, bound or not, and does so even when `mapKeys` is false, so that a
        // button can be picked for rebinding. If several go down in one frame the lowest number
        // wins.
        for (int i = 0; i < key_bindings::kPadButtonCount; ++i) {
            const bool down = SDL_GameControllerGetButton(
                                  gamepad_, static_cast<SDL_GameControllerButton>(i)) != 0;
            if (down && !padDown_[static_cast<size_t>(i)] && pressedPadButton_ < 0)
                pressedPadButton_ = i;
            // Updated after the comparison, which needs last frame's value to tell a new press
            // from a held one.
            padDown_[static_cast<size_t>(i)] = down;
        }
    }
    if (mapKeys) {
        mapper_.Apply(pad_, accelerometer_ != nullptr, dt);
    } else {
        // Runs in each frame without mapping and does nothing once all is released. A key still
        // down when mapping resumes then counts as a new press.
        mapper_.ReleaseAll();
    }
}

}  // namespace lh::app

/*
 * Runs the desktop side of a game session. Init opens the window, then sets up the parts that draw
 * with its GL context; after that Frame or Show is called for each picture. Frame turns events
 * into input, steps the game and calls Draw, which puts the scene, the game's UI, ads and the
 * overlay into output_, and then copies that to the window. Show shares the drawing half and
 * leaves the stepping to its caller. Separate flags for the window and for ads track why the game
 * is paused, and divisor_ ties the window's size to the game's render resolution.
 */
#include "app/longhaul/frontend.hpp"

#include "app/longhaul/render/render_quality.hpp"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/longhaul/session.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"

namespace lh::app {
namespace {
using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}
// Counts from the first call, which fixes `start`, and goes on while the game is frozen.
double WallSeconds() {
    static const Clock::time_point start = Clock::now();
    return Since(start);
}
}  // namespace

Frontend::Frontend() = default;

// The SDL backend lives in the ImGui context, so it is shut down before the context goes. A failed
// Init can leave either one unset, hence the checks. The global event system is cleared only if it
// is still this object's own. Members are destroyed after this body in reverse order, so window_,
// declared first, outlasts those that hold GL objects.
Frontend::~Frontend() {
    ads_.Detach();
    audio_.Close();
    input_.Close();
    if (EventSystem::current() == &events_) EventSystem::SetCurrent(nullptr);
    if (imgui_) {
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
    }
}

// The order matters: the window brings the GL context that imguiGl_ and renderer_ need, and the
// fonts are loaded before UploadFonts hands them to GL. After a false return the object can only
// be destroyed; the destructor copes with a half-built one.
bool Frontend::Init(const Options& options) {
    if (!window_.Open(options.window)) return false;
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the overlay is worth a file
    ImGui::StyleColorsDark();
    fonts_.Load();
    if (!imguiGl_.Init() || !renderer_.Init()) return false;
    imguiGl_.UploadFonts();
    // A failure here does not fail Init: frames then run without the SDL backend, and Draw sets
    // the display size itself.
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context());
    ui_ = std::make_unique<UiDrawer>(fonts_);
    input_.Open();
    if (options.audio) audio_.Open();
    ads_.Attach(AdHelper::getInstance());
    EventSystem::SetCurrent(&events_);
    SyncScreenSize();
    return true;
}

// Does nothing while the drawable keeps its size. A 1920x1080 drawable with a divisor of 1.5 gives
// the game 1280x720; the lower bound of 1 covers a drawable that shrinks to nothing.
void Frontend::SyncScreenSize() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w == nativeWidth_ && h == nativeHeight_) return;
    nativeWidth_ = w;
    nativeHeight_ = h;
    // Keep the game's render-resolution divisor across window size changes.
    Screen::SetNativeSize(std::max(1, static_cast<int>(std::lround(w / divisor_))),
                          std::max(1, static_cast<int>(std::lround(h / divisor_))));
    // Taking the count again keeps Frame from reading a change made here as a request from the
    // game.
    seenResolutionChanges_ = Screen::resolutionChanges();
}

// Gives the UI drawer the GL name of an image's texture. A render texture is looked up by the
// address of its object, the same key the renderer has to use for its targets; a 2D texture goes
// through the texture cache. An image without a texture, or with one of another kind, yields null.
ImTextureID Frontend::TextureOf(const RawImage& image) {
    const Texture* texture = image.texture.get();
    if (!texture) return nullptr;
    GLuint id = 0;
    if (texture->kind() == TextureKind::RenderTexture) {
        id = renderer_.TargetTexture(reinterpret_cast<uintptr_t>(texture));
    } else if (texture->kind() == TextureKind::Texture2D) {
        id = renderer_.textures().Get(*texture);
    }
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(id));
}

void Frontend::HandleEvents(Session& session, bool& running) {
    input_.BeginFrame();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_.sdl(), &windowW, &windowH);
    // Read once for the whole queue: ImGui settles this flag in NewFrame, so it reflects the frame
    // before.
    const bool overlayHasPointer = overlay_.visible && ImGui::GetIO().WantCaptureMouse;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (overlay_.visible && imguiSdl_) ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) running = false;
        // Key repeats are skipped, otherwise holding F1 or F11 would toggle over and over.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.scancode == SDL_SCANCODE_F1) overlay_.visible = !overlay_.visible;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) window_.ToggleFullscreen();
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Events later in the same queue are then placed against the new size.
            SDL_GetWindowSize(window_.sdl(), &windowW, &windowH);
        }
        if (e.type == SDL_WINDOWEVENT) {
            // Leaving the window is the desktop's app pause: the game saves there.
            const auto ev = e.window.event;
            const bool leave = ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_MINIMIZED;
            const bool back = ev == SDL_WINDOWEVENT_FOCUS_GAINED || ev == SDL_WINDOWEVENT_RESTORED;
            // Window events that mean neither leaving nor returning have both flags false and stop
            // here. Minimising can send both a focus loss and a minimise; the second finds
            // appPaused_ already set, so the game hears of one pause.
            if (leave != back && leave != appPaused_) {
                appPaused_ = leave;
                session.loop().SendApplicationPause(leave);
            }
        }
        // An ad on the screen takes the presses meant for it, and every one while it covers
        // the game; releases still reach the game so that held controls let go.
        if ((ads_.blocking() || !overlayHasPointer) &&
            ads_.Handle(e, windowW, windowH, window_.drawableWidth(), window_.drawableHeight(),
                        WallSeconds())) {
            continue;
        }
        input_.Handle(e, windowW, windowH, overlayHasPointer ? nullptr : &events_);
    }
    injected_.Deliver(events_);
}

// The steps depend on their order: events and screen size come before the game's step, and drawing
// and sound come after it so that they show the state just reached.
bool Frontend::Frame(Session& session, float dt) {
    const auto start = Clock::now();
    bool running = true;
    HandleEvents(session, running);
    SyncScreenSize();
    // Read after the events, so a click that has just focused a text field already counts. While
    // the player types or rebinds a button, EndFrame is told so through its flag.
    const GameObject* focus = events_.selected();
    const bool typing = focus && focus->GetComponent<InputField>() &&
                        focus->GetComponent<InputField>()->isFocused();
    // The gamepad's presses are those of the frame before: they are read with the sensors.
    const bool rebinding = rebind_.Update(input_.pressedPadButton(), input_.padDown());
    input_.EndFrame(dt, !typing && !rebinding);

    // A full-window ad pauses the game as it would on a phone: frozen, silent, saved.
    ads_.Update(WallSeconds());
    // Acts only when the ad's state flips. If the window has already paused the game, no second
    // pause is sent, but the sound is still muted or restored.
    if (ads_.blocking() != adPaused_) {
        adPaused_ = ads_.blocking();
        if (!appPaused_) session.loop().SendApplicationPause(adPaused_);
        audio_.SetMuted(adPaused_);
    }
    // Under a blocking ad the session is not stepped at all, and both times read 0 instead of
    // repeating those of the last step.
    times_.logic = adPaused_ ? 0 : session.Step(dt);
    times_.physics = adPaused_ ? 0 : session.lastPhysicsSeconds();

    // The game asked for another resolution: render at it, scaled up to the window.
    if (Screen::resolutionChanges() != seenResolutionChanges_) {
        seenResolutionChanges_ = Screen::resolutionChanges();
        // The divisor is kept for SyncScreenSize, which applies it to later window sizes.
        divisor_ = Screen::FitRequestToNative(nativeWidth_, nativeHeight_);
    }

    const auto drawStart = Clock::now();
    Draw(session.scene(), Time::realtimeSinceStartup());
    times_.render = Since(drawStart);
    audio_.Sync(session.scene(), adPaused_ ? 0.0f : dt);

    // Draw sized output_ from the same drawable, so this is normally a copy pixel for pixel and
    // the nearest filter loses nothing. Framebuffer 0 is the window's own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, output_.width(), output_.height(), 0, 0, window_.drawableWidth(),
                      window_.drawableHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_.Present();
    times_.frame = Since(start);
    // Draw has already run, so the overlay shows these figures one frame late. The frame time
    // includes Present and any wait for the display in it.
    overlay_.Record(times_);
    return running;
}

// Neither steps the session nor feeds input_, and the ads' Update is not called. Every polled
// event reaches `onEvent`, a quit included.
bool Frontend::Show(Session& session, float dt,
                    const std::function<void(const SDL_Event&)>& onEvent) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        onEvent(e);
    }
    SyncScreenSize();
    Draw(session.scene(), Time::realtimeSinceStartup());
    audio_.Sync(session.scene(), dt);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, output_.width(), output_.height(), 0, 0, window_.drawableWidth(),
                      window_.drawableHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_.Present();
    return running;
}

// Fills frame_ from the scene, lets the quality settings adjust it, and renders it before any UI.
// Everything from NewFrame on is collected in ImGui's draw lists and reaches GL only in the last
// line.
void Frontend::Draw(Scene& scene, double realTime) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    builder_.Build(scene, frame_, w, realTime);
    ApplyRenderQuality(frame_, renderer_.shadowMapSize);
    // The UI draws without depth: the output has one only when the cameras draw into it.
    output_.Ensure(w, h, SceneRenderer::OutputNeedsDepth(frame_));
    renderer_.Render(frame_, output_.framebuffer(), w, h);
    builder_.FinishFrame();

    ImGuiIO& io = ImGui::GetIO();
    if (imguiSdl_) ImGui_ImplSDL2_NewFrame();
    // The SDL backend's NewFrame writes the window's size into these fields, so they are set after
    // it and before ImGui::NewFrame reads them. With the drawable's size and a scale of 1, one UI
    // unit is one pixel of output_.
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    // The background list puts the game's UI beneath ImGui's windows, while ads use the foreground
    // list and so cover the overlay as well.
    ui_->Draw(scene, *ImGui::GetBackgroundDrawList(), Vector2(w, h), this, realTime,
              frame_.screenCameras);
    times_.drawCalls = renderer_.stats().drawCalls;
    times_.uiGraphics = ui_->drawnGraphics();
    // The ad's clock is the wall's: the game's stands still while an ad covers it.
    ads_.Draw(*ImGui::GetForegroundDrawList(), fonts_, static_cast<float>(w), static_cast<float>(h),
              WallSeconds());
    overlay_.Draw(scene);
    ImGui::Render();
    // Bound again because the renderer's passes may have left another target bound.
    output_.Bind();
    imguiGl_.Render(ImGui::GetDrawData(), w, h);
}

// Reads output_, not the window, so the picture includes UI and overlay and stays readable after
// Present. glFinish waits for the drawing to complete first.
Pixels Frontend::ReadPixels() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output_.framebuffer());
    glFinish();
    return ReadFramebuffer(output_.width(), output_.height());
}

}  // namespace lh::app

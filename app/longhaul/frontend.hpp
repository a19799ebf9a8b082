#pragma once
#include <epoxy/gl.h>

#include <functional>
#include <memory>

#include "app/longhaul/audio/mixer.hpp"
#include "app/longhaul/dev_overlay.hpp"
#include "app/longhaul/gl/target.hpp"
#include "app/longhaul/input/rebind_panel.hpp"
#include "app/longhaul/input/sdl_input.hpp"
#include "app/longhaul/play/input_queue.hpp"
#include "app/longhaul/render/frame_builder.hpp"
#include "app/longhaul/render/frame_data.hpp"
#include "app/longhaul/render/scene_renderer.hpp"
#include "app/longhaul/screenshot.hpp"
#include "app/longhaul/ui/ad_overlay.hpp"
#include "app/longhaul/ui/fonts.hpp"
#include "app/longhaul/ui/imgui_gl.hpp"
#include "app/longhaul/ui/ui_drawer.hpp"
#include "app/longhaul/window.hpp"
#include "engine/ui/event_system.hpp"

struct ImGuiContext;

namespace lh::app {

class Session;

// The desktop front-end around a game session: one window, and per frame the events into
// input, one step of the game, the scene and its UI drawn, the sound mixed.
class Frontend : private UiDrawer::TextureSource {
  public:
    struct Options {
        Window::Options window;
        bool audio = true;
    };

    Frontend();
    ~Frontend() override;
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    bool Init(const Options& options);

    // One frame of `dt` seconds. False once the player closed the window.
    bool Frame(Session& session, float dt);
    // A frame the game was stepped for elsewhere (by a virtual player): the window's events
    // go to `onEvent` rather than to the game, then the scene is drawn, heard and shown.
    // False once the window was closed.
    bool Show(Session& session, float dt, const std::function<void(const SDL_Event&)>& onEvent);
    // Only the drawing half of a frame: the scene as it is now (tests, benchmarks).
    void Draw(Scene& scene, double realTime);
    // The last drawn frame, top row first.
    Pixels ReadPixels() const;

    Window& window() { return window_; }
    const FrameTimes& times() const { return times_; }
    DevOverlay& overlay() { return overlay_; }
    AdOverlay& ads() { return ads_; }
    EventSystem& events() { return events_; }
    // Events of a scripted player, delivered after the window's own in the next frame.
    InputQueue& injected() { return injected_; }
    int width() const { return output_.width(); }
    SceneRenderer& renderer() { return renderer_; }
    int height() const { return output_.height(); }

  private:
    ImTextureID TextureOf(const RawImage& image) override;
    void HandleEvents(Session& session, bool& running);
    void SyncScreenSize();

    Window window_;
    ImGuiContext* imgui_ = nullptr;
    bool imguiSdl_ = false;
    bool appPaused_ = false;  // the window lost focus or was minimised
    ImGuiGl imguiGl_;
    Fonts fonts_;
    std::unique_ptr<UiDrawer> ui_;
    SceneRenderer renderer_;
    FrameBuilder builder_;
    FrameData frame_;
    gl::RenderTarget output_;
    SdlInput input_;
    RebindPanel rebind_;
    AudioMixer audio_;
    EventSystem events_;
    InputQueue injected_;
    DevOverlay overlay_;
    AdOverlay ads_;
    bool adPaused_ = false;  // a full-window ad froze the game
    FrameTimes times_;
    int nativeWidth_ = 0, nativeHeight_ = 0;
    int seenResolutionChanges_ = 0;
    float divisor_ = 1;
};

}  // namespace lh::app

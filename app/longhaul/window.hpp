#pragma once
#include <SDL.h>

#include <string>

namespace lh::app {

// The SDL window and its OpenGL 3.3 core context. Without a display (no DISPLAY and no
// WAYLAND_DISPLAY) it opens SDL's offscreen driver on a surfaceless EGL display, so that
// screenshots and benchmarks run on machines with no X server.
class Window {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool hidden = false;  // for screenshots and benchmarks under a real display
        bool vsync = true;
        std::string title = "Longhaul";
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Returns false (with an error line) when no window or context can be made.
    bool Open(const Options& options);
    void Close();

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }
    bool offscreen() const { return offscreen_; }

    // Size of the drawable in pixels (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;

    void ToggleFullscreen();
    // The game's resolution request: a window of that size, or full screen at it.
    void SetResolution(int width, int height, bool fullscreen);
    void Present();

    static bool HasDisplay();

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    SDL_Rect windowed_{0, 0, 1280, 720};  // where the window was before going full screen
};

}  // namespace lh::app

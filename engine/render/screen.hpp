#pragma once

namespace lh {

// The screen the game renders to, in pixels. The front-end reports the window's size; the
// game may ask for a lower render resolution (SetResolution), which the front-end renders at
// and scales up. Input positions are in these pixels, origin lower left.
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static bool fullScreen() { return fullScreen_; }
    static float dpi() { return dpi_; }
    // Requests a render resolution; sizes below 1 are refused.
    static void SetResolution(int width, int height, bool fullScreen);
    // How many times the resolution was changed, so the front-end sees requests.
    static int resolutionChanges() { return changes_; }
    // -1 never sleeps (the driving scene keeps the screen on).
    static int sleepTimeout;

    // Front-end and tests: the native size of the window or display.
    static void SetNativeSize(int width, int height, float dpi = 96);
    // Takes the last requested resolution as a render scale for a display of this native
    // size, keeping the display's shape (a landscape request on a portrait window must not
    // squash it): the screen becomes the native size divided by the returned divisor (>= 1).
    static float FitRequestToNative(int nativeWidth, int nativeHeight);
    static void Reset();

  private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline bool fullScreen_ = true;
    static inline float dpi_ = 96;
    static inline int changes_ = 0;
};
inline int Screen::sleepTimeout = 0;
inline constexpr int kSleepNever = -1;

}  // namespace lh

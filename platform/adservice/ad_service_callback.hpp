#pragma once

namespace lh {

// What the advertising service reports about one request, on the service's own thread.
// A request's callback object is kept alive by the service until its last report.
class AdServiceCallback {
  public:
    virtual ~AdServiceCallback() = default;
    virtual void dismissed() = 0;  // the ad left the screen
    virtual void loaded() = 0;     // an ad is ready (for an availability query: one can be shown)
    virtual void error(int errCode) = 0;
    virtual void complete() = 0;  // watched to the end: a reward is due
    virtual void present() = 0;   // it is on screen
    virtual void click() = 0;
    virtual void skip() = 0;  // the player left before the end
    virtual void open() = 0;  // playback starts
};

}  // namespace lh

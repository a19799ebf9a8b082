#pragma once
#include <functional>

#include "platform/adservice/ad_service_callback.hpp"

namespace lh {

// The callback object handed to the advertising service with a request. Each method runs its
// slot, when set, on the service's thread; an empty slot makes the call a no-op. Slots must
// only queue work for the main thread (see TvEventManager).
class AdCallback final : public AdServiceCallback {
  public:
    std::function<void()> OnAdDismissed;
    std::function<void()> OnAdLoaded;
    std::function<void(int errCode)> OnAdError;
    std::function<void()> OnAdComplete;
    std::function<void()> OnAdPresent;
    std::function<void()> OnAdClick;
    std::function<void()> OnAdSkip;
    std::function<void()> OnAdOpen;

    void dismissed() override { Run(OnAdDismissed); }
    void loaded() override { Run(OnAdLoaded); }
    void error(int errCode) override {
        if (OnAdError) OnAdError(errCode);
    }
    void complete() override { Run(OnAdComplete); }
    void present() override { Run(OnAdPresent); }
    void click() override { Run(OnAdClick); }
    void skip() override { Run(OnAdSkip); }
    void open() override { Run(OnAdOpen); }

  private:
    static void Run(const std::function<void()>& slot) {
        if (slot) slot();
    }
};

}  // namespace lh

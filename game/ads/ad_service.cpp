/*
 * Decides which advertising service a request goes to: the installed source if there is one,
 * otherwise a wrapper around the platform's AdHelper. The source is one process-wide value behind
 * a mutex, so it can be replaced while another thread looks it up.
 */
#include "game/ads/ad_service.hpp"

#include <mutex>
#include <utility>

#include "platform/adservice/ad_helper.hpp"

namespace lh {
namespace {

class PlatformAdService final : public AdService {
  public:
    explicit PlatformAdService(std::shared_ptr<AdHelper> helper) : helper_(std::move(helper)) {}
    void showAd(std::string_view configId, std::shared_ptr<AdServiceCallback> callback) override {
        helper_->showAd(configId, std::move(callback));
    }
    void checkAdEnable(std::string_view configId,
                       std::shared_ptr<AdServiceCallback> callback) override {
        helper_->checkAdEnable(configId, std::move(callback));
    }
    void removeAd(std::string_view configId) override { helper_->removeAd(configId); }
    void setAdCanShow(bool canShow) override { helper_->setAdCanShow(canShow); }

  private:
    // Not null: GetAdServiceFromSource returns before building the wrapper when the platform has
    // no helper.
    std::shared_ptr<AdHelper> helper_;
};

std::mutex sourceMutex;
AdServiceSource& Source() {
    static AdServiceSource source;
    return source;
}

}  // namespace

void SetAdServiceSource(AdServiceSource source) {
    std::lock_guard lock(sourceMutex);
    Source() = std::move(source);
}

std::shared_ptr<AdService> GetAdServiceFromSource() {
    AdServiceSource source;
    {
        // Copied under the lock but called after it is released, so a source that itself calls
        // SetAdServiceSource does not deadlock on the mutex.
        std::lock_guard lock(sourceMutex);
        source = Source();
    }
    if (source) return source();
    std::shared_ptr<AdHelper> helper = AdHelper::getInstance();
    if (!helper) return nullptr;
    return std::make_shared<PlatformAdService>(std::move(helper));
}

}  // namespace lh

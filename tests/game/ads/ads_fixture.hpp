#pragma once
// A scene with the advertising bridge talking to a scripted service: every request is kept,
// and the test answers it through its callback object when and how it likes.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.hpp"
#include "game/ads/ad_service.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/ads/tv_event_manager.hpp"
#include "game/common/links.hpp"
#include "game/save/prefs.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

class ScriptedAdService final : public AdService {
  public:
    struct Request {
        std::string configId;
        std::shared_ptr<AdServiceCallback> callback;
    };

    void showAd(std::string_view configId, std::shared_ptr<AdServiceCallback> callback) override {
        // Thrown before anything is recorded, so a failing call leaves the lists as they were.
        if (throws) throw std::runtime_error("the service fell over");
        std::lock_guard lock(mutex);
        shown.push_back({std::string(configId), std::move(callback)});
    }
    void checkAdEnable(std::string_view configId,
                       std::shared_ptr<AdServiceCallback> callback) override {
        if (throws) throw std::runtime_error("the service fell over");
        std::lock_guard lock(mutex);
        queries.push_back({std::string(configId), std::move(callback)});
    }
    void removeAd(std::string_view configId) override { removed.emplace_back(configId); }
    void setAdCanShow(bool canShow) override { canShowCalls.push_back(canShow); }

    std::vector<std::string> ShownIds() const {
        std::vector<std::string> ids;
        for (const auto& r : shown) ids.push_back(r.configId);
        return ids;
    }
    // The list must not be empty. The callback is the one from the newest show request;
    // availability checks go to queries instead.
    AdServiceCallback& Last() { return *shown.back().callback; }

    bool throws = false;
    std::mutex mutex;
    std::vector<Request> shown;
    std::vector<Request> queries;
    std::vector<std::string> removed;
    std::vector<bool> canShowCalls;
};

// The grants a watched video pays out, counted.
class FakeRescueGrant : public Component, public RescueRewardLink {
  public:
    void RescueFromAd() override { ++rescues; }
    int rescues = 0;
};
class FakePayoutGrant : public Component, public PayoutRewardLink {
  public:
    void DoubleReward() override {
        // Counted before the throw, so a test can tell a payout that failed from one that was
        // never tried.
        ++doubles;
        if (fails) throw std::runtime_error("the payout panel is gone");
    }
    int doubles = 0;
    bool fails = false;
};
class FakeJobGrant : public Component, public JobRewardLink {
  public:
    void GetJobFromAd() override { ++jobs; }
    int jobs = 0;
};
class FakeServiceGrant : public Component, public ServiceRewardLink {
  public:
    void GrantService(std::string_view tag) override { tags.emplace_back(tag); }
    std::vector<std::string> tags;
};

class AdsFixture : public SceneFixture {
  protected:
    AdsFixture() : service(std::make_shared<ScriptedAdService>()) {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        TvAdsManager::ResetRunState();
        SetAdServiceSource([s = service] { return s; });
    }
    // The bridge loses its service and run state first, then the scene goes, and the store is
    // replaced last, so objects being destroyed still find the store they used.
    ~AdsFixture() override {
        SetAdServiceSource({});
        TvAdsManager::ResetRunState();
        scene.reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // Fetches the bridge anew on each call, so it stays right after a test has destroyed the old
    // object.
    TvAdsManager& ads() { return *TvAdsManager::Instance(); }

    std::shared_ptr<ScriptedAdService> service;
};

}  // namespace lh::test

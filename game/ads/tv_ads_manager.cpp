/*
 * Passes ad requests to the service and brings its answers back to the game. A request is wrapped
 * in an `AdCallback` whose slots share one pending answer; the first slot to fire settles it and
 * queues the caller's callback through `TvEventManager`. Show requests end in `ShowAd`, which
 * drops the kinds a player has paid to remove. The pacing counters and the clock are static, so
 * they outlive a manager, while the service object belongs to the instance.
 */
#include "game/ads/tv_ads_manager.hpp"

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/ads/counting_pacer.hpp"
#include "game/ads/tv_event_manager.hpp"
#include "game/save/prefs.hpp"
#include "platform/adservice/ad_placement.hpp"

namespace lh {
namespace {

// Set only by `Instance`; a manager added to a scene in another way is not recorded here.
Ref<TvAdsManager> managerInstance;

// What one request hands back to its caller. The service may report more than one result,
// or report them late; the first one settles the request and the rest are dropped. Shared
// between the service's thread (settling) and the main thread (answering).
template <class Callback>
struct PendingAnswer {
    PendingAnswer(Callback cb, const Tracked* requester)
        : callback(std::move(cb)),
          requesterLife(requester ? requester->Life() : nullptr),
          hasRequester(requester != nullptr) {}

    // Any thread: true for the first result only.
    bool Settle() { return !settled.exchange(true, std::memory_order_acq_rel); }
    // Main thread: the requester, if there was one, is still there.
    bool RequesterAlive() const { return !hasRequester || (requesterLife && requesterLife->alive); }

    Callback callback;
    // The token is held instead of the requester's pointer, so the check still works after the
    // requester has been destroyed.
    std::shared_ptr<LifeToken> requesterLife;
    // Tells a request made without a requester, which is always answered, from one whose requester
    // may go away.
    bool hasRequester;
    // `exchange` returns the former value, so when two results arrive at once exactly one reads
    // false and wins.
    std::atomic<bool> settled{false};
};

using ResultAnswer = PendingAnswer<std::function<void(bool)>>;

// The skip callback shares the base's `settled` flag, so complete, error and skip compete for one
// answer.
struct RewardAnswer : ResultAnswer {
    RewardAnswer(std::function<void(bool)> cb, std::function<void()> skip, const Tracked* requester)
        : ResultAnswer(std::move(cb), requester), skipCallback(std::move(skip)) {}
    std::function<void()> skipCallback;
};

// The queued action holds the shared state, which keeps the callback alive until it runs. The
// requester is checked inside the action, not when it is posted, because it may go away in
// between.
template <class State>
void AnswerOnMainThread(const std::shared_ptr<State>& state, bool result, std::string line,
                        bool errorLine) {
    TvEventManager::QueueRunMainThread([state, result, line = std::move(line), errorLine] {
        // The engine's log belongs to the main thread, so the line is written here.
        errorLine ? Log::Error(line) : Log::Info(line);
        if (state->RequesterAlive() && state->callback) state->callback(result);
    });
}

}  // namespace

TvAdsManager* TvAdsManager::Instance() {
    // A manager or object already marked for destruction counts as gone, so callers are not handed
    // one that is about to vanish.
    if (TvAdsManager* live = managerInstance.Get();
        live && !live->destroyRequested() && !live->gameObject().destroyRequested()) {
        return live;
    }
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    GameObject* go = scene->CreateGameObject("TovelAdsManager");
    go->dontDestroyOnLoad = true;
    TvAdsManager* manager = go->AddComponent<TvAdsManager>();
    managerInstance = manager;
    TvEventManager::InitManager();  // Awake may wait for a scene batch to close
    return manager;
}

// Only static state is reset; the permission flag and the service object of a live manager stay as
// they are.
void TvAdsManager::ResetRunState() {
    IsRewardEnable = true;
    InterAdCount = 0;
    nativeAdCount = 0;
    nativeShowTime = 0;
    TvEventManager::Queue().Clear();
}

void TvAdsManager::Awake() { TvEventManager::InitManager(); }

// The service is made on first use. A failed attempt leaves the pointer null, so the next request
// tries again; callers must check for null each time.
AdService* TvAdsManager::Service() {
    if (adHelper) return adHelper.get();
    try {
        adHelper = GetAdServiceFromSource();
    } catch (const std::exception& e) {
        Log::Error(std::string("广告服务不可用：") + e.what());
        adHelper.reset();
    } catch (...) {
        Log::Error("广告服务不可用");
        adHelper.reset();
    }
    return adHelper.get();
}

// Calls the callback directly, within the request that failed. Whatever it throws ends here, so
// the code asking for an ad never sees it.
void TvAdsManager::AnswerNoAd(const std::shared_ptr<AdCallback>& callback) {
    if (!callback) return;
    try {
        callback->error(kNoService);
    } catch (...) {
        Log::Error("广告回调出错");
    }
}

void TvAdsManager::ShowAd(std::string_view configId, std::shared_ptr<AdCallback> callback) {
    // For example, with `member` false an interstitial request is answered "no ad" before the
    // service is even created, while `kReward` goes on.
    if (!IsRewarded(AdKindOf(configId)) && !Prefs::member()) {
        Log::Info("已去除广告：" + std::string(configId));
        AnswerNoAd(callback);
        return;
    }
    AdService* service = Service();
    if (!service) {
        Log::Info("没有广告服务：" + std::string(configId));
        AnswerNoAd(callback);
        return;
    }
    // The service may have reported a result before it throws. Callbacks built by `ShowReward`
    // then drop the second answer through `Settle`.
    try {
        service->showAd(configId, callback);
    } catch (...) {
        Log::Error("广告请求失败：" + std::string(configId));
        AnswerNoAd(callback);
    }
}

void TvAdsManager::HideAd(std::string_view configId) {
    AdService* service = Service();
    if (!service) return;
    try {
        service->removeAd(configId);
    } catch (...) {
        Log::Error("移除广告失败：" + std::string(configId));
    }
}

void TvAdsManager::CheckAdEnable(std::string_view configId, std::function<void(bool)> callback,
                                 const Tracked* requester) {
    // Both slots capture the same state, so whichever fires first decides the answer. A null
    // `callback` is allowed: the result is then only logged.
    auto state = std::make_shared<ResultAnswer>(std::move(callback), requester);
    auto cb = std::make_shared<AdCallback>();
    cb->OnAdError = [state](int errCode) {
        if (!state->Settle()) return;
        AnswerOnMainThread(state, false, "广告不可用：code=" + std::to_string(errCode), true);
    };
    cb->OnAdLoaded = [state] {
        if (!state->Settle()) return;
        AnswerOnMainThread(state, true, "广告可用", false);
    };
    AdService* service = Service();
    if (!service) return AnswerNoAd(cb);
    try {
        service->checkAdEnable(configId, cb);
    } catch (...) {
        AnswerNoAd(cb);
    }
}

void TvAdsManager::CheckRewardEnable(std::function<void(bool)> callback, const Tracked* requester) {
    CheckAdEnable(kReward, std::move(callback), requester);
}

void TvAdsManager::SetAdCanShow(bool canShow) {
    // Set before the service is asked, so the flag holds the last request even if the service is
    // missing or throws.
    isAdCanShow = canShow;
    AdService* service = Service();
    if (!service) return;
    try {
        service->setAdCanShow(canShow);
    } catch (...) {
        Log::Error("设置广告开关失败");
    }
}

void TvAdsManager::ShowReward(std::function<void(bool)> callback,
                              std::function<void()> skipCallback, std::string_view configId,
                              const Tracked* requester) {
    auto state =
        std::make_shared<RewardAnswer>(std::move(callback), std::move(skipCallback), requester);
    auto cb = std::make_shared<AdCallback>();
    cb->OnAdComplete = [state] {
        if (!state->Settle()) return;
        AnswerOnMainThread(state, true, "激励视频播放完成，发放奖励", false);
    };
    cb->OnAdError = [state](int errCode) {
        if (!state->Settle()) return;
        AnswerOnMainThread(state, false, "激励视频出错：code=" + std::to_string(errCode), false);
    };
    cb->OnAdSkip = [state] {
        if (!state->Settle()) return;
        // Queued by hand because `AnswerOnMainThread` would call the result callback, while a skip
        // has its own callback without an argument.
        TvEventManager::QueueRunMainThread([state] {
            Log::Info("激励视频被跳过");
            if (state->RequesterAlive() && state->skipCallback) state->skipCallback();
        });
    };
    ShowAd(configId, std::move(cb));
}

// Interstitial and native requests are paced by separate counters, so one kind does not advance
// the other.
void TvAdsManager::ShowInterstitial(int countTag, int showCount, std::string_view configId) {
    if (CountPacedRequest(InterAdCount, countTag, showCount, kInterstitialCountLabel)) {
        ShowAd(configId, nullptr);
    }
}

void TvAdsManager::ShowNative(int countTag, int showCount, std::string_view configId) {
    if (CountPacedRequest(nativeAdCount, countTag, showCount, kNativeCountLabel)) {
        ShowAd(configId, nullptr);
    }
}

// With an interval of 30, a first call at 100 s only starts the clock, one at 120 s is held back
// (100 > 90), and one at 130 s shows an ad and moves the clock to 130. A call that is held back
// drops `cb` without an answer.
void TvAdsManager::ShowNative(float interval, std::shared_ptr<AdCallback> cb) {
    const double now = Time::realtimeSinceStartup();
    if (nativeShowTime == 0) {
        nativeShowTime = now;
        return;
    }
    if (nativeShowTime <= now - interval) {
        // The clock moves before the request, so one that then fails uses up the interval too.
        nativeShowTime = now;
        ShowAd(kNative, std::move(cb));
    }
}

}  // namespace lh

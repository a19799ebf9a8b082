#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/adservice/ad_placement.hpp"
#include "platform/adservice/ad_service_callback.hpp"
#include "platform/adservice/ad_settings.hpp"

namespace lh {

// Error codes the service reports through AdServiceCallback::error.
enum class AdError : int {
    NoFill = 1,            // no ad available for the placement now
    AdsDisabled = 2,       // setAdCanShow(false) is in force
    UnknownPlacement = 3,  // the id names no kind of ad
    Busy = 4,              // another full-screen ad is on screen
    PlaybackFailed = 5,
    ServiceStopped = 6,  // the service shut down before the request was done
    Removed = 7,         // removeAd came before the ad was shown
};

// A full-screen ad the front-end should draw over the game until the player is done.
struct AdPresentation {
    uint64_t id = 0;
    std::string configId;
    AdKind kind = AdKind::Unknown;
    double videoSeconds = 0;  // how long the video runs before it counts as watched
};

// The simulated advertising service. It answers every request on its own thread, after the
// configured delay, through the request's callback object. What callers can rely on:
//   - a rewarded request gets exactly one of complete, error or skip (then dismissed after
//     complete or skip); an ad that is shown is first reported loaded, open and present;
//   - an availability query gets exactly one of loaded or error;
//   - once setAdCanShow(false) has returned, no ad is opened or presented until
//     setAdCanShow(true); requests made meanwhile fail with AdsDisabled, banners on screen
//     are dismissed;
//   - removeAd takes banners, native ads and interstitials of a placement off the screen,
//     and cancels those still loading (error Removed);
//   - after Shutdown, requests are answered at once with ServiceStopped on the caller's
//     thread; those still open when it stopped got that error from the service thread
//     (banners still on screen: dismissed).
// With a front-end attached, a full-screen ad waits for AnswerPresentation: the player
// watched it to the end or skipped it. Without one the configured outcome answers.
// Callbacks must not wait for the thread that calls into the service, nor drop the last
// reference to it.
class AdHelper {
  public:
    explicit AdHelper(const AdServiceSettings& settings = {});
    ~AdHelper();
    AdHelper(const AdHelper&) = delete;
    AdHelper& operator=(const AdHelper&) = delete;

    // The process-wide service, started on first use.
    static std::shared_ptr<AdHelper> getInstance();
    // Settings for the process-wide service, now and for any later one.
    static void ConfigureInstance(const AdServiceSettings& settings);
    // Stops the process-wide service and joins its thread; holders keep a stopped service.
    static void ShutdownInstance();

    void showAd(std::string_view configId, std::shared_ptr<AdServiceCallback> callback);
    void checkAdEnable(std::string_view configId, std::shared_ptr<AdServiceCallback> callback);
    void removeAd(std::string_view configId);
    void setAdCanShow(bool canShow);
    bool adCanShow() const;

    void SetSettings(const AdServiceSettings& settings);
    AdServiceSettings settings() const;

    // The front-end side.
    void AttachFrontEnd(bool attached);
    // The full-screen ad to draw now, if any.
    bool CurrentPresentation(AdPresentation& out) const;
    // The player is done with a presentation; false if it is not the current one.
    bool AnswerPresentation(uint64_t id, bool watchedToEnd);
    // Placement ids of the banners, native ads and icons on screen.
    void ShownPlacements(std::vector<std::string>& out) const;
    // Changes whenever the presentation or the placements on screen change.
    uint64_t screenRevision() const;

    // Answers what is still open with ServiceStopped and joins the thread. Idempotent.
    void Shutdown();

  private:
    using Clock = std::chrono::steady_clock;
    enum class Op { ShowDue, CheckDue, Finish, Remove, HideAll };
    enum class Method { Dismissed, Loaded, Error, Complete, Present, Click, Skip, Open };

    struct Request {
        uint64_t id = 0;
        std::string configId;
        AdKind kind = AdKind::Unknown;
        std::shared_ptr<AdServiceCallback> callback;
        bool allowedWhenAsked = true;
        bool availabilityQuery = false;
        AdOutcome outcome = AdOutcome::Complete;  // the answer when nobody else gives one
    };
    struct Event {
        Clock::time_point due;
        uint64_t sequence = 0;
        Op op = Op::ShowDue;
        uint64_t request = 0;
        bool watched = false;  // Finish
        std::string configId;  // Remove
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    struct Call {
        std::shared_ptr<AdServiceCallback> callback;
        Method method;
        int code = 0;
    };
    struct Shown {
        uint64_t request;
        std::string configId;
    };

    void Run();
    void Post(Event event);  // under the lock
    uint64_t AddRequest(std::string_view configId, std::shared_ptr<AdServiceCallback> callback,
                        bool availabilityQuery);
    void Process(const Event& event);
    void ProcessShow(Request& request);
    void ProcessFinish(uint64_t id, bool watched);
    void ProcessRemove(const std::string& configId);
    void HideShown(size_t index);
    void Report(const Request& request, Method method, int code = 0);
    void Fail(uint64_t id, AdError code);
    void Close(uint64_t id);
    void ClearPresentation();
    void Deliver(std::unique_lock<std::mutex>& lock);
    static void Invoke(const Call& call);
    Clock::time_point DueAfter(double seconds) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable delivered_;
    std::priority_queue<Event, std::vector<Event>, Later> events_;
    std::unordered_map<uint64_t, Request> requests_;
    std::vector<Shown> shown_;
    std::vector<Call> calls_;  // reports waiting to be delivered, service thread only
    uint64_t presenting_ = 0;  // the request on the full screen
    bool awaitingFrontEnd_ = false;
    AdPresentation presentation_;
    AdServiceSettings settings_;
    std::mt19937 random_;
    bool frontEnd_ = false;
    bool canShow_ = true;
    bool stopping_ = false;
    bool stopped_ = false;
    bool delivering_ = false;
    uint64_t nextId_ = 1;
    uint64_t nextSequence_ = 0;
    uint64_t revision_ = 0;
    std::mutex joinMutex_;  // two threads may shut down at once
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace lh

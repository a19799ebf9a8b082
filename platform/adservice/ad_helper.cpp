/*
 * Simulates an ad service on a thread of its own. Callers' requests and removals become timed
 * events under mutex_; Run takes them in order of due time, Process turns them into reports in
 * calls_, and Deliver hands those to the callbacks with the lock released. A request stays in
 * requests_ from AddRequest until Close, and its id links it to its events, to its entry in shown_
 * and to presenting_. The process-wide instance has a separate mutex, which is taken before mutex_
 * where both are held.
 */
#include "platform/adservice/ad_helper.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace lh {

namespace {
std::mutex instanceMutex;
std::shared_ptr<AdHelper> instance;
AdServiceSettings instanceSettings;
}  // namespace

std::shared_ptr<AdHelper> AdHelper::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        // The service thread must be gone before the program's static objects are: at exit,
        // stop it first (handlers registered now run before what was built before).
        static const bool stopsAtExit = [] {
            return std::atexit([] { ShutdownInstance(); }) == 0;
        }();
        (void)stopsAtExit;
        instance = std::make_shared<AdHelper>(instanceSettings);
    }
    return instance;
}

void AdHelper::ConfigureInstance(const AdServiceSettings& settings) {
    std::lock_guard lock(instanceMutex);
    instanceSettings = settings;
    if (instance) instance->SetSettings(settings);
}

void AdHelper::ShutdownInstance() {
    std::shared_ptr<AdHelper> stopping;
    {
        std::lock_guard lock(instanceMutex);
        // Only the pointer is taken under the lock. Joining happens after it is released, so a
        // callback that calls getInstance while the thread winds down does not deadlock; it gets a
        // new service.
        stopping = std::move(instance);
    }
    if (stopping) stopping->Shutdown();
}

// Seed 0 draws a seed from the random device, while another value makes the sequence of draws
// repeatable.
AdHelper::AdHelper(const AdServiceSettings& settings)
    : settings_(settings), random_(settings.seed != 0 ? settings.seed : std::random_device{}()) {
    std::lock_guard lock(mutex_);  // the thread id is read under the lock
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
}

AdHelper::~AdHelper() {
    Shutdown();
    if (thread_.joinable()) thread_.detach();  // only when the service thread itself ends us
}

// Run looks at stopping_ between events, so a batch being delivered is finished first. A second
// caller waits on joinMutex_ until the first has joined, then finds the thread no longer joinable.
// The id test is there because a thread cannot join itself.
void AdHelper::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    std::lock_guard join(joinMutex_);
    if (thread_.joinable() && std::this_thread::get_id() != threadId_) thread_.join();
}

// Negative seconds count as 0, which makes the event due at once.
AdHelper::Clock::time_point AdHelper::DueAfter(double seconds) const {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(std::max(seconds, 0.0)));
}

void AdHelper::Post(Event event) {
    // The sequence number decides between events with the same due time: the one posted first runs
    // first. The caller's value is overwritten. Needs mutex_ held.
    event.sequence = nextSequence_++;
    events_.push(std::move(event));
    // Run may be sleeping towards a later event, so it has to look at the head of the queue again.
    wake_.notify_all();
}

uint64_t AdHelper::AddRequest(std::string_view configId,
                              std::shared_ptr<AdServiceCallback> callback, bool availabilityQuery) {
    Request r;
    r.id = nextId_++;
    r.configId = std::string(configId);
    r.kind = AdKindOf(configId);
    r.callback = std::move(callback);
    // Remembers the switch as it stood at the time of asking: a request made while ads are off
    // fails even if they are on again when its delay ends.
    r.allowedWhenAsked = canShow_;
    r.availabilityQuery = availabilityQuery;
    const uint64_t id = r.id;
    requests_.emplace(id, std::move(r));
    return id;
}

void AdHelper::showAd(std::string_view configId, std::shared_ptr<AdServiceCallback> callback) {
    std::unique_lock lock(mutex_);
    if (stopped_) {
        // The callback may call back into the service, which would deadlock if mutex_ were still
        // held.
        lock.unlock();
        if (callback) callback->error(static_cast<int>(AdError::ServiceStopped));
        return;
    }
    const uint64_t id = AddRequest(configId, std::move(callback), false);
    Post({DueAfter(settings_.delay), 0, Op::ShowDue, id, false, {}});
}

void AdHelper::checkAdEnable(std::string_view configId,
                             std::shared_ptr<AdServiceCallback> callback) {
    std::unique_lock lock(mutex_);
    if (stopped_) {
        lock.unlock();
        if (callback) callback->error(static_cast<int>(AdError::ServiceStopped));
        return;
    }
    const uint64_t id = AddRequest(configId, std::move(callback), true);
    Post({DueAfter(settings_.delay), 0, Op::CheckDue, id, false, {}});
}

void AdHelper::removeAd(std::string_view configId) {
    std::lock_guard lock(mutex_);
    // Due now, so it overtakes a show still waiting out its delay: with a delay of 0.5 s, a show
    // asked for 0.1 s earlier is cancelled before it opens.
    Post({Clock::now(), 0, Op::Remove, 0, false, std::string(configId)});
}

void AdHelper::setAdCanShow(bool canShow) {
    std::unique_lock lock(mutex_);
    canShow_ = canShow;
    if (canShow) return;
    // This takes down what is in shown_; a full-screen ad already open runs on. Waiting shows fail
    // when they come due if canShow_ is still false.
    Post({Clock::now(), 0, Op::HideAll, 0, false, {}});
    // Reports already on their way may include an ad being opened: let them land first, so
    // that nothing is opened once this returns.
    if (std::this_thread::get_id() != threadId_) {
        // Skipped on the service thread, where a callback would be waiting for its own batch to
        // end.
        delivered_.wait(lock, [this] { return !delivering_; });
    }
}

bool AdHelper::adCanShow() const {
    std::lock_guard lock(mutex_);
    return canShow_;
}

void AdHelper::SetSettings(const AdServiceSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

AdServiceSettings AdHelper::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdHelper::AttachFrontEnd(bool attached) {
    std::lock_guard lock(mutex_);
    frontEnd_ = attached;
    if (attached || !awaitingFrontEnd_) return;
    // Nobody left to answer: the service does.
    awaitingFrontEnd_ = false;
    const auto it = requests_.find(presenting_);
    // The outcome chosen when the ad opened stands in for the player: Complete counts as watched,
    // Skip does not.
    const bool watched = it != requests_.end() && it->second.outcome == AdOutcome::Complete;
    // The front-end loses the ad now, but presenting_ stays set until the Finish event is
    // processed, so another full-screen show still fails with Busy.
    presentation_.id = 0;
    ++revision_;
    Post({Clock::now(), 0, Op::Finish, presenting_, watched, {}});
}

// When nothing is presented, the result is false and out is left untouched.
bool AdHelper::CurrentPresentation(AdPresentation& out) const {
    std::lock_guard lock(mutex_);
    if (presentation_.id == 0) return false;
    out.id = presentation_.id;
    out.configId.assign(presentation_.configId);
    out.kind = presentation_.kind;
    out.videoSeconds = presentation_.videoSeconds;
    return true;
}

bool AdHelper::AnswerPresentation(uint64_t id, bool watchedToEnd) {
    std::lock_guard lock(mutex_);
    if (!awaitingFrontEnd_ || presenting_ != id || id == 0) return false;
    // Clearing this makes a second answer for the same id return false, so only one Finish is
    // posted for it.
    awaitingFrontEnd_ = false;
    presentation_.id = 0;
    ++revision_;
    Post({Clock::now(), 0, Op::Finish, id, watchedToEnd, {}});
    return true;
}

void AdHelper::ShownPlacements(std::vector<std::string>& out) const {
    std::lock_guard lock(mutex_);
    out.clear();
    for (const auto& s : shown_) out.push_back(s.configId);
}

uint64_t AdHelper::screenRevision() const {
    std::lock_guard lock(mutex_);
    return revision_;
}

void AdHelper::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (events_.empty()) {
            // After each wake the loop starts over, because stopping_ may be set or an earlier
            // event may have arrived.
            wake_.wait(lock);
            continue;
        }
        const Clock::time_point due = events_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        const Event event = events_.top();
        events_.pop();
        // Process runs under the lock and only collects reports; the callbacks run in Deliver.
        Process(event);
        Deliver(lock);
    }
    // Whatever is still open gets its last report now.
    std::vector<uint64_t> open;
    // Ids are collected first because Close erases from the map being walked. Sorting them gives
    // the oldest request its report first, as ids grow with each request.
    for (const auto& [id, r] : requests_) open.push_back(id);
    std::sort(open.begin(), open.end());
    for (uint64_t id : open) {
        const bool onScreen = std::any_of(shown_.begin(), shown_.end(),
                                          [id](const Shown& s) { return s.request == id; });
        // A full-screen ad is not in shown_, so one still open here gets ServiceStopped.
        if (onScreen) {
            Report(requests_.at(id), Method::Dismissed);
            Close(id);
        } else {
            Fail(id, AdError::ServiceStopped);
        }
    }
    shown_.clear();
    ClearPresentation();
    // Set before Deliver releases the lock, so no request can slip in after the loop above and
    // stay unanswered. Requests accepted after stopping_ was set were closed by that loop.
    stopped_ = true;
    Deliver(lock);
}

void AdHelper::Process(const Event& event) {
    switch (event.op) {
        case Op::ShowDue:
        case Op::CheckDue: {
            const auto it = requests_.find(event.request);
            if (it == requests_.end()) return;  // cancelled meanwhile
            Request& r = it->second;
            if (event.op == Op::ShowDue) {
                ProcessShow(r);
                return;
            }
            if (!r.allowedWhenAsked || !canShow_) return Fail(r.id, AdError::AdsDisabled);
            if (r.kind == AdKind::Unknown) return Fail(r.id, AdError::UnknownPlacement);
            // The draw lies in [0, 1), so a fill of 1 always passes and 0 never does; with 0.8, a
            // draw of 0.85 gives NoFill.
            if (std::uniform_real_distribution<double>(0, 1)(random_) >= settings_.fill) {
                return Fail(r.id, AdError::NoFill);
            }
            Report(r, Method::Loaded);
            Close(r.id);
            return;
        }
        case Op::Finish:
            ProcessFinish(event.request, event.watched);
            return;
        case Op::Remove:
            ProcessRemove(event.configId);
            return;
        case Op::HideAll:
            while (!shown_.empty()) HideShown(shown_.size() - 1);
            return;
    }
}

void AdHelper::ProcessShow(Request& r) {
    if (r.kind == AdKind::Unknown) return Fail(r.id, AdError::UnknownPlacement);
    if (!r.allowedWhenAsked || !canShow_) return Fail(r.id, AdError::AdsDisabled);
    if (std::uniform_real_distribution<double>(0, 1)(random_) >= settings_.fill) {
        return Fail(r.id, AdError::NoFill);
    }
    if (!IsFullScreen(r.kind)) {
        // Walks backwards because HideShown erases entry i, which leaves the lower indices valid.
        for (size_t i = shown_.size(); i-- > 0;) {
            if (shown_[i].configId == r.configId) HideShown(i);  // a placement shows one ad
        }
        Report(r, Method::Loaded);
        Report(r, Method::Present);
        // The request stays open while the ad is shown, so that HideShown can later report
        // Dismissed to its callback.
        shown_.push_back({r.id, r.configId});
        ++revision_;
        return;
    }
    if (presenting_ != 0) return Fail(r.id, AdError::Busy);
    AdOutcome outcome = settings_.outcome;
    if (outcome == AdOutcome::Random) {
        // The range 0 to 2 covers Complete, Skip and Error, so it depends on Random staying last
        // in AdOutcome.
        outcome = static_cast<AdOutcome>(std::uniform_int_distribution<int>(0, 2)(random_));
    }
    if (outcome == AdOutcome::Error) return Fail(r.id, AdError::PlaybackFailed);
    // Kept on the request for AttachFrontEnd, which needs it if the front-end leaves before
    // answering.
    r.outcome = outcome;
    Report(r, Method::Loaded);
    Report(r, Method::Open);
    Report(r, Method::Present);
    presenting_ = r.id;
    ++revision_;
    if (frontEnd_) {
        // No Finish event is posted here: the ad stays open until the front-end answers or
        // detaches, unless a removal or shutdown ends it first.
        awaitingFrontEnd_ = true;
        presentation_ = {r.id, r.configId, r.kind, settings_.video};
    } else {
        Post({DueAfter(settings_.watch), 0, Op::Finish, r.id, outcome == AdOutcome::Complete, {}});
    }
}

void AdHelper::ProcessFinish(uint64_t id, bool watched) {
    // A Finish can arrive after ProcessRemove has closed its ad; the id then no longer matches and
    // nothing is reported twice.
    if (presenting_ != id || id == 0) return;
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Report(it->second, watched ? Method::Complete : Method::Skip);
    Report(it->second, Method::Dismissed);
    ClearPresentation();
    Close(id);
}

void AdHelper::ProcessRemove(const std::string& configId) {
    for (size_t i = shown_.size(); i-- > 0;) {
        if (shown_[i].configId == configId) HideShown(i);
    }
    std::vector<uint64_t> cancelled;
    for (const auto& [id, r] : requests_) {
        // Rewarded requests and availability queries survive a removal and still get their normal
        // answer.
        if (r.configId != configId || IsRewarded(r.kind) || r.availabilityQuery) continue;
        // The ad on the full screen was already opened, so it gets Dismissed below, not the error
        // Removed.
        if (id == presenting_) continue;
        cancelled.push_back(id);
    }
    std::sort(cancelled.begin(), cancelled.end());
    for (uint64_t id : cancelled) Fail(id, AdError::Removed);
    const auto it = requests_.find(presenting_);
    if (it != requests_.end() && it->second.configId == configId && !IsRewarded(it->second.kind)) {
        Report(it->second, Method::Dismissed);
        // Copied first, because ClearPresentation sets presenting_ to 0.
        const uint64_t id = presenting_;
        ClearPresentation();
        Close(id);
    }
}

void AdHelper::HideShown(size_t index) {
    const uint64_t id = shown_[index].request;
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
    ++revision_;
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Report(it->second, Method::Dismissed);
    Close(id);
}

void AdHelper::Report(const Request& r, Method method, int code) {
    // Requests without a callback are dropped here, which lets Invoke dereference the pointer
    // unchecked. The queued copy keeps the callback object alive after Close erases the request.
    if (r.callback) calls_.push_back({r.callback, method, code});
}

// Erases the request, so a caller's reference to it is dangling afterwards; ProcessShow therefore
// returns straight after failing one.
void AdHelper::Fail(uint64_t id, AdError code) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Report(it->second, Method::Error, static_cast<int>(code));
    Close(id);
}

void AdHelper::Close(uint64_t id) { requests_.erase(id); }

void AdHelper::ClearPresentation() {
    // Without a presentation to clear, the revision must not change, or the front-end would see a
    // change that did not happen.
    if (presenting_ == 0 && presentation_.id == 0) return;
    presenting_ = 0;
    awaitingFrontEnd_ = false;
    presentation_.id = 0;
    ++revision_;
}

void AdHelper::Deliver(std::unique_lock<std::mutex>& lock) {
    if (calls_.empty()) return;
    std::vector<Call> batch;
    batch.swap(calls_);
    // Set before the lock is released, so that setAdCanShow(false) can tell that callbacks are
    // still running and wait for them.
    delivering_ = true;
    lock.unlock();
    for (const Call& call : batch) Invoke(call);
    batch.clear();  // callback objects may be released here, outside the lock
    lock.lock();
    delivering_ = false;
    delivered_.notify_all();
}

void AdHelper::Invoke(const Call& call) {
    AdServiceCallback& cb = *call.callback;
    switch (call.method) {
        case Method::Dismissed:
            cb.dismissed();
            break;
        case Method::Loaded:
            cb.loaded();
            break;
        case Method::Error:
            cb.error(call.code);
            break;
        case Method::Complete:
            cb.complete();
            break;
        case Method::Present:
            cb.present();
            break;
        case Method::Click:
            cb.click();
            break;
        case Method::Skip:
            cb.skip();
            break;
        case Method::Open:
            cb.open();
            break;
    }
}

}  // namespace lh

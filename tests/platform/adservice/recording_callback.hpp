/*
 * Test double that turns each service callback into a named event and lets a test block until a
 * given event has arrived. Reports come in on the service's thread and pass through Add, which
 * runs the hook, stores the event under the mutex and wakes the waiters. The test thread reads
 * through const methods that take the same mutex.
 */
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adservice/ad_service_callback.hpp"

namespace lh::test {

// Records every report it gets, with the thread it came on.
class RecordingCallback : public AdServiceCallback {
  public:
    void dismissed() override { Add("dismissed"); }
    void loaded() override { Add("loaded"); }
    // The code is stored before the event is added, so a test woken by "error" already finds it in
    // lastError(). The lock is released first because Add takes the same non-recursive mutex.
    void error(int errCode) override {
        {
            std::lock_guard lock(mutex_);
            lastError_ = errCode;
        }
        Add("error");
    }
    void complete() override { Add("complete"); }
    void present() override { Add("present"); }
    void click() override { Add("click"); }
    void skip() override { Add("skip"); }
    void open() override { Add("open"); }

    // Hook run on the reporting thread, before the report is recorded.
    std::function<void(const std::string&)> onReport;

    // Returns a copy, so the caller can compare it while further reports arrive.
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int count(const std::string& what) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& e : events_) n += e == what;
        return n;
    }
    int lastError() const {
        std::lock_guard lock(mutex_);
        return lastError_;
    }
    // False as soon as one report came on the given thread; also true when nothing has been
    // recorded, so wait for an event first.
    bool cameFromAnotherThread(std::thread::id self) const {
        std::lock_guard lock(mutex_);
        for (const auto& id : threads_) {
            if (id == self) return false;
        }
        return true;
    }
    // Waits until `what` has been reported; the bound only keeps a broken service from
    // hanging the run.
    bool WaitFor(const std::string& what, int times = 1) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
            int n = 0;
            for (const auto& e : events_) n += e == what;
            return n >= times;
        });
    }

    // Waits until one of the given reports has come.
    bool WaitForOneOf(std::initializer_list<const char*> whats) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
            for (const auto& e : events_) {
                for (const char* w : whats) {
                    if (e == w) return true;
                }
            }
            return false;
        });
    }

  private:
    // The hook runs without the lock, so it may query this object or call the service. Since it is
    // read unlocked, set it before handing the callback over.
    void Add(const std::string& what) {
        if (onReport) onReport(what);
        {
            std::lock_guard lock(mutex_);
            events_.push_back(what);
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
    // Filled together with events_, so entry i is the thread that delivered event i.
    std::vector<std::thread::id> threads_;
    int lastError_ = 0;
};

}  // namespace lh::test

/*
 * Runs, suspends and frees timed routines. A co_await stores its condition in the promise; Tick
 * follows the child links to the innermost routine, tests that condition through Ready, and climbs
 * back through the parent links as routines end. A Coroutine owns its frame until Release; after
 * that a nested frame belongs to the awaiting routine's promise and a root to whoever holds the
 * handle. Frames come from a pool kept per thread.
 */
#include "engine/core/coroutine.hpp"

#include <array>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace lh {
namespace {
// Waits are compared with a little slack: ten steps of 0.1 s must count as one second.
constexpr double kTimeSlack = 1e-6;

bool Ready(const Coroutine::promise_type& p) {
    switch (p.wait) {
        case Coroutine::WaitKind::None:
            return true;
        case Coroutine::WaitKind::GameTime:
            return Time::time() + kTimeSlack >= p.until;
        case Coroutine::WaitKind::RealTime:
            return Time::realtimeSinceStartup() + kTimeSlack >= p.until;
        case Coroutine::WaitKind::NextFrame:
            // Strictly later: a wait noted in frame 10 is ready in frame 11, however often it is
            // ticked in frame 10.
            return Time::frameCount() > p.frame;
        case Coroutine::WaitKind::Until:
            return p.predicate && p.predicate();
        case Coroutine::WaitKind::Child:
            // Tick resumes a parent directly when its child ends, so this wait is never met by
            // testing it here.
            return false;
    }
    return true;
}

void Resume(Coroutine::Handle h) {
    auto& p = h.promise();
    // Cleared before resuming, because the routine may record its next wait during the resume;
    // clearing afterwards would wipe it.
    p.wait = Coroutine::WaitKind::None;
    p.predicate = nullptr;
    h.resume();
}
// Under the address sanitizer every frame goes back to the heap, where a routine used
// after its end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Spare frames by size in steps of 64 bytes; larger frames go to the heap each time.
class FramePool {
  public:
    static constexpr std::size_t kStep = 64, kClasses = 64;
    ~FramePool() {
        for (auto& spare : spares_)
            for (void* frame : spare) ::operator delete(frame);
    }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kClasses) return ::operator new(size);
        auto& spare = spares_[c];
        // Allocates the full size of the class, so that the block fits any later frame of that
        // class: 100 bytes fall in class 1 and take 128, which serves 65 to 128 bytes.
        if (spare.empty()) return ::operator new((c + 1) * kStep);
        void* frame = spare.back();
        spare.pop_back();
        return frame;
    }
    void Give(void* frame, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        spares_[c].push_back(frame);
    }

  private:
    // Sizes 1 to 64 give class 0; 4096 gives 63, the last one pooled, and 4097 gives 64, which
    // goes to the heap.
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    std::array<std::vector<void*>, kClasses> spares_;
};

FramePool& Frames() {
    thread_local FramePool pool;
    return pool;
}
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

// Logs and returns, which takes the routine to its final suspend point. Tick then sees a normal
// end, and a routine awaiting this one carries on.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed routine failed: ") + e.what());
    } catch (...) {
        Log::Error("timed routine failed");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) DestroyTree(handle_);
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) DestroyTree(handle_);
}

void Coroutine::await_suspend(Handle awaiting) {
    // Takes the frame away from the awaited Coroutine object, whose destructor would otherwise
    // destroy the child. The child is not run here: Tick finds the link once the awaiting routine
    // has suspended.
    Handle child = Release();
    awaiting.promise().wait = WaitKind::Child;
    awaiting.promise().child = child;
    child.promise().parent = awaiting;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    h.promise().wait = Coroutine::WaitKind::GameTime;
    // An absolute deadline: 0.5 seconds asked for at time 2 gives 2.5. Even zero seconds suspend
    // until a later Tick.
    h.promise().until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    h.promise().wait = Coroutine::WaitKind::RealTime;
    h.promise().until = Time::realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
    h.promise().wait = Coroutine::WaitKind::NextFrame;
    h.promise().frame = Time::frameCount();
}

void WaitUntil::await_suspend(Coroutine::Handle h) {
    h.promise().wait = Coroutine::WaitKind::Until;
    h.promise().predicate = std::move(predicate);
}

// Example: A awaits B, and B waits for the next frame. The next frame's Tick descends to B and
// resumes it; if B ends, its frame is destroyed and A runs on to its own next wait, all in one
// call.
bool Coroutine::Tick(Handle root) {
    Handle h = root;
    while (h.promise().child) h = h.promise().child;
    if (!h.done() && !Ready(h.promise())) return true;
    for (;;) {
        if (!h.done()) Resume(h);
        if (h.promise().child && !h.promise().child.done()) {
            h = h.promise().child;  // a new nested routine runs at once up to its first wait
            continue;
        }
        if (h.promise().child) {  // awaited an already finished routine
            Handle finished = std::exchange(h.promise().child, {});
            finished.destroy();
            continue;
        }
        if (!h.done()) return true;
        // The root's frame is left alive for the caller, who still holds the handle and frees it
        // with DestroyTree.
        if (h == root) return false;
        Handle parent = h.promise().parent;
        // Unlinked before the child is destroyed, so that no later walk follows a dangling handle.
        parent.promise().child = {};
        h.destroy();
        h = parent;  // the awaiting routine goes on in the same frame
    }
}

// The root must not be null, as its promise is read at once.
void Coroutine::DestroyTree(Handle root) {
    // Children first; a child's frame must not outlive the parent that owns its handle.
    Handle h = root;
    while (h.promise().child) h = h.promise().child;
    while (h) {
        // Read before destroy, since the promise lives inside the frame. The root yields an empty
        // handle, which ends the loop.
        Handle parent = h == root ? Handle{} : h.promise().parent;
        h.destroy();
        h = parent;
    }
}

}  // namespace lh

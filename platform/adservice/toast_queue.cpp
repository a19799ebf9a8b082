/*
 * Holds short messages in a bounded first-in, first-out queue: Push adds at the back, Pop takes
 * from the front, and one mutex per queue guards both.
 */
#include "platform/adservice/toast_queue.hpp"

namespace lh {

ToastQueue& ToastQueue::Global() {
    static ToastQueue queue;
    return queue;
}

void ToastQueue::MakeToast(std::string_view info, ToastLength length) {
    Global().Push(info, length);
}

void ToastQueue::Push(std::string_view text, ToastLength length) {
    std::lock_guard lock(mutex_);
    // Makes room before adding, so a 17th message pushes out the first and the size stays at 16.
    if (toasts_.size() >= kCapacity) toasts_.pop_front();
    toasts_.push_back(Toast{std::string(text), length});
}

bool ToastQueue::Pop(Toast& out) {
    std::lock_guard lock(mutex_);
    if (toasts_.empty()) return false;
    out.text.assign(toasts_.front().text);
    out.length = toasts_.front().length;
    toasts_.pop_front();
    return true;
}

size_t ToastQueue::size() const {
    std::lock_guard lock(mutex_);
    return toasts_.size();
}

void ToastQueue::Clear() {
    std::lock_guard lock(mutex_);
    toasts_.clear();
}

}  // namespace lh

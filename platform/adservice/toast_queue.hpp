#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace lh {

enum class ToastLength { Short, Long };

struct Toast {
    std::string text;
    ToastLength length = ToastLength::Short;
    // How long the front-end keeps it on screen.
    float seconds() const { return length == ToastLength::Long ? 3.5f : 2.0f; }
};

// Short messages for the front-end to show over the game, posted from any thread. Nobody
// drains it in a headless run, so it keeps only the newest kCapacity messages.
class ToastQueue {
  public:
    static constexpr size_t kCapacity = 16;

    static ToastQueue& Global();
    // A toast on the global queue, as the platform's UI thread would show it.
    static void MakeToast(std::string_view info, ToastLength length = ToastLength::Long);

    void Push(std::string_view text, ToastLength length);
    // The oldest message, if any; `out` keeps its string's storage for reuse.
    bool Pop(Toast& out);
    size_t size() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::deque<Toast> toasts_;
};

// The platform's general service: only its toast is used.
struct CommHelper {
    static void showToast(std::string_view info) {
        ToastQueue::Global().Push(info, ToastLength::Short);
    }
};

}  // namespace lh

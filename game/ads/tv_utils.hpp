#pragma once
#include <string_view>

#include "platform/adservice/toast_queue.hpp"

namespace lh {

// Short platform messages over the game (the test panel's feedback).
struct TvUtils {
    // A long toast, as the platform's UI thread shows it.
    static void MakeToast(std::string_view info) { ToastQueue::MakeToast(info, ToastLength::Long); }
    // Through the platform's general service.
    static void Toast(std::string_view info) { CommHelper::showToast(info); }
};

}  // namespace lh

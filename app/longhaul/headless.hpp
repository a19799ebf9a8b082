#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lh::app {

struct RunOptions {
    bool headless = false;
    int64_t frames = 0;
    float frameSeconds = 1.0f / 60.0f;
    std::optional<std::string> dataDir;
};

// Runs the loop without a window; returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace lh::app

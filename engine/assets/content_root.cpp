#include "engine/assets/content_root.hpp"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace lh {

namespace {
std::mutex rootMutex;  // the background loader reads the root from its thread
std::filesystem::path configuredRoot;
std::filesystem::path foundRoot;

std::filesystem::path Search() {
    if (const char* env = std::getenv("LONGHAUL_CONTENT"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            const auto candidate = dir / "content";
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
            if (dir == dir.root_path()) break;
        }
    }
    return std::filesystem::current_path(ec) / "content";
}
}  // namespace

std::filesystem::path ContentRoot() {
    std::lock_guard lock(rootMutex);
    if (!configuredRoot.empty()) return configuredRoot;
    if (foundRoot.empty()) foundRoot = Search();
    return foundRoot;
}

void SetContentRoot(std::filesystem::path root) {
    std::lock_guard lock(rootMutex);
    configuredRoot = std::move(root);
}

}  // namespace lh

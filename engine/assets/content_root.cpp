/*
 * Decides which directory holds the content and checks that content names are plain relative
 * paths. ContentRoot returns the root given to SetContentRoot if there is one, and otherwise the
 * result of Search, which is kept for later calls. The mutex guards both stored paths.
 */
#include "engine/assets/content_root.hpp"

#include <algorithm>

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
            // The parent of the root directory is the root itself, so without this break the walk
            // upwards would never end.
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
    // An empty path brings the searched root back.
    configuredRoot = std::move(root);
}

bool IsContentName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // The `<=` gives a trailing slash one more pass: "a/" ends with an empty part and is refused.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
        }
        start = slash + 1;
    }
    return true;
}

}  // namespace lh

/*
 * Decides whether a run can start and says how it ended. LaunchProblem goes from the options to
 * the content folder to the scene file and stops at the first thing wrong, so one line names one
 * cause. ReportFinalSave asks the store whether changes are still pending and turns the answer
 * into a last line and an exit code.
 */
#include "app/longhaul/launch_checks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/assets/content_root.hpp"
#include "engine/store/store.hpp"

namespace lh::app {
namespace {

// A scene is a file of content/scenes; a name with a path in it is no scene.
bool IsSceneName(const std::string& name) {
    return IsContentName(name) && name.find('/') == std::string::npos;
}

// Opening alone is not enough: a directory opens read-only and fails only at the read, so one byte
// is read too. An empty file reads 0 bytes and counts as readable.
std::string Unreadable(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    char byte = 0;
    const ssize_t read = ::read(fd, &byte, 1);
    // Kept before close(), which may set errno itself and so replace the reason.
    const int error = errno;
    ::close(fd);
    return read < 0 ? std::strerror(error) : std::string();
}

}  // namespace

std::string LaunchProblem(const RunOptions& options) {
    if (options.headless && options.screenshot) {
        return "longhaul: --screenshot draws a window's frame; it cannot be used with --headless";
    }
    if (!IsSceneName(options.firstScene)) {
        return "longhaul: --scene \"" + options.firstScene + "\" is not a scene name";
    }
    // With an error code these checks return false instead of throwing, so a folder that cannot be
    // examined is reported like a missing one.
    std::error_code ec;
    const std::filesystem::path root = ContentRoot();
    if (!std::filesystem::is_directory(root, ec)) {
        const char* env = std::getenv("LONGHAUL_CONTENT");
        if (env && *env) {
            return "longhaul: LONGHAUL_CONTENT is " + std::string(env) +
                   ", which is not a folder of game content";
        }
        return "longhaul: no game content at " + root.string() +
               " (set LONGHAUL_CONTENT to the game's content folder)";
    }
    const std::filesystem::path scene = root / "scenes" / (options.firstScene + ".json");
    if (!std::filesystem::exists(scene, ec)) {
        return "longhaul: no scene \"" + options.firstScene + "\" in " + (root / "scenes").string();
    }
    if (const std::string why = Unreadable(scene); !why.empty()) {
        return "longhaul: cannot read the scene file " + scene.string() + ": " + why;
    }
    return {};
}

int ReportFinalSave(const std::string& what, const std::string& dataDir) {
    Store& store = Store::Instance();
    if (!store.HasPendingChanges()) {
        std::printf("longhaul: %s, saved game in %s\n", what.c_str(), dataDir.c_str());
        return kExitPlayed;
    }
    const std::string why = store.LastError();
    std::fprintf(stderr, "longhaul: %s, but progress was NOT saved to %s (%s)\n", what.c_str(),
                 dataDir.c_str(), why.empty() ? "the store could not be written" : why.c_str());
    return kExitNotSaved;
}

}  // namespace lh::app

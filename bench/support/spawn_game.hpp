#pragma once
// Starts the game binary (LONGHAUL_BINARY) for the benchmarks that time the real process:
// its output thrown away, no sound device, and the display kept or taken away.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace lh::bench {

// The process's id, or 0 when it could not start. `extraEnv` entries are "NAME=value".
inline pid_t SpawnGame(const std::vector<std::string>& args, bool withDisplay,
                       std::vector<std::string> extraEnv = {}) {
    std::string binary = LONGHAUL_BINARY;
    std::vector<std::string> owned = args;
    std::vector<char*> argv{binary.data()};
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (!withDisplay &&
            (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")))
            continue;
        env.push_back(*e);
    }
    extraEnv.push_back("SDL_AUDIODRIVER=dummy");
    for (auto& e : extraEnv) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

}  // namespace lh::bench

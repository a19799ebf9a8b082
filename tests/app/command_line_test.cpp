// The real longhaul binary, run headless: what it refuses, the one line it says, the exit code.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <csignal>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/folder_lock.hpp"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the program could not be started for want of a pipe, which matches
// no code the tests expect.
struct GameRun {
    int exitCode = -1;
    std::string out, err;
};

// Reads until end of file or an error, then closes the descriptor, so the caller must not use it
// again. End of file comes once no process holds the pipe's write end.
std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fd);
    return text;
}

// Runs the program with the arguments, the environment changed as given ("" unsets).
GameRun RunGame(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output and error become the write ends of the two pipes, and execv
        // keeps them that way for the game.
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        // These changes happen after the fork, so the test process keeps its own environment. They
        // are applied in order, which lets a later entry for the same name override an earlier
        // one.
        for (const auto& [name, value] : env) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // SDL's dummy driver lets the game run on a machine without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        // execv takes pointers to non-const char but does not change the strings, so the casts are
        // sound. The list has to end with a null pointer.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and 127 is the shell's code for a command that was not found.
        _exit(127);
    }
    // The parent has to close its copies of the write ends, or Drain would wait forever for an end
    // of file.
    close(out[1]);
    close(err[1]);
    GameRun run;
    run.err = Drain(err[0]);
    run.out = Drain(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is reported as a shell does, so SIGKILL (9) becomes 137 and cannot pass
    // for one of the game's own codes.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Owns a fresh folder under the system's temporary path and removes it with its contents at the
// end of the scope. Anything still using the folder should be released before that.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a string it can modify.
        std::string pattern = (fs::temp_directory_path() / "lh-cli-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Returns void because the fatal ASSERT macros return from the function they stand in. A failure
// ends this helper, not the test that called it.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The table below fills these fields by position, so a new field belongs at the end with a default
// value.
struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // A whole line of stderr, with {data} for the data folder and {content} for the
    // source tree's content folder.
    std::string line;
    // Sets the stage in the data folder; may return a value to restore (run after the game).
    std::function<std::function<void()>(const fs::path& data)> before = nullptr;
    std::vector<std::pair<std::string, std::string>> env = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Replaces every occurrence of both marks. The search starts over after each replacement, so a
// value containing its own mark would loop forever. With a data folder /tmp/x, "{data}/store.db"
// becomes "/tmp/x/store.db".
std::string Fill(std::string text, const fs::path& data) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{data}", data.string()},
          {"{content}", std::string(LONGHAUL_SOURCE_DIR) + "/content"}}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), value);
    }
    return text;
}

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, RefusesWithOneClearLineAndItsExitCode) {
    const Case& c = GetParam();
    TempFolder data;
    // Holds the cleanup returned by the case's setup, which may be empty. It runs after the game
    // has exited and before the data folder goes, so a lock lasts for the whole run.
    std::function<void()> after;
    if (c.before) after = c.before(data.path());
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The driving scene unless the case names its own (the game starts on "Welcome").
    if (std::find(args.begin(), args.end(), "--scene") == args.end()) {
        args.insert(args.end(), {"--scene", "Main"});
    }
    // An empty value unsets the variable, so a setting in the developer's shell cannot leak in. A
    // case's own LONGHAUL_CONTENT comes later in the list and therefore wins.
    std::vector<std::pair<std::string, std::string>> env{{"LONGHAUL_CONTENT", ""}};
    for (const auto& [name, value] : c.env)
        env.emplace_back(Fill(name, data.path()), Fill(value, data.path()));
    const GameRun run = RunGame(LONGHAUL_BINARY, args, env);
    if (after) after();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // The added line breaks make this a whole-line match: extra text on either side of the
    // expected message fails, while the first line of stderr can still match.
    EXPECT_NE(("\n" + run.err).find("\n" + Fill(c.line, data.path()) + "\n"), std::string::npos)
        << run.err;
}

// Holds the folder as a running copy of the game does.
std::function<void()> HoldFolder(const fs::path& data) {
    // The lock lives on the heap because it has to outlast this function. std::function needs a
    // copyable callable, which a lambda owning a unique_ptr would not be, so the cleanup captures
    // a raw pointer and deletes it.
    auto* lock = new FolderLock;
    std::string why;
    EXPECT_EQ(lock->Acquire(data, why), FolderLock::Result::Locked);
    return [lock] { delete lock; };
}

// Another program holds the store's write lock for the whole run, the final save included.
std::function<void()> HoldStoreLock(const fs::path& data) {
    // A one-frame run lets the game create its store first; opening a missing file through SQLite
    // would give an empty database instead.
    EXPECT_EQ(RunGame(LONGHAUL_BINARY, {"--headless", "--frames", "1", "--data-dir", data.string()})
                  .exitCode,
              0);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((data / "store.db").c_str(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The connection stays open in the returned cleanup, which ends the transaction.
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    return [db] {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
}

std::function<void()> NewerStore(const fs::path& data) {
    EXPECT_EQ(RunGame(LONGHAUL_BINARY, {"--headless", "--frames", "1", "--data-dir", data.string()})
                  .exitCode,
              0);
    // Version 3 is one above the highest the expected message says this game can read, so the
    // store made by the run above now looks newer.
    Sql(data / "store.db", "PRAGMA user_version = 3");
    return nullptr;
}

// A content folder whose "Broken" scene cannot be read.
std::function<void()> BrokenSceneFile(const fs::path& data) {
    // Creates a directory under the scene file's name, so the path exists but reading it as a file
    // fails with "Is a directory".
    fs::create_directories(data / "content" / "scenes" / "Broken.json");
    return nullptr;
}

// Bad arguments and content expect code 2, a store that refuses at the start 3, and a failed final
// save 1. For the delta, 1e30 still fits in a float while 1e39 does not, so the two can take
// different paths to the same message. The lambda turns each case name into part of the test name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLine,
    testing::Values(
        Case{"DeltaNaN",
             {"--delta", "nan"},
             2,
             "--delta: seconds per frame must be a number from 0.0001 to 1, not nan"},
        Case{"DeltaHuge",
             {"--delta", "1e30"},
             2,
             "--delta: seconds per frame must be a number from 0.0001 to 1, not 1e30"},
        Case{"DeltaBeyondFloat",
             {"--delta", "1e39"},
             2,
             "--delta: seconds per frame must be a number from 0.0001 to 1, not 1e39"},
        Case{"DeltaZero",
             {"--delta", "0"},
             2,
             "--delta: seconds per frame must be a number from 0.0001 to 1, not 0"},
        Case{"FramesBeyondAnyRun",
             {"--frames", "99999999999"},
             2,
             "--frames: frames must be a whole number from 0 to 1000000000, not 99999999999"},
        Case{"FramesNegative",
             {"--frames", "-1"},
             2,
             "--frames: frames must be a whole number from 0 to 1000000000, not -1"},
        Case{"NoSuchScene",
             {"--scene", "NoSuchScene"},
             2,
             "longhaul: no scene \"NoSuchScene\" in {content}/scenes"},
        Case{"SceneOutsideContent",
             {"--scene", "../.."},
             2,
             "longhaul: --scene \"../..\" is not a scene name"},
        Case{"HeadlessScreenshot",
             {"--screenshot", "shot.png"},
             2,
             "longhaul: --screenshot draws a window's frame; it cannot be used with --headless"},
        Case{"ContentPointsNowhere",
             {},
             2,
             "longhaul: LONGHAUL_CONTENT is /no/such/folder, which is not a folder of game "
             "content",
             nullptr,
             {{"LONGHAUL_CONTENT", "/no/such/folder"}}},
        Case{"UnreadableSceneFile",
             {"--scene", "Broken"},
             2,
             "longhaul: cannot read the scene file {data}/content/scenes/Broken.json: Is a "
             "directory",
             BrokenSceneFile,
             {{"LONGHAUL_CONTENT", "{data}/content"}}},
        Case{"SecondCopyOnOneFolder",
             {"--frames", "5"},
             3,
             "error: store: {data} is in use by another copy of the game; this one does not "
             "start, so that neither overwrites the other's progress",
             HoldFolder},
        Case{"NewerStore",
             {"--frames", "5"},
             3,
             "error: store: {data}/store.db was saved by a newer version of the game (store "
             "version 3, this version reads up to 2); it is left as it is, and this version "
             "neither reads nor saves it",
             NewerStore},
        Case{"FinalWriteFails",
             {"--frames", "30"},
             1,
             "error: store: cannot write to {data}/store.db (database is locked); the changes "
             "are kept and tried again with the next ones",
             HoldStoreLock}),
    [](const testing::TestParamInfo<Case>& c) { return c.param.name; });

// The final write failing is said plainly at the end, never as "saved game in".
TEST(CommandLine, FailedFinalWriteIsReportedAsNotSaved) {
    TempFolder data;
    const auto release = HoldStoreLock(data.path());
    const GameRun run = RunGame(LONGHAUL_BINARY, {"--headless", "--scene", "Main", "--frames", "30",
                                                  "--data-dir", data.path().string()});
    // Released before the checks, so a fatal one cannot leave the connection open.
    release();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.find("saved game in"), std::string::npos) << run.out;
    const std::string last = "longhaul: ran 30 frames headless, but progress was NOT saved to " +
                             data.path().string() + " (database is locked)\n";
    // Guards the unsigned subtraction below, which would wrap around if stderr were shorter than
    // the expected line.
    ASSERT_GE(run.err.size(), last.size());
    EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
}

// The autopilot giving up (here: a scene with no truck to drive) says why in one line; with
// the game saved that is its own exit code, 4, not the 1 of progress lost.
TEST(CommandLine, AutopilotGivingUpWithTheGameSavedExitsFour) {
    TempFolder data;
    // No frame count is given: the run is expected to end because the autopilot gives up.
    const GameRun run = RunGame(LONGHAUL_BINARY, {"--headless", "--autopilot", "--scene", "Welcome",
                                                  "--data-dir", data.path().string()});
    // The two streams are joined because the test does not care which one carries a message.
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("autopilot: gave up: no truck in the scene\n"), std::string::npos) << all;
    EXPECT_NE(all.find("saved game in"), std::string::npos) << all;
    EXPECT_EQ(run.exitCode, 4) << all;
}

// A closed terminal (HUP), Ctrl-\ (QUIT), TERM and Ctrl-C all end a headless run with the
// final save and its report.
class QuitSignal : public testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsTheRunWithTheFinalSave) {
    TempFolder data;
    int out[2];
    // Just standard output is captured; the child's stderr goes to the test's own.
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(LONGHAUL_BINARY, LONGHAUL_BINARY, "--headless", "--scene", "Main", "--data-dir",
              data.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    usleep(400'000);  // well into the drive
    // The run has no frame limit, so it is this signal that ends it.
    kill(child, GetParam());
    const std::string said = Drain(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit shows the game handled the signal, since the default action of all four would
    // have killed it. The check is fatal because WEXITSTATUS means nothing otherwise.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The match starts after the frame count, which depends on how far the run got.
    EXPECT_NE(said.find("frames headless, saved game in " + data.path().string() + "\n"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(App, QuitSignal, testing::Values(SIGHUP, SIGQUIT, SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& s) {
                             // Gives the short name, such as "HUP" for SIGHUP, for use in the test
                             // name.
                             return std::string(sigabbrev_np(s.param));
                         });

// Without any content folder to find (the program alone in an empty folder).
TEST(CommandLine, NoContentFolderIsAClearError) {
    TempFolder data;
    const fs::path alone = data.path() / "bin" / "longhaul";
    fs::create_directories(alone.parent_path());
    // Copying the program away from the build leaves it without a content folder beside it.
    fs::copy_file(LONGHAUL_BINARY, alone);
    const fs::path cwd = fs::current_path();
    // The child inherits the working directory, so it is moved too, in case content could be found
    // from there.
    fs::current_path(data.path() / "bin");
    const GameRun run = RunGame(alone.string(), {"--headless", "--data-dir", data.path().string()},
                                {{"LONGHAUL_CONTENT", ""}});
    // The working directory belongs to the whole process; it is restored before the checks and
    // before the folder is removed.
    fs::current_path(cwd);
    EXPECT_EQ(run.exitCode, 2);
    // Compares the whole of stderr, so a second message would fail the test too.
    EXPECT_EQ(run.err, "longhaul: no game content at " +
                           (data.path() / "bin" / "content").string() +
                           " (set LONGHAUL_CONTENT to the game's content folder)\n");
}

}  // namespace
}  // namespace lh::test

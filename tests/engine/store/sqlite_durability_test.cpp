#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace lh {
namespace {

using test::LogCapture;
using test::TempDir;
namespace fs = std::filesystem;
using Values = std::unordered_map<std::string, StoreValue>;

// A frame writes a counter and values derived from it, so that a frame torn by the kill shows.
struct FrameShape {
    const char* name;
    int cells;  // further int keys set to the frame number; many make a long transaction
};

std::string CellKey(int cell) { return "cell" + std::to_string(cell); }
std::string ClockText(int32_t frame) { return "frame " + std::to_string(frame); }

// Runs in the forked child: no test macros here, and it never returns.
[[noreturn]] void WriteFramesUntilKilled(const fs::path& file, int ackFd, int cells) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int code = 0;
    try {
        std::vector<std::string> cellKeys;
        for (int cell = 0; cell < cells; ++cell) cellKeys.push_back(CellKey(cell));
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file));
        int32_t frame = store.GetInt("frame");
        // Bounded even if the parent never kills it.
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < stop) {
            ++frame;
            store.SetInt("frame", frame);
            store.SetFloat("odometer", static_cast<float>(frame) * 0.25f);
            store.SetString("clock", ClockText(frame));
            for (const auto& key : cellKeys) store.SetInt(key, frame);
            store.Commit();
            if (write(ackFd, &frame, sizeof frame) != sizeof frame) break;
        }
    } catch (...) {
        code = 2;
    }
    _exit(code);
}

struct Round {
    int32_t lastAcked = 0;  // 0 when no frame was acknowledged
    bool killed = false;
};

int32_t ReadAck(int fd) {
    int32_t frame = 0;
    return read(fd, &frame, sizeof frame) == sizeof frame ? frame : 0;
}

// Kills the writer `delay` after its start, or after its first frame when `afterFirstFrame`
// (so that a slow machine still gets frames written, and kills land mid-run, not only at open).
Round RunWriterAndKill(const fs::path& file, int cells, bool afterFirstFrame,
                       std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteFramesUntilKilled(file, fds[1], cells);
    }
    close(fds[1]);
    Round round;
    if (child < 0) {
        close(fds[0]);
        return round;
    }
    if (afterFirstFrame) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 5000) == 1) round.lastAcked = ReadAck(fds[0]);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The child is gone, so the pipe ends after the last acknowledgement it sent.
    while (const int32_t frame = ReadAck(fds[0])) round.lastAcked = frame;
    close(fds[0]);
    return round;
}

void PrintTo(const FrameShape& shape, std::ostream* out) { *out << shape.name; }

class KilledWriter : public testing::TestWithParam<FrameShape> {};

TEST_P(KilledWriter, LosesNoAcknowledgedFrameAndTearsNone) {
    constexpr int kRounds = 30;
    const int cells = GetParam().cells;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 25000);

    TempDir dir;
    const fs::path file = dir / "store.db";
    int32_t stored = 0;  // the frame in the file after the previous round
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const bool afterFirstFrame = i % 2 == 1;
        const Round round = RunWriterAndKill(file, cells, afterFirstFrame,
                                             std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(round.killed) << "the writer must still be running when it is killed";
        if (afterFirstFrame) {
            ASSERT_GT(round.lastAcked, 0) << "the writer wrote no frame";
        }

        LogCapture log;
        Values values;
        {
            SqliteStoreBackend backend(file);
            ASSERT_TRUE(backend.LoadAll(values)) << "the file must open without recovery";
        }
        ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
        if (values.empty() && round.lastAcked == 0 && stored == 0) continue;  // killed too soon

        const int32_t frame = std::get<int32_t>(values.at("frame"));
        const int32_t floor = std::max(stored, round.lastAcked);
        // The frame committed but not yet acknowledged may be there too, nothing beyond it.
        ASSERT_GE(frame, floor);
        ASSERT_LE(frame, floor + 1);
        EXPECT_EQ(std::get<float>(values.at("odometer")), static_cast<float>(frame) * 0.25f);
        EXPECT_EQ(std::get<std::string>(values.at("clock")), ClockText(frame));
        ASSERT_EQ(values.size(), 3u + static_cast<size_t>(cells));
        for (int cell = 0; cell < cells; ++cell)
            ASSERT_EQ(std::get<int32_t>(values.at(CellKey(cell))), frame) << CellKey(cell);
        stored = frame;
    }
}

INSTANTIATE_TEST_SUITE_P(SqliteStoreBackend, KilledWriter,
                         testing::Values(FrameShape{"FewKeysPerFrame", 0},
                                         FrameShape{"ManyKeysPerFrame", 400}),
                         [](const testing::TestParamInfo<FrameShape>& shape) {
                             return shape.param.name;
                         });

}  // namespace
}  // namespace lh

// I/O errors and a full disk below SQLite, at every kind of file operation: the store says so
// and loses no write it acknowledged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"
#include "tests/engine/store/faulty_vfs.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace lh {
namespace {

using test::Fault;
using test::FaultyVfs;
using test::FaultyVfsReset;
using test::FileKind;
using test::FileOp;
using test::LogCapture;
using test::TempDir;
namespace fs = std::filesystem;
using Values = std::unordered_map<std::string, StoreValue>;

// A frame's worth of saved values, all derived from its number so that a torn one shows.
void SetFrame(Store& store, int32_t frame) {
    store.SetInt("frame", frame);
    // Halves are exact in a float for frame numbers this small, so FrameIn can compare with ==
    // instead of a tolerance; frame 7 gives 3.5.
    store.SetFloat("odometer", static_cast<float>(frame) * 0.5f);
    store.SetString("clock", "frame " + std::to_string(frame));
    // Enough bytes that a few hundred frames fill the WAL and make SQLite checkpoint.
    store.SetString("route", std::string(3000, static_cast<char>('a' + frame % 26)));
}

// The frame a reopened file holds, checking that all of it is from that one frame.
int32_t FrameIn(const fs::path& file) {
    // No VFS name is passed, unlike the stores under test, which name FaultyVfs::kName.
    SqliteStoreBackend backend(file);
    Values values;
    backend.LoadAll(values);
    // A file with no rows counts as frame 0. The tests number their frames from 1, so a lost store
    // compares lower than any frame that was written.
    if (values.empty()) return 0;
    // at() throws when the key is missing and std::get throws when the type differs, so a
    // half-saved frame fails the test here instead of reading as some default.
    const int32_t frame = std::get<int32_t>(values.at("frame"));
    EXPECT_EQ(std::get<float>(values.at("odometer")), static_cast<float>(frame) * 0.5f);
    EXPECT_EQ(std::get<std::string>(values.at("clock")), "frame " + std::to_string(frame));
    EXPECT_EQ(std::get<std::string>(values.at("route")),
              std::string(3000, static_cast<char>('a' + frame % 26)));
    return frame;
}

// One fault to arm while a store is in use. The name does double duty as the test's suffix and as
// the text gtest prints for the parameter.
struct WriteFault {
    const char* name;
    Fault fault;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const WriteFault& f, std::ostream* out) { *out << f.name; }

class FaultWhilePlaying : public testing::TestWithParam<WriteFault> {};

// Frames are committed until the fault has hit, then a few more while it lasts; the game
// is then "killed" (the store closed with the fault still there) and started again.
TEST_P(FaultWhilePlaying, IsSaidAndCostsNoAcknowledgedFrame) {
    // Declared first so that it is destroyed last, after the store and the folder are gone, also
    // when an ASSERT leaves the test early.
    FaultyVfsReset reset;
    TempDir dir;
    const fs::path file = dir / "store.db";
    // These two bound what the file may hold at the end. A commit that reported failure may still
    // have reached the disk, so the result is a range and not a single frame.
    int32_t acknowledged = 0;
    int32_t attempted = 0;
    {
        // Declared before the store so that the capture outlives it and also takes in what is
        // logged while the store closes.
        LogCapture log;
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file, FaultyVfs::kName));
        ASSERT_TRUE(store.CanSave());
        // Twenty good commits come first, so there is acknowledged data to lose when the fault
        // begins.
        for (int32_t frame = 1; frame <= 20; ++frame) {
            SetFrame(store, frame);
            ASSERT_TRUE(store.Commit());
            acknowledged = frame;
        }
        FaultyVfs::Instance().Arm(GetParam().fault);
        int failedCommits = 0;
        // The loop goes on until five commits have failed, or up to frame 1500 for faults that no
        // commit reports. The cap leaves room for several thousand kilobytes of route text, so
        // that operations belonging to a checkpoint are reached too.
        for (int32_t frame = 21; frame <= 1500 && failedCommits < 5; ++frame) {
            SetFrame(store, frame);
            attempted = frame;
            if (store.Commit()) {
                acknowledged = frame;
            } else {
                ++failedCommits;
            }
        }
        // Guards against a case that passes without having tested anything: at least one file
        // operation must really have been failed by the VFS.
        ASSERT_GT(FaultyVfs::Instance().Failures(), 0) << "the operation was never reached";
        // A fault can strike without failing a commit. In WAL mode an automatic checkpoint runs
        // after the transaction is already in the WAL, so an error there leaves the commit itself
        // successful.
        if (failedCommits > 0) {
            ASSERT_FALSE(log.Errors().empty()) << "a failed commit must be said";
            // rfind with position 0 is a starts-with test. The text after the bracket is SQLite's
            // reason, which differs from case to case and is not compared.
            EXPECT_EQ(log.Errors()[0].rfind("store: cannot write to " + file.string() + " (", 0),
                      0u)
                << log.Errors()[0];
            EXPECT_TRUE(store.HasPendingChanges());
        }
    }
    // This has to stay below the closing brace: the store is destroyed with the fault still armed,
    // which is the point of the "kill". Disarming sooner would let the close tidy up the file
    // undisturbed.
    FaultyVfs::Instance().Disarm();
    const int32_t frame = FrameIn(file);
    // If frame 30 was the last acknowledged and 35 the last tried, anything from 30 to 35 is
    // accepted: 29 would be a lost write and 36 was never written.
    EXPECT_GE(frame, acknowledged);
    EXPECT_LE(frame, attempted);
}

// Once the fault is gone the kept changes go out with the next commit.
TEST_P(FaultWhilePlaying, KeptChangesAreWrittenOnceItPasses) {
    FaultyVfsReset reset;
    TempDir dir;
    const fs::path file = dir / "store.db";
    int32_t last = 0;
    {
        LogCapture log;
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file, FaultyVfs::kName));
        // Armed after the open and before the first frame, so here the store may have nothing
        // saved at all when the fault strikes.
        FaultyVfs::Instance().Arm(GetParam().fault);
        // The increment runs after each commit, so on leaving the loop last is one past the latest
        // frame tried. If the third failure came in frame 40, last is 41, a number not used
        // before.
        for (last = 1; last <= 1500 && FaultyVfs::Instance().Failures() < 3; ++last) {
            SetFrame(store, last);
            // The result is ignored on purpose: whether the commit fails depends on the fault, and
            // both outcomes are fine here.
            store.Commit();
        }
        FaultyVfs::Instance().Disarm();
        SetFrame(store, last);
        ASSERT_TRUE(store.Commit());
    }
    // Equality is right here, unlike in the test above, because the final commit was acknowledged
    // and nothing was tried after it.
    EXPECT_EQ(FrameIn(file), last);
}

// In WAL mode a commit writes to the WAL, and the main file is written when a checkpoint copies
// pages back. The FileKind::Main rows therefore strike at a checkpoint and the FileKind::Wal rows
// at a commit. Rows without a FileKind keep Fault's default. The lambda turns each name into the
// test suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SqliteStoreBackend, FaultWhilePlaying,
    testing::Values(
        WriteFault{"WalWriteDiskFull", {FileOp::Write, SQLITE_FULL, FileKind::Wal}},
        WriteFault{"WalWriteIoError", {FileOp::Write, SQLITE_IOERR_WRITE, FileKind::Wal}},
        WriteFault{"CheckpointWriteIoError", {FileOp::Write, SQLITE_IOERR_WRITE, FileKind::Main}},
        WriteFault{"CheckpointDiskFull", {FileOp::Write, SQLITE_FULL, FileKind::Main}},
        WriteFault{"ReadIoError", {FileOp::Read, SQLITE_IOERR_READ}},
        WriteFault{"SyncIoError", {FileOp::Sync, SQLITE_IOERR_FSYNC}},
        WriteFault{"TruncateIoError", {FileOp::Truncate, SQLITE_IOERR_TRUNCATE}},
        WriteFault{"FileSizeIoError", {FileOp::FileSize, SQLITE_IOERR_FSTAT}},
        WriteFault{"WalLockIoError", {FileOp::ShmLock, SQLITE_IOERR_SHMLOCK}}),
    [](const testing::TestParamInfo<WriteFault>& f) { return f.param.name; });

// Faults while the store opens: the saved game is still played where it can be read, and the
// line says that progress will not be saved.
struct OpenFault {
    // As in WriteFault, this is both the test suffix and the printed parameter.
    const char* name;
    Fault fault;
    bool loads;  // the saved frame is there to play
    const char* line;
};

void PrintTo(const OpenFault& f, std::ostream* out) { *out << f.name; }

class FaultWhileOpening : public testing::TestWithParam<OpenFault> {};

TEST_P(FaultWhileOpening, PlaysWhatReadsAndSaysNothingWillBeSaved) {
    FaultyVfsReset reset;
    TempDir dir;
    const fs::path file = dir / "store.db";
    {
        Store store;
        // The seed is written without the faulty VFS and the store is closed before anything is
        // armed, so each case starts from an intact file holding frame 7.
        store.Open(std::make_unique<SqliteStoreBackend>(file));
        SetFrame(store, 7);
        ASSERT_TRUE(store.Commit());
    }
    const OpenFault& c = GetParam();
    {
        LogCapture log;
        // Armed before the store is opened, so that the opening itself runs into the fault.
        FaultyVfs::Instance().Arm(c.fault);
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file, FaultyVfs::kName));
        // When the file could not be read, the key is absent and GetInt is expected to give 0.
        EXPECT_EQ(store.GetInt("frame"), c.loads ? 7 : 0);
        EXPECT_FALSE(store.CanSave());
        // Values can still be changed in memory. The commit must return false, and the count below
        // shows that it adds no second line to the one logged at opening.
        SetFrame(store, 8);
        EXPECT_FALSE(store.Commit());
        ASSERT_EQ(log.Errors().size(), 1u);
        // The whole line is compared, so each case's text begins with the space that follows the
        // path.
        EXPECT_EQ(log.Errors()[0], "store: " + file.string() + c.line);
        // The store is destroyed just after this, so unlike in FaultWhilePlaying it closes with
        // the fault gone.
        FaultyVfs::Instance().Disarm();
    }
    LogCapture log;
    EXPECT_EQ(FrameIn(file), 7);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    // A left-over -wal or -shm, or a copy set aside, would raise the count above 1. FrameIn has
    // closed its backend by now, so its own side files are not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1) << "only store.db";
}

// Where loads is true the fault strikes writing, locking, shared memory or an access check, and
// the saved frame is still expected in memory. Where it is false the main file cannot be opened or
// read, so nothing can be loaded.
INSTANTIATE_TEST_SUITE_P(
    SqliteStoreBackend, FaultWhileOpening,
    testing::Values(
        OpenFault{"DiskFull",
                  {FileOp::Write, SQLITE_FULL},
                  true,
                  " cannot be written (database or disk is full); the saved game is loaded, but "
                  "progress will NOT be saved this run"},
        OpenFault{"WalWriteIoError",
                  {FileOp::Write, SQLITE_IOERR_WRITE, FileKind::Wal},
                  true,
                  " cannot be written (disk I/O error); the saved game is loaded, but progress "
                  "will NOT be saved this run"},
        OpenFault{"CannotOpen",
                  {FileOp::Open, SQLITE_CANTOPEN, FileKind::Main},
                  false,
                  " cannot be opened (unable to open database file); the file is left as it is "
                  "and progress will NOT be saved this run"},
        OpenFault{"ReadIoError",
                  {FileOp::Read, SQLITE_IOERR_READ},
                  false,
                  " cannot be opened (disk I/O error); the file is left as it is and progress "
                  "will NOT be saved this run"},
        OpenFault{"LockIoError",
                  {FileOp::Lock, SQLITE_IOERR_LOCK},
                  true,
                  " cannot be written (disk I/O error); the saved game is loaded, but progress "
                  "will NOT be saved this run"},
        OpenFault{"ShmMapIoError",
                  {FileOp::ShmMap, SQLITE_IOERR_SHMMAP},
                  true,
                  " cannot be written (disk I/O error); the saved game is loaded, but progress "
                  "will NOT be saved this run"},
        OpenFault{"AccessIoError",
                  {FileOp::Access, SQLITE_IOERR_ACCESS},
                  true,
                  " cannot be written (disk I/O error); the saved game is loaded, but progress "
                  "will NOT be saved this run"}),
    [](const testing::TestParamInfo<OpenFault>& f) { return f.param.name; });

// The real thing: a folder (and file) the game's user may not write. Root writes anywhere, so
// as root the store is opened by a child that has become "nobody".
struct Protection {
    // Permissions are set on the folder and on the file separately, because SQLite needs to create
    // side files next to the database as well as write the database itself.
    const char* name;
    fs::perms folder;
    fs::perms file;
};

void PrintTo(const Protection& p, std::ostream* out) { *out << p.name; }

class WriteProtected : public testing::TestWithParam<Protection> {};

TEST_P(WriteProtected, SavedGameIsPlayedAndTheLineSaysNothingIsSaved) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    {
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file));
        SetFrame(store, 7);
        ASSERT_TRUE(store.Commit());
    }
    // mkdtemp makes the folder accessible to its owner alone, so the cases must also grant others
    // entry or the child could not reach the file after giving up root.
    fs::permissions(file, GetParam().file);
    fs::permissions(dir.Path(), GetParam().folder);
    // The child's findings come back through this pipe, since a gtest failure recorded in a forked
    // process would not reach the parent.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // The group has to change first: once the user id is no longer root, setgid would be
        // refused. Exit code 3 marks a failure here, 4 a failed write to the pipe.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string line;
        Log::SetSink([&](Log::Level, std::string_view l) { line += std::string(l) + "\n"; });
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(file));
        SetFrame(store, 8);
        // The digit is a mark and not the saved frame: 7 means that frame 8 is visible in memory
        // and the store knows it cannot save, 0 that either of these did not hold.
        line += std::to_string(store.GetInt("frame", 0) == 8 && !store.CanSave() ? 7 : 0);
        if (write(report[1], line.data(), line.size()) < 0) _exit(4);
        // _exit skips destructors and gtest's own shutdown. A normal return would run TempDir's
        // destructor in the child and remove the folder the parent still needs.
        _exit(0);
    }
    // Without this the parent would itself hold a write end open, and the loop below would never
    // see the end of the data.
    close(report[1]);
    std::string said;
    char buffer[512];
    // Reads until the child's end is closed, and before waitpid, so the child cannot be stuck on a
    // full pipe while the parent waits for it.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Write access is given back before the first ASSERT, so the folder can be removed even when
    // the test fails there.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(said, "store: " + file.string() +
                        " cannot be written (the file is write-protected); the saved game is "
                        "loaded, but progress will NOT be saved this run\n7");
    EXPECT_EQ(FrameIn(file), 7);
}

// In the first case others may enter the folder but not create files in it, and the file is
// read-only too. In the second the folder is open to everyone and the file alone is protected.
INSTANTIATE_TEST_SUITE_P(SqliteStoreBackend, WriteProtected,
                         testing::Values(Protection{"ReadOnlyFolder",
                                                    fs::perms::owner_all | fs::perms::others_read |
                                                        fs::perms::others_exec,
                                                    fs::perms::owner_read | fs::perms::others_read},
                                         Protection{
                                             "ReadOnlyFile", fs::perms::all,
                                             fs::perms::owner_read | fs::perms::others_read}),
                         [](const testing::TestParamInfo<Protection>& p) { return p.param.name; });

}  // namespace
}  // namespace lh

/*
 * Puts files that cannot serve as a store at the backend's path, from pseudo-random bytes to
 * healthy databases with another schema, and checks that they are moved aside unchanged while an
 * empty store takes their place. Each case builds its file, takes digests before the backend
 * touches it, and compares them with what lies in the folder afterwards. The fresh store is then
 * written and reopened to show that it works and that nothing is set aside twice. A path that
 * cannot be opened at all is the exception: it must stay where it is.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/store/sqlite_backend.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace lh {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;
using Values = std::unordered_map<std::string, StoreValue>;

// A linear congruential generator whose unsigned arithmetic wraps. The same seed gives the same
// bytes, so a test can rebuild the expected contents instead of keeping them. Bits 16 to 23 are
// used because the lowest bits of such a generator repeat quickly; seed 1 steps to 1103527590,
// whose byte is 198.
std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// sqlite3_open creates the file if it is absent. An ASSERT in here returns from this helper alone,
// and the calling test goes on.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store of ours with enough rows to span many pages, closed cleanly (no WAL left).
void WriteFullStore(const fs::path& file) {
    std::vector<StoreChange> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(
            {"key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26))});
    // The backend is a temporary, so it is destroyed, and the file closed, at the end of this
    // statement. The 300 rows hold over 30,000 bytes of text.
    SqliteStoreBackend(file).Write(rows);
}

void Truncate(const fs::path& file, uintmax_t size) {
    // resize_file would extend a shorter file with zeros, so this makes sure that the call really
    // cuts something off.
    ASSERT_GT(fs::file_size(file), size);
    fs::resize_file(file, size);
}

// A way to make a file the backend must refuse. make has to create the main file, and may add side
// files next to it.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class UnreadableFile : public testing::TestWithParam<BadFile> {};

// Size and digest of a file's bytes (short enough to print), or nothing when it is absent.
std::optional<std::pair<size_t, size_t>> Digest(const fs::path& file) {
    // An absent file gives nullopt, which differs from the digest of an empty one.
    if (!fs::exists(file)) return std::nullopt;
    const std::string bytes = ReadFile(file);
    return std::pair{bytes.size(), std::hash<std::string>{}(bytes)};
}

// += appends to the name without a separator, so store.db becomes store.db-wal; / would have made
// a path inside it.
fs::path Side(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

std::vector<fs::path> SetAside(const fs::path& dir) {
    // regex_match must cover the whole name, so side files that end in -wal or -shm are not
    // counted. The optional last number allows several files with the same time stamp.
    static const std::regex aside(R"(store\.db\.corrupt-\d{8}T\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), aside))
            found.push_back(entry.path());
    }
    return found;
}

TEST_P(UnreadableFile, IsSetAsideUntouchedAndAnEmptyStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    GetParam().make(file);
    const auto mainBefore = Digest(file);
    const auto walBefore = Digest(Side(file, "-wal"));
    const bool hadShm = fs::exists(Side(file, "-shm"));
    ASSERT_TRUE(mainBefore);
    {
        LogCapture log;
        SqliteStoreBackend backend(file);
        // The map starts with an entry to show that LoadAll empties it even when it has nothing to
        // load.
        Values values{{"stale", int32_t{1}}};
        EXPECT_FALSE(backend.LoadAll(values));
        EXPECT_TRUE(values.empty());

        const auto aside = SetAside(dir.Path());
        // An ASSERT, because aside[0] is used from here on.
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string& line = log.Errors()[0];
        EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
        EXPECT_EQ(Digest(aside[0]), mainBefore) << "the old file is kept as it was";
        // Opening a file in WAL mode makes an empty WAL; a WAL that was there stays as it was.
        // The -shm is only an index SQLite rebuilds from the WAL, so just its move counts.
        if (walBefore) {
            EXPECT_EQ(Digest(Side(aside[0], "-wal")), walBefore);
        } else if (const auto wal = Digest(Side(aside[0], "-wal"))) {
            EXPECT_EQ(wal->first, 0u);
        }
        if (hadShm) {
            EXPECT_TRUE(fs::exists(Side(aside[0], "-shm")));
        }
        if (walBefore) {
            EXPECT_NE(Digest(Side(file, "-wal")), walBefore)
                << "the old WAL must not stay beside the fresh file";
        }

        // The same backend must be usable at once, without being reopened.
        backend.Write(std::vector<StoreChange>{{"after", int32_t{2}}});
    }
    // A new capture, so that the error from the first opening is not counted against the second.
    LogCapture log;
    SqliteStoreBackend reopened(file);
    Values values;
    EXPECT_TRUE(reopened.LoadAll(values));
    EXPECT_EQ(values, (Values{{"after", int32_t{2}}}));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(SetAside(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SqliteStoreBackend, UnreadableFile,
    testing::Values(
        BadFile{"Garbage", [](const fs::path& f) { WriteFile(f, Garbage(10000, 1)); }},
        BadFile{"GarbageWithSideFiles",
                [](const fs::path& f) {
                    WriteFile(f, Garbage(8192, 2));
                    WriteFile(Side(f, "-wal"), Garbage(4000, 3));
                    WriteFile(Side(f, "-shm"), Garbage(32768, 4));
                }},
        BadFile{"HeaderOnly", [](const fs::path& f) { WriteFile(f, "SQLite format 3"); }},
        BadFile{"TruncatedToHalf",
                [](const fs::path& f) {
                    WriteFullStore(f);
                    // The file is a whole number of pages, so half of it plus 100 bytes always
                    // ends in the middle of a page.
                    Truncate(f, fs::file_size(f) / 2 + 100);
                }},
        BadFile{"TruncatedToFirstPage",
                [](const fs::path& f) {
                    WriteFullStore(f);
                    // With 4096-byte pages this keeps the header and the schema but loses the
                    // pages that hold the rows.
                    Truncate(f, 4096);
                }},
        BadFile{"OtherSchema",
                [](const fs::path& f) {
                    // A sound SQLite database, but not a store: being readable is not enough for
                    // the backend to take the file over.
                    RunSql(f,
                           "CREATE TABLE players(name TEXT, score INTEGER);"
                           "INSERT INTO players VALUES('someone', 12);");
                }},
        BadFile{"OtherProgramsKvTable",
                [](const fs::path& f) { RunSql(f, "CREATE TABLE kv(k TEXT, v TEXT);"); }}),
    [](const testing::TestParamInfo<BadFile>& bad) { return bad.param.name; });

TEST(SqliteStoreBackend, EverySetAsideFileIsKeptEvenWithinOneSecond) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    LogCapture log;
    for (unsigned i = 0; i < 3; ++i) {
        WriteFile(file, Garbage(5000, i));
        // Constructing the backend is enough to have the file set aside; LoadAll is not called. It
        // is destroyed before the next round writes new garbage to the same path.
        SqliteStoreBackend backend(file);
    }
    const auto aside = SetAside(dir.Path());
    ASSERT_EQ(aside.size(), 3u);
    // Directory order is unspecified, so the contents are compared as a set. An overwritten file
    // would leave fewer than three entries.
    std::set<std::string> contents;
    for (const auto& path : aside) contents.insert(ReadFile(path));
    EXPECT_EQ(contents,
              (std::set<std::string>{Garbage(5000, 0), Garbage(5000, 1), Garbage(5000, 2)}));
    EXPECT_EQ(log.Errors().size(), 3u);
}

// Not being able to open the file says nothing about its contents: it stays where it is.
TEST(SqliteStoreBackend, FileThatCannotBeOpenedIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    // A directory at the path is something SQLite cannot open as a database, whichever user runs
    // the test.
    fs::create_directory(file);
    LogCapture log;
    SqliteStoreBackend backend(file);
    Values values;
    EXPECT_FALSE(backend.LoadAll(values));
    // Writing to a backend that has no open file must be harmless and must not log a second error.
    backend.Write(std::vector<StoreChange>{{"a", int32_t{1}}});
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(SetAside(dir.Path()).empty());
}

}  // namespace
}  // namespace lh

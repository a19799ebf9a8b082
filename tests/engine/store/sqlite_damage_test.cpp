// What a damaged, foreign or newer store costs, and the one line that says so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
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

fs::path Side(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

// The one file in dir whose name matches, or "" (the line names it with its timestamp).
fs::path OnlyMatch(const fs::path& dir, const std::string& pattern) {
    const std::regex re(pattern);
    fs::path found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), re)) {
            found = entry.path();
            ++count;
        }
    }
    return count == 1 ? found : fs::path();
}

Values Rows(int count, int from = 0) {
    Values rows;
    for (int i = from; i < from + count; ++i)
        rows.emplace("key" + std::to_string(1000 + i), std::string(100, 'a' + i % 26));
    return rows;
}

void WriteRows(const fs::path& file, const Values& rows) {
    std::vector<StoreChange> changes;
    for (const auto& [key, value] : rows) changes.push_back({key, value});
    SqliteStoreBackend(file).Write(changes);
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Bytes of the file's header field at `offset` (big-endian, 4 bytes), rewritten.
void PokeHeader(const fs::path& file, size_t offset, uint32_t value) {
    std::string bytes = ReadFile(file);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
    WriteFile(file, bytes);
}

uint32_t PeekHeader(const fs::path& file, size_t offset) {
    const std::string bytes = ReadFile(file);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

struct Damage {
    const char* name;
    // Makes the file; returns the rows a reopen must give.
    std::function<Values(const fs::path&)> make;
    // The error line, with {file} and {aside} for the paths (the aside path has a timestamp).
    const char* line;
    const char* asidePattern;  // "" when nothing is to be set aside
    bool loadedCleanly;        // LoadAll's answer
    bool saysItAgain = false;  // a refusal is said at every start
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, SaysSoInOneLineAndKeepsWhatReads) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    const Values expected = GetParam().make(file);
    LogCapture log;
    Values values;
    {
        SqliteStoreBackend backend(file);
        EXPECT_EQ(backend.LoadAll(values), GetParam().loadedCleanly);
    }
    EXPECT_EQ(values, expected);

    std::string line = GetParam().line;
    const fs::path aside =
        *GetParam().asidePattern ? OnlyMatch(dir.Path(), GetParam().asidePattern) : fs::path();
    if (*GetParam().asidePattern) {
        ASSERT_FALSE(aside.empty()) << "nothing was set aside";
    }
    line = std::regex_replace(line, std::regex(R"(\{file\})"), file.string());
    line = std::regex_replace(line, std::regex(R"(\{aside\})"), aside.string());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], line);

    // What was kept is there at the next start, without a word.
    LogCapture again;
    Values reread;
    SqliteStoreBackend(file).LoadAll(reread);
    EXPECT_EQ(reread, expected);
    if (GetParam().saysItAgain) {
        EXPECT_EQ(again.Errors(), log.Errors());
    } else {
        EXPECT_TRUE(again.Errors().empty()) << again.Errors()[0];
    }
}

// The WAL of an earlier moment of this very file, and the file having moved on since.
Values StaleWal(const fs::path& file) {
    const fs::path kept = file.parent_path() / "old-wal";
    {
        SqliteStoreBackend backend(file);
        backend.Write(std::vector<StoreChange>{{"clock", std::string("08:00")}, {"money", 100.0f}});
        fs::copy_file(Side(file, "-wal"), kept);
    }
    SqliteStoreBackend(file).Write(
        std::vector<StoreChange>{{"clock", std::string("17:30")}, {"money", 900.0f}});
    fs::copy_file(kept, Side(file, "-wal"), fs::copy_options::overwrite_existing);
    fs::remove(kept);
    return {{"clock", std::string("17:30")}, {"money", 900.0f}};
}

// The WAL of another store of the game put beside this one.
Values ForeignWal(const fs::path& file) {
    const fs::path other = file.parent_path() / "other.db";
    WriteRows(file, Rows(3));
    {
        SqliteStoreBackend backend(other);
        backend.Write(std::vector<StoreChange>{{"key1000", std::string("theirs")}});
        fs::copy_file(Side(other, "-wal"), Side(file, "-wal"));
    }
    return Rows(3);
}

INSTANTIATE_TEST_SUITE_P(
    SqliteStoreBackend, DamagedStore,
    testing::Values(
        // A wrong free-page count fails the quick check, yet every row reads.
        Damage{"QuickCheckFailsRowsRead",
               [](const fs::path& f) {
                   Values rows = Rows(300);
                   WriteRows(f, rows);
                   RunSql(f, "DELETE FROM kv WHERE key < 'key1150'");
                   for (int i = 0; i < 150; ++i) rows.erase("key" + std::to_string(1000 + i));
                   PokeHeader(f, 36, PeekHeader(f, 36) + 3);
                   return rows;
               },
               "store: {file} could not be read (quick check: *** in database main ***; Main "
               "freelist: size is 4 but should be 7); moved it to {aside} and started a new store "
               "with the 150 rows that could still be read",
               R"(store\.db\.corrupt-\d{8}T\d{6})", false},
        Damage{"ZeroLength",
               [](const fs::path& f) {
                   WriteFile(f, "");
                   return Values{};
               },
               "store: {file} is empty (0 bytes); starting a new store in it", "", true},
        Damage{"NewerVersion",
               [](const fs::path& f) {
                   WriteRows(f, Rows(2));
                   RunSql(f, "PRAGMA user_version = 3;");
                   return Values{};
               },
               "store: {file} was saved by a newer version of the game (store version 3, this "
               "version reads up to 2); it is left as it is, and this version neither reads nor "
               "saves it",
               "", false, true},
        Damage{"StaleWal", StaleWal,
               "store: the WAL beside {file} is older than the store (2 commits against 4); it "
               "was not replayed and is kept as {aside}",
               R"(store\.db-wal\.stale-\d{8}T\d{6})", true},
        Damage{"ForeignWal", ForeignWal,
               "store: the WAL beside {file} belongs to another store; it was not replayed and "
               "is kept as {aside}",
               R"(store\.db-wal\.stale-\d{8}T\d{6})", true}),
    [](const testing::TestParamInfo<Damage>& d) { return d.param.name; });

// A store of a newer version stays byte for byte as it was: that version may still want it.
TEST(SqliteStoreBackend, NewerVersionIsRefusedUntouched) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    WriteRows(file, Rows(2));
    RunSql(file, "PRAGMA user_version = 3;");
    const std::string before = ReadFile(file);
    LogCapture log;
    {
        SqliteStoreBackend backend(file);
        EXPECT_TRUE(backend.Refused());
        EXPECT_FALSE(backend.CanWrite());
        EXPECT_FALSE(backend.Write(std::vector<StoreChange>{{"a", int32_t{1}}}));
    }
    EXPECT_EQ(ReadFile(file), before);
}

// A store of the first version gets its meta table and keeps every row.
TEST(SqliteStoreBackend, FirstVersionStoreIsCarriedForward) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    RunSql(file,
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
           "ROWID; PRAGMA application_id = 1279808340; PRAGMA user_version = 1;"
           "INSERT INTO kv VALUES('money', 1, 250.5);");
    LogCapture log;
    Values values;
    {
        SqliteStoreBackend backend(file);
        EXPECT_TRUE(backend.LoadAll(values));
        EXPECT_TRUE(backend.Write(std::vector<StoreChange>{{"level", int32_t{4}}}));
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_EQ(values, (Values{{"money", 250.5f}}));
    Values reread;
    SqliteStoreBackend(file).LoadAll(reread);
    EXPECT_EQ(reread, (Values{{"money", 250.5f}, {"level", int32_t{4}}}));
}

}  // namespace
}  // namespace lh

/*
 * Checks that what goes into an SqliteStoreBackend comes back unchanged, both directly and through
 * a Store on top of it. The usual path is to write through one backend, then let ReadBack open a
 * fresh one on the same file, so that the values compared come from the database and not from
 * memory. Where a test needs trouble, it opens a plain sqlite3 connection beside the backend,
 * either to hold the write lock or to insert rows the backend would not write. LogCapture then
 * shows how many errors were reported and whether they name the file.
 */
#include "engine/store/sqlite_backend.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace lh {
namespace {

using test::LogCapture;
using test::TempDir;
using Values = std::unordered_map<std::string, StoreValue>;

// Floats compare by their bits, so that NaN payloads and the sign of zero count.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    // With the alternatives known to be equal, std::get<float>(b) below cannot throw, and int 0
    // never passes for float 0.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// Floats are shown by their bits because two different NaNs would print alike, and strings by size
// so that a failure on the 1 MB value stays readable.
std::string Describe(const StoreValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v))
        return "float bits " + std::to_string(std::bit_cast<uint32_t>(*f));
    const auto& s = std::get<std::string>(v);
    return "string of " + std::to_string(s.size()) + " bytes";
}

// Opens its own backend, so it also works as a second reader while another connection has the file
// open. A failed load is reported, but whatever was read is still returned.
Values ReadBack(const std::filesystem::path& file) {
    SqliteStoreBackend backend(file);
    Values values;
    EXPECT_TRUE(backend.LoadAll(values));
    return values;
}

// Since 31 is odd, i * 31 runs through all 256 byte values in each block of 256, zero included.
// Adding i / 256 shifts each block by one, so that neighbouring blocks differ: index 0 gives 0,
// index 1 gives 31, and index 256 gives 7936 + 1, which is 1 after the mask.
std::string EveryByte(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 256) & 0xff);
    return s;
}

TEST(SqliteStoreBackend, EveryValueReadsBackExactlyAfterReopen) {
    using F = std::numeric_limits<float>;
    const std::vector<StoreChange> table = {
        {"", int32_t{7}},  // the empty key is a key like any other
        {"zero", int32_t{0}},
        {"minus one", int32_t{-1}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float zero", 0.0f},
        {"float minus zero", -0.0f},
        {"float third", 1.0f / 3.0f},
        {"float max", F::max()},
        {"float lowest", F::lowest()},
        {"float min normal", F::min()},
        {"float denormal", F::denorm_min()},
        {"float inf", F::infinity()},
        {"float minus inf", -F::infinity()},
        {"float nan", F::quiet_NaN()},
        {"float nan payload", std::bit_cast<float>(uint32_t{0x7fc01234})},
        {"float minus nan", std::bit_cast<float>(uint32_t{0xffc00000})},
        {"float signalling nan", std::bit_cast<float>(uint32_t{0x7f800001})},
        {"string empty", std::string()},
        {"string", std::string("Guest")},
        {"string utf8", std::string("Müller \xe2\x82\xac")},
        {"string invalid utf8", std::string("\xff\xfe\x80")},
        {"string zero bytes", std::string("a\0b\0", 4)},
        {"string 1 MB", EveryByte(1 << 20)},
        {"key with \xe2\x82\xac and spaces", std::string("x")},
    };
    TempDir dir;
    {
        // The inner scope destroys the writing backend before ReadBack opens the file again.
        SqliteStoreBackend backend(dir / "store.db");
        Values none;
        // A file that does not exist yet loads successfully as an empty store.
        ASSERT_TRUE(backend.LoadAll(none));
        EXPECT_TRUE(none.empty());
        backend.Write(table);
    }
    const Values back = ReadBack(dir / "store.db");
    // Equal sizes, together with finding each key below, rule out extra rows.
    EXPECT_EQ(back.size(), table.size());
    for (const auto& change : table) {
        auto it = back.find(change.key);
        // Must be an ASSERT: the next check dereferences the iterator.
        ASSERT_NE(it, back.end()) << "missing key \"" << change.key << "\"";
        EXPECT_TRUE(SameValue(it->second, *change.value))
            << "key \"" << change.key << "\": wrote " << Describe(*change.value) << ", read "
            << Describe(it->second);
    }
}

TEST(SqliteStoreBackend, LaterBatchesReplaceTypesAndRemoveKeys) {
    TempDir dir;
    {
        SqliteStoreBackend backend(dir / "store.db");
        backend.Write(
            std::vector<StoreChange>{{"a", int32_t{1}}, {"b", 2.0f}, {"c", std::string("three")}});
        // Covers three cases in one batch: "a" changes from int to string, "b" is removed by its
        // nullopt, and removing a key that was never stored does no harm.
        backend.Write(std::vector<StoreChange>{
            {"a", std::string("now a string")}, {"b", std::nullopt}, {"missing", std::nullopt}});
        // An empty batch must leave the rows as they are.
        backend.Write({});
    }
    const Values back = ReadBack(dir / "store.db");
    EXPECT_EQ(back, (Values{{"a", std::string("now a string")}, {"c", std::string("three")}}));
}

TEST(SqliteStoreBackend, StoreReadsBackWhatWasCommittedOnly) {
    TempDir dir;
    {
        Store store;
        store.Open(std::make_unique<SqliteStoreBackend>(dir / "store.db"));
        store.SetInt("sdfk3456kdkf34", 12);
        store.SetFloat("s5sad342kksd", 10250.5f);
        store.SetString("rp1lsadl", "Driver");
        store.SetString("gone", "soon");
        store.Commit();
        // The key was committed just before, so this has to remove a row already in the file, not
        // merely drop a pending change.
        store.DeleteKey("gone");
        store.Commit();
        store.SetInt("uncommitted", 1);  // never reaches the file
    }
    Store store;
    store.Open(std::make_unique<SqliteStoreBackend>(dir / "store.db"));
    EXPECT_EQ(store.GetInt("sdfk3456kdkf34"), 12);
    EXPECT_EQ(store.GetFloat("s5sad342kksd"), 10250.5f);
    EXPECT_EQ(store.GetString("rp1lsadl"), "Driver");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("uncommitted"));

    // Clearing and setting go into the same commit, and their order counts: "kept" is set after
    // DeleteAll and has to survive it.
    store.DeleteAll();
    store.SetInt("kept", 3);
    store.Commit();
    EXPECT_EQ(ReadBack(dir / "store.db"), (Values{{"kept", int32_t{3}}}));
}

TEST(SqliteStoreBackend, ReadWithTheWrongTypeGivesTheDefault) {
    TempDir dir;
    // The temporary backend is destroyed at the end of this statement, so the file is closed
    // before the store opens it.
    SqliteStoreBackend(dir / "store.db")
        .Write(std::vector<StoreChange>{
            {"int", int32_t{5}}, {"float", 0.5f}, {"string", std::string("On")}});
    Store store;
    store.Open(std::make_unique<SqliteStoreBackend>(dir / "store.db"));
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Each row lists what the three getters return for one key. Nothing is converted: GetFloat on
    // the int 5 gives the default -1.0f, not 5.0f, exactly as for the absent key.
    for (const Case& c : {Case{"int", 5, -1.0f, "fallback"}, Case{"float", -1, 0.5f, "fallback"},
                          Case{"string", -1, -1.0f, "On"}, Case{"absent", -1, -1.0f, "fallback"}}) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "fallback"), c.asString) << c.key;
    }
}

// Another connection holding the write lock makes a commit fail as a whole; the store keeps
// the changes and writes them together with the next commit once the lock is gone.
TEST(SqliteStoreBackend, FailedBatchWritesNothingAndIsRetriedWithTheNext) {
    TempDir dir;
    const auto file = dir / "store.db";
    Store store;
    store.Open(std::make_unique<SqliteStoreBackend>(file));
    store.SetInt("frame", 1);
    store.SetFloat("fuel", 0.9f);
    ASSERT_TRUE(store.Commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. In WAL mode readers
    // are not blocked by it, so ReadBack can still look at the file below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store.SetInt("frame", 2);
    store.SetFloat("fuel", 0.8f);
    store.SetString("clock", "12:00");
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
    // Both old values must still be there, since a mix such as frame 2 with fuel 0.9 would mean
    // that half a batch was written.
    EXPECT_EQ(ReadBack(file), (Values{{"frame", int32_t{1}}, {"fuel", 0.9f}}));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Only "frame" is set again. The retry has to bring 0.8f and "12:00" from the failed commit,
    // while 3 replaces the 2 that never reached the file.
    store.SetInt("frame", 3);
    EXPECT_TRUE(store.Commit());
    // Still the one error from the refused commit: neither the reads nor the retry may add
    // another.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(ReadBack(file),
              (Values{{"frame", int32_t{3}}, {"fuel", 0.8f}, {"clock", std::string("12:00")}}));
}

// The end-of-frame commit writes on the writer thread: a change made while a batch is on its
// way goes with the next one, and a write refused by a lock is said on the game's thread and
// kept for the next.
TEST(SqliteStoreBackend, FrameEndCommitsWriteInTheBackgroundAndLoseNothing) {
    TempDir dir;
    const auto file = dir / "store.db";
    Store store;
    store.Open(std::make_unique<SqliteStoreBackend>(file));
    store.SetInt("frame", 1);
    store.CommitInBackground();
    store.SetInt("frame", 2);
    store.SetString("clock", "12:00");
    store.CommitInBackground();
    // Two background commits are not enough to count as saved here; the blocking Commit below is
    // what leaves nothing pending, and only then is the file compared.
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(ReadBack(file), (Values{{"frame", int32_t{2}}, {"clock", std::string("12:00")}}));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store.SetInt("frame", 3);
    store.CommitInBackground();
    // Has to come before the log is checked: until the refused write has finished, there may be no
    // error to find.
    EXPECT_FALSE(store.LastError().empty());  // waits for the refused write
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set in between, so the 3 that ends up in the file can only be the change kept
    // from the refused write.
    store.CommitInBackground();
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(ReadBack(file), (Values{{"frame", int32_t{3}}, {"clock", std::string("12:00")}}));
}

// A row this game could not have written is skipped with an error; the rest of the file is
// read and the file stays where it is.
TEST(SqliteStoreBackend, GarbledRecordIsSkippedAndTheFileKept) {
    TempDir dir;
    const auto file = dir / "store.db";
    // Creates the kv table as well as two good rows, and closes the file before the raw connection
    // opens it.
    SqliteStoreBackend(file).Write(
        std::vector<StoreChange>{{"good", int32_t{1}}, {"also good", std::string("x")}});
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // Each row breaks a different rule: an unknown type code, text under the int code 0, an int
    // too wide for 32 bits, and NULL under the float code 1. 4294967296 is 2^32, so cutting it
    // down to int32_t would quietly give 0 instead of an error.
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO kv VALUES('bad type', 9, 1);"
                           "INSERT INTO kv VALUES('int as text', 0, 'twelve');"
                           "INSERT INTO kv VALUES('too wide', 0, 4294967296);"
                           "INSERT INTO kv VALUES('null float', 1, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    LogCapture log;
    SqliteStoreBackend backend(file);
    Values values;
    EXPECT_TRUE(backend.LoadAll(values));
    EXPECT_EQ(values, (Values{{"good", int32_t{1}}, {"also good", std::string("x")}}));
    // The four bad rows share one line that gives their number, rather than one error each.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("skipped 4"), std::string::npos) << log.Errors()[0];
    // The backend is still open, so its -wal and -shm files are counted with store.db. A copy set
    // aside as damaged would make it 4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3)
        << "only store.db and its -wal/-shm";
}

}  // namespace
}  // namespace lh

#pragma once
// The pieces of the SQLite store that need no open connection of the backend: the row
// encoding, one-shot queries, reading rows out of a damaged file, and the file's identity.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/store.hpp"

namespace lh::sqlite_detail {

// Marks a file as ours in the database header, so that someone else's database put in our
// place is recognised and left alone.
constexpr int32_t kApplicationId = 0x4C485354;  // "LHST"
// 1: the kv table. 2: the meta table with the file's identity and commit count.
constexpr int kSchemaVersion = 2;

// Values of the "type" column; the order of StoreValue's alternatives.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;

// A statement that lives for one query.
struct QueryStatement : std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> {
    explicit QueryStatement(sqlite3_stmt* raw) : unique_ptr(raw, &sqlite3_finalize) {}
};

// The damage codes: anything else (locked, no permission, disk full) says nothing about the
// file's contents, and such a file is never set aside.
bool MeansUnreadable(int rc);
// Codes that say the file cannot be written at the moment, while it may well be read.
bool MeansNotWritable(int rc);

std::string ColumnBytes(sqlite3_stmt* statement, int column);
// A kv row's value, or nothing when the row is not one we could have written.
std::optional<StoreValue> DecodeValue(sqlite3_stmt* row);
// Binds a value to parameters 2 (type) and 3 (value); `bits` must outlive the step.
void BindValue(sqlite3_stmt* upsert, const StoreValue& value, std::array<unsigned char, 4>& bits);

// Runs a statement to its end and keeps the first column of the first row, if any.
int QueryFirst(sqlite3* db, const char* sql, std::string* first = nullptr);
// Whether kv has exactly the columns we create.
int HasOurTable(sqlite3* db, bool& ours);

// Which file this is and how many batches it has committed.
struct Identity {
    int64_t id = 0;
    int64_t commits = 0;
    bool operator==(const Identity&) const = default;
};
std::optional<Identity> ReadIdentity(sqlite3* db);
// The identity the main file holds on its own, without the WAL beside it; nothing when the
// file is not ours, of an older version or unreadable.
std::optional<Identity> MainFileIdentity(const std::filesystem::path& file);

// Every row of kv that still reads, from both ends of the table, so that one bad page costs
// only the rows on it.
std::unordered_map<std::string, StoreValue> ReadWhatReads(sqlite3* db);

// SQLite's messages may span lines (a check lists one problem a line); a log line must not.
std::string OneLine(std::string_view text);

}  // namespace lh::sqlite_detail

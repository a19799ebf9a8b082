/*
 * Converts between StoreValue and rows of the kv table, runs one-shot queries, and looks into
 * database files that may be damaged or not ours. BindValue and DecodeValue are two halves of one
 * encoding and must change together. MainFileIdentity examines an in-memory copy of a file through
 * QueryFirst and ReadIdentity, while ReadWhatReads runs Scan from both ends of the table.
 * Functions returning int pass on SQLite's result code, with a finished statement reported as
 * SQLITE_OK.
 */
#include "engine/store/sqlite_detail.hpp"

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

namespace lh::sqlite_detail {
namespace {

// Non-finite floats go in as their bits: SQLite turns a NaN into NULL.
std::array<unsigned char, 4> FloatBits(float value) {
    // Lowest byte first, whatever the machine's byte order: positive infinity, 0x7F800000, is
    // stored as 00 00 80 7F.
    const auto bits = std::bit_cast<uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

float FloatFromBits(const unsigned char* b) {
    const uint32_t bits =
        uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return std::bit_cast<float>(bits);
}

// Appends rows in one direction until the end or the first error.
void Scan(sqlite3* db, const char* sql, std::unordered_map<std::string, StoreValue>& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;
    }
    QueryStatement rows(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string key = ColumnBytes(raw, 0);
        if (out.contains(key)) break;  // the other scan got here already
        if (auto value = DecodeValue(raw)) out.emplace(std::move(key), std::move(*value));
    }
}

}  // namespace

bool MeansUnreadable(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool MeansNotWritable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_IOERR || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    // The blob is fetched before its size, since the fetch may convert the value. SQLite returns
    // null for NULL and for a zero-length blob, so both become an empty string; an integer arrives
    // as decimal text.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

std::optional<StoreValue> DecodeValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    // Read before any value accessor, because a conversion by one of them leaves the reported type
    // undefined.
    const int storage = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case kIntType: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits: 3000000000 reads well but is refused here instead of
            // wrapping to a negative number.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return StoreValue{static_cast<int32_t>(v)};
        }
        case kFloatType: {
            // Infinities and NaN come as the four bytes BindValue wrote; the length is checked
            // before FloatFromBits reads all four.
            if (storage == SQLITE_BLOB && sqlite3_column_bytes(row, 2) == 4) {
                return StoreValue{
                    FloatFromBits(static_cast<const unsigned char*>(sqlite3_column_blob(row, 2)))};
            }
            if (storage != SQLITE_FLOAT) return std::nullopt;
            const double v = sqlite3_column_double(row, 2);
            // Out of float range would be undefined to convert.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
                return std::nullopt;
            return StoreValue{static_cast<float>(v)};
        }
        case kStringType:
            if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) return std::nullopt;
            return StoreValue{ColumnBytes(row, 2)};
        default:
            return std::nullopt;
    }
}

void BindValue(sqlite3_stmt* upsert, const StoreValue& value, std::array<unsigned char, 4>& bits) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, kIntType);
        sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert, 2, kFloatType);
        if (std::isfinite(*f)) {
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes go into
            // the caller's array; a local one would be gone before the step.
            bits = FloatBits(*f);
            sqlite3_bind_blob(upsert, 3, bits.data(), bits.size(), SQLITE_STATIC);
        }
    } else {
        // Bytes, not text: strings keep any content, invalid UTF-8 and zero bytes included.
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, kStringType);
        // The string is not copied either and must stay unchanged until the step. An empty one is
        // stored as a zero-length blob, not as NULL, which DecodeValue would reject.
        sqlite3_bind_blob64(upsert, 3, s.data(), s.size(), SQLITE_STATIC);
    }
}

int QueryFirst(sqlite3* db, const char* sql, std::string* first) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    QueryStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    bool seen = false;
    // Stepping goes on past the first row so that an error further along is returned too. Without
    // a row, `first` keeps what it held.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && !seen) *first = ColumnBytes(raw, 0);
        seen = true;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A missing table yields no rows, so the count of 0 against 3 makes `ours` false with SQLITE_OK.
// On an error code `ours` must not be relied on.
int HasOurTable(sqlite3* db, bool& ours) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv')", -1, &raw,
                                nullptr);
    QueryStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    constexpr std::array<std::pair<const char*, const char*>, 3> expected{
        {{"key", "TEXT"}, {"type", "INTEGER"}, {"value", ""}}};
    size_t column = 0;
    ours = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (column >= expected.size() || ColumnBytes(raw, 0) != expected[column].first ||
            ColumnBytes(raw, 1) != expected[column].second ||
            (sqlite3_column_int(raw, 2) == 1) != (column == 0)) {
            ours = false;
        }
        ++column;
    }
    ours = ours && column == expected.size();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<Identity> ReadIdentity(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT value FROM meta WHERE name = 'id'), "
                           "(SELECT value FROM meta WHERE name = 'commits')",
                           -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    QueryStatement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_type(raw, 0) != SQLITE_INTEGER ||
        sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    return Identity{sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1)};
}

std::optional<Identity> MainFileIdentity(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    constexpr uintmax_t kHeaderSize = 100;
    // The whole file is read into memory, hence the cap of 1 GiB; the lower bound makes sure that
    // bytes 18 and 19 exist.
    if (ec || size < kHeaderSize || size > (uintmax_t{1} << 30)) return std::nullopt;
    // Allocated by SQLite because FREEONCLOSE passes ownership to it: the buffer is freed on
    // close, or by sqlite3_deserialize itself when that fails. Only the exits before that call
    // free it by hand.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size))) {
        sqlite3_free(bytes);
        return std::nullopt;
    }
    // Bytes 18 and 19 say "WAL mode"; as a legacy file the image opens in memory on its own,
    // which is the point: what the main file holds without any WAL.
    bytes[18] = bytes[19] = 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<Identity> identity;
    if (sqlite3_deserialize(
            db, "main", bytes, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
        std::string applicationId;
        if (QueryFirst(db, "PRAGMA application_id", &applicationId) == SQLITE_OK &&
            applicationId == std::to_string(kApplicationId)) {
            identity = ReadIdentity(db);
        }
    }
    sqlite3_close(db);
    return identity;
}

// With keys a to z and a bad page holding m to p, the ascending scan yields a to l and the
// descending one z to q.
std::unordered_map<std::string, StoreValue> ReadWhatReads(sqlite3* db) {
    std::unordered_map<std::string, StoreValue> rows;
    Scan(db, "SELECT key, type, value FROM kv ORDER BY key", rows);
    Scan(db, "SELECT key, type, value FROM kv ORDER BY key DESC", rows);
    return rows;
}

// For "a\r\nb" the \r is dropped since \n follows, and the \n adds the separator, giving "a; b". A
// break at the very start adds nothing.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            out += c;
        } else if (!out.empty() && i + 1 < text.size() && text[i + 1] != '\n') {
            out += "; ";
        }
    }
    return out;
}

}  // namespace lh::sqlite_detail

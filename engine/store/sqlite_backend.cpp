#include "engine/store/sqlite_backend.hpp"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace lh {
namespace {

// Marks a file as ours in the database header, so that someone else's database put in our
// place is recognised and left alone.
constexpr int32_t kApplicationId = 0x4C485354;  // "LHST"
constexpr int kSchemaVersion = 1;

// Values of the "type" column; the order of StoreValue's alternatives.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;

// The WAL is cut back to this after each checkpoint instead of staying at its largest size.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 1048576";
// Another process writing the file (a developer's shell) is waited for this long, a few frames,
// before a commit gives up and is retried with the next one.
constexpr const char* kBusyTimeout = "PRAGMA busy_timeout = 50";

constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM kv";

// The damage codes: anything else (locked, no permission, disk full) says nothing about the
// file's contents, and such a file is never set aside.
bool MeansUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%S", &local);
    return text.data();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Non-finite floats go in as their bits: SQLite turns a NaN into NULL.
std::array<unsigned char, 4> FloatBits(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

float FloatFromBits(const unsigned char* b) {
    const uint32_t bits =
        uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return std::bit_cast<float>(bits);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// A row's value, or nothing when the row is not one we could have written.
std::optional<StoreValue> DecodeValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const int storage = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case kIntType: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return StoreValue{static_cast<int32_t>(v)};
        }
        case kFloatType: {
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

// A statement that lives for one query.
struct QueryStatement : std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> {
    explicit QueryStatement(sqlite3_stmt* raw) : unique_ptr(raw, &sqlite3_finalize) {}
};

// Runs a statement to its end and keeps the first column of the first row, if any.
int QueryFirst(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    QueryStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    bool seen = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && !seen) *first = ColumnBytes(raw, 0);
        seen = true;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether kv has exactly the columns we create.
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

int StepAndReset(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

}  // namespace

void SqliteStoreBackend::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path file) : file_(std::move(file)) {
    OpenOrRecover();
}

SqliteStoreBackend::~SqliteStoreBackend() {
    // A batch that failed last is given one more chance before the file closes.
    if (db_ && !unwritten_.empty()) Write({});
    Close();
}

void SqliteStoreBackend::OpenOrRecover() {
    std::string why;
    switch (Open(why)) {
        case OpenResult::Ok:
            return;
        case OpenResult::Unreadable:
            SetAsideAndStartFresh(why);
            return;
        case OpenResult::Failed:
            Close();
            startedEmpty_ = true;
            Log::Error("store: cannot open " + file_.string() + " (" + why +
                       "); the file is left as it is and nothing will be saved this run");
            return;
    }
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::Open(std::string& why) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return MeansUnreadable(code) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    if ((rc = QueryFirst(db_, kBusyTimeout)) != SQLITE_OK) return fail(rc);

    // Everything is checked before the first write, so a file that is not ours stays
    // byte for byte as it was.
    std::string check;
    if ((rc = QueryFirst(db_, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = "quick check: " + check;
        return OpenResult::Unreadable;
    }
    const OpenResult schema = CheckOrCreateSchema(why);
    if (schema != OpenResult::Ok) return schema;
    return PrepareStatements() ? OpenResult::Ok : fail(sqlite3_errcode(db_));
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::CheckOrCreateSchema(std::string& why) {
    const auto fail = [&](int code) {
        why = sqlite3_errmsg(db_);
        return MeansUnreadable(code) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    std::string objects, applicationId, version;
    int rc = QueryFirst(db_, "SELECT count(*) FROM sqlite_schema", &objects);
    if (rc == SQLITE_OK) rc = QueryFirst(db_, "PRAGMA application_id", &applicationId);
    if (rc == SQLITE_OK) rc = QueryFirst(db_, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) return fail(rc);

    const bool empty = objects == "0";
    const bool marked = applicationId == std::to_string(kApplicationId);
    bool ourTable = false;
    if (marked && !empty && (rc = HasOurTable(db_, ourTable)) != SQLITE_OK) return fail(rc);
    if (!(empty && (marked || applicationId == "0")) &&
        !(marked && ourTable && version == std::to_string(kSchemaVersion))) {
        why = "not a store of this game: application id " + applicationId + ", version " + version +
              ", " + objects + " schema objects";
        return OpenResult::Unreadable;
    }

    // WAL with synchronous=NORMAL: a commit is in the WAL once it returns and survives the
    // process being killed; only a power cut can lose the last few.
    std::string mode;
    if ((rc = QueryFirst(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        why = "journal mode stays " + mode;
        return OpenResult::Failed;
    }
    if ((rc = QueryFirst(db_, "PRAGMA synchronous = NORMAL")) != SQLITE_OK ||
        (rc = QueryFirst(db_, kJournalSizeLimit)) != SQLITE_OK) {
        return fail(rc);
    }
    if (!empty) return OpenResult::Ok;

    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                               "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                               "; COMMIT;";
    if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        const OpenResult result = fail(rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return OpenResult::Ok;
}

bool SqliteStoreBackend::PrepareStatements() {
    const auto prepare = [&](const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into.reset(raw);
        return rc == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) &&
           prepare("ROLLBACK", rollback_) && prepare(kUpsert, upsert_) && prepare(kRemove, remove_);
}

void SqliteStoreBackend::Close() {
    for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &remove_})
        statement->reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStoreBackend::SetAsideAndStartFresh(const std::string& why) {
    // Closing must not fold the WAL into the main file: the file is kept as it was found.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    startedEmpty_ = true;

    const std::filesystem::path base = WithSuffix(file_, ".corrupt-" + Timestamp());
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    const std::string unreadable = "store: " + file_.string() + " could not be read (" + why + ")";

    std::filesystem::rename(file_, aside, ec);
    // A WAL left behind would be replayed into the fresh file, so a side file that cannot be
    // moved means no fresh file either.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const auto side = WithSuffix(file_, suffix);
        if (!ec && std::filesystem::exists(side, ec) && !ec)
            std::filesystem::rename(side, WithSuffix(aside, suffix), ec);
    }
    if (ec) {
        Log::Error(unreadable + " and could not be moved to " + aside.string() + " (" +
                   ec.message() + "); nothing will be saved this run");
        return;
    }

    std::string freshWhy;
    if (Open(freshWhy) != OpenResult::Ok) {
        Close();
        Log::Error(unreadable + "; moved it to " + aside.string() +
                   " but could not start a fresh one (" + freshWhy +
                   "); nothing will be saved this run");
        return;
    }
    Log::Error(unreadable + "; moved it to " + aside.string() + " and started an empty store");
}

bool SqliteStoreBackend::LoadAll(std::unordered_map<std::string, StoreValue>& out) {
    out.clear();
    if (db_) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
        QueryStatement rows(raw);
        size_t skipped = 0;
        std::string firstSkipped;
        while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
            std::string key = ColumnBytes(raw, 0);
            if (auto value = DecodeValue(raw)) {
                out.insert_or_assign(std::move(key), std::move(*value));
            } else if (skipped++ == 0) {
                firstSkipped = std::move(key);
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) {
            out.clear();
            const std::string why = sqlite3_errmsg(db_);
            rows.reset();
            if (MeansUnreadable(rc)) {
                SetAsideAndStartFresh(why);
            } else {
                // Carrying on would write a half-read store over the full one.
                Close();
                startedEmpty_ = true;
                Log::Error("store: cannot read " + file_.string() + " (" + why +
                           "); the file is left as it is and nothing will be saved this run");
            }
        } else if (skipped > 0) {
            Log::Error("store: skipped " + std::to_string(skipped) + " unreadable record(s) in " +
                       file_.string() + ", first key \"" + firstSkipped + "\"");
        }
    }
    const bool read = db_ && !startedEmpty_;
    startedEmpty_ = false;
    return read;
}

void SqliteStoreBackend::Write(const std::vector<StoreChange>& changes) {
    if (!db_) return;  // the open already said that nothing is saved
    if (unwritten_.empty()) {
        if (!WriteBatch(changes)) KeepForRetry(changes);
        return;
    }
    KeepForRetry(changes);
    std::vector<StoreChange> pending;
    pending.reserve(unwritten_.size());
    for (const auto& [key, value] : unwritten_) pending.push_back({key, value});
    if (WriteBatch(pending)) unwritten_.clear();
}

void SqliteStoreBackend::KeepForRetry(const std::vector<StoreChange>& changes) {
    for (const auto& change : changes) unwritten_.insert_or_assign(change.key, change.value);
}

bool SqliteStoreBackend::WriteBatch(const std::vector<StoreChange>& changes) {
    if (changes.empty()) return true;
    bool ok = StepAndReset(begin_.get()) == SQLITE_DONE;
    for (size_t i = 0; ok && i < changes.size(); ++i) ok = Apply(changes[i]);
    ok = ok && StepAndReset(commit_.get()) == SQLITE_DONE;
    if (!ok) {
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) StepAndReset(rollback_.get());
        if (!std::exchange(writeFailing_, true)) {
            Log::Error("store: cannot write to " + file_.string() + " (" + why +
                       "); the changes are kept and tried again with the next ones");
        }
        return false;
    }
    if (std::exchange(writeFailing_, false)) Log::Info("store: writing works again");
    return true;
}

bool SqliteStoreBackend::Apply(const StoreChange& change) {
    const auto& key = change.key;
    if (!change.value) {
        sqlite3_bind_text64(remove_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return StepAndReset(remove_.get()) == SQLITE_DONE;
    }
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::array<unsigned char, 4> bits{};
    if (const auto* i = std::get_if<int32_t>(&*change.value)) {
        sqlite3_bind_int(upsert, 2, kIntType);
        sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&*change.value)) {
        sqlite3_bind_int(upsert, 2, kFloatType);
        if (std::isfinite(*f)) {
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            bits = FloatBits(*f);
            sqlite3_bind_blob(upsert, 3, bits.data(), bits.size(), SQLITE_STATIC);
        }
    } else {
        // Bytes, not text: strings keep any content, invalid UTF-8 and zero bytes included.
        const auto& s = std::get<std::string>(*change.value);
        sqlite3_bind_int(upsert, 2, kStringType);
        sqlite3_bind_blob64(upsert, 3, s.data(), s.size(), SQLITE_STATIC);
    }
    return StepAndReset(upsert) == SQLITE_DONE;
}

}  // namespace lh

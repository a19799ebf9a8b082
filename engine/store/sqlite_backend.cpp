/*
 * Keeps the key-value store in one SQLite file and decides what to do when that file is stale,
 * damaged, foreign, newer or not writable. The constructor runs OpenOrRecover, which clears away a
 * stale WAL, makes a missing file, and acts on the result of Open. LoadAll then reads the rows,
 * and Write or WriteQuietly commits each batch as one transaction that also raises the commit
 * count. The outcome of opening lives in shared members: a null db_ means nothing can be saved and
 * LoadAll serves salvaged_ instead, while readOnly_ means the rows load but writes return false.
 */
#include "engine/store/sqlite_backend.hpp"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_detail.hpp"

namespace lh {
namespace {

using namespace sqlite_detail;

// The WAL is cut back to this after each checkpoint instead of staying at its largest size.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 1048576";
// Another process writing the file (a developer's shell) is waited for this long, a few frames,
// before a commit gives up and is retried with the next one.
constexpr int kFrameLockWaitMs = 50;

// The value column has no declared type, so SQLite stores what is bound without converting it; the
// type column is kept beside it for decoding.
constexpr const char* kCreateKv =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// The file's random identity and its count of committed batches: a WAL that does not carry
// them forward is not this file's.
constexpr const char* kCreateMeta =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
// Run by CommitBatch inside the same transaction as the changes, so the count moves exactly when a
// batch is committed. SetAsideStaleWal relies on it never going down.
constexpr const char* kBumpCommits = "UPDATE meta SET value = value + 1 WHERE name = 'commits'";
constexpr const char* kSelectAll = "SELECT key, type, value FROM kv";

// Local time with neither colons nor spaces, so it can be part of a file name. The 15 characters
// and the terminator fit in the 32 bytes.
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
    // += appends without a path separator: "store.db" and "-wal" give "store.db-wal", the name
    // SQLite itself uses for the side file.
    result += suffix;
    return result;
}

// file + suffix + timestamp, numbered when that name is taken (several within one second).
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view suffix) {
    const std::filesystem::path base = WithSuffix(file, std::string(suffix) + Timestamp());
    std::filesystem::path aside = base;
    std::error_code ec;
    // Tries base, then base-2, base-3 and so on. An error from exists reads as "not there", which
    // ends the loop.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    return aside;
}

// SQL that makes the meta table, its two rows and the schema version. It opens no transaction
// itself: both users put it between BEGIN and COMMIT, so a file never carries the version without
// the table.
std::string MetaRows() {
    std::random_device device;
    // The first draw fills bits 31 to 62 and the second bits 0 to 31, so the id is never negative
    // and fits SQLite's signed 64-bit integer.
    const auto id =
        static_cast<int64_t>((uint64_t{device()} << 31) ^ device()) & INT64_C(0x7fffffffffffffff);
    return std::string(kCreateMeta) + "; INSERT INTO meta VALUES('id', " + std::to_string(id) +
           "), ('commits', 0); PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
}

// The file as a URI that SQLite opens without locks, -shm or WAL.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        // In a URI these three would start an escape, the query or the fragment, cutting the path
        // short. '#' is 0x23 and becomes "%23".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The reset makes the statement ready for its next use and ends its hold on the transaction, also
// after a failure. The result of the step is the one returned.
int StepAndReset(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

}  // namespace

void SqliteStoreBackend::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path file, const char* vfs)
    : file_(std::move(file)), vfs_(vfs) {
    OpenOrRecover();
}

SqliteStoreBackend::~SqliteStoreBackend() { Close(); }

// Ends in one of three states: db_ open for writing, db_ open with readOnly_ set, or db_ null with
// startedEmpty_ set. Files that are newer or merely fail to open are left in place; only damaged
// and foreign ones are moved aside.
void SqliteStoreBackend::OpenOrRecover() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) == 0 &&
        !ec) {
        // CreateFresh is skipped for such a file because it exists; Open finds no schema objects
        // in it and creates the tables there.
        Log::Error("store: " + file_.string() + " is empty (0 bytes); starting a new store in it");
    }
    // Must come before Open, which would replay whatever WAL lies beside the file.
    SetAsideStaleWal();
    // A failure in CreateFresh is not reported here: Open may create the file itself, and
    // otherwise gives the reason.
    if (!std::filesystem::exists(file_, ec)) CreateFresh();

    std::string why;
    switch (Open(Access::ReadWrite, why)) {
        case OpenResult::Ok:
            return;
        case OpenResult::Damaged:
            // A damaged file is still this game's, so its readable rows are carried over; the rows
            // of a foreign file below are not.
            SetAsideAndStartFresh(why, true);
            return;
        case OpenResult::Foreign:
            SetAsideAndStartFresh(why, false);
            return;
        case OpenResult::Newer:
            CloseKeepingFiles();
            refused_ = startedEmpty_ = true;
            lastError_ = why;
            Log::Error("store: " + file_.string() + " " + why +
                       "; it is left as it is, and this version neither reads nor saves it");
            return;
        case OpenResult::NotWritable: {
            // Open assigns db_ without closing an earlier handle, so each new attempt has to
            // follow a close.
            CloseKeepingFiles();
            std::string readWhy;
            // A WAL file in a folder that cannot be written opens only as immutable: SQLite
            // cannot make its -shm there.
            if (Open(Access::ReadOnly, readWhy) == OpenResult::Ok ||
                (CloseKeepingFiles(), Open(Access::Immutable, readWhy) == OpenResult::Ok)) {
                readOnly_ = true;
                lastError_ = why;
                Log::Error("store: " + file_.string() + " cannot be written (" + why +
                           "); the saved game is loaded, but progress will NOT be saved this run");
                return;
            }
            // From here on the message names why reading failed, not why writing did.
            why = readWhy;
            break;
        }
        case OpenResult::Failed:
            break;
    }
    CloseKeepingFiles();
    startedEmpty_ = true;
    lastError_ = why;
    Log::Error("store: " + file_.string() + " cannot be opened (" + why +
               "); the file is left as it is and progress will NOT be saved this run");
}

void SqliteStoreBackend::CreateFresh() {
    // Made under another name and renamed when complete, so that a kill during the very first
    // start leaves no empty store.db behind (an empty store.db is worth a line).
    const std::filesystem::path building = WithSuffix(file_, ".new");
    std::error_code ec;
    // Leftovers of an attempt that was killed would otherwise be opened again, and CREATE TABLE
    // would fail on the tables already there.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(WithSuffix(building, suffix), ec);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                vfs_) == SQLITE_OK;
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction. Everything after it is one transaction.
    const std::string create = "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE; " +
                               std::string(kCreateKv) +
                               "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; " + MetaRows() + " COMMIT;";
    made = made && sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close stands first in the condition so that it also runs when creating failed.
    made = sqlite3_close(db) == SQLITE_OK && made;  // folds the WAL in and removes it
    if (made) std::filesystem::rename(building, file_, ec);
    if (!made || ec) {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(WithSuffix(building, suffix), ec);
    }
}

// Sorts an SQLite error into an OpenResult and puts its text in why. It has to run before db_ is
// closed or used again, since the message is taken from the handle; without a handle the text
// comes from the code alone.
SqliteStoreBackend::OpenResult SqliteStoreBackend::Fail(int code, std::string& why) {
    why = OneLine(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    if (MeansUnreadable(code)) return OpenResult::Damaged;
    return MeansNotWritable(code) ? OpenResult::NotWritable : OpenResult::Failed;
}

// Opens the file, checks its pages, checks or creates the schema, prepares the statements and
// tries a commit, stopping at the first step that fails. On failure db_ may stay open: the caller
// closes it, and SetAsideAndStartFresh still reads rows through it.
SqliteStoreBackend::OpenResult SqliteStoreBackend::Open(Access access, std::string& why) {
    const bool readOnly = access != Access::ReadWrite;
    int rc = access == Access::Immutable
                 ? sqlite3_open_v2(ImmutableUri(file_).c_str(), &db_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs_)
                 : sqlite3_open_v2(
                       file_.c_str(), &db_,
                       readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                       vfs_);
    if (rc != SQLITE_OK) return Fail(rc, why);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kFrameLockWaitMs);
    // The OS may have opened a write-protected file for reading only.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is write-protected";
        return OpenResult::NotWritable;
    }

    // Everything is checked before the first write, so a file that is not ours stays
    // byte for byte as it was.
    std::string check;
    // The argument 1 stops the check at the first problem; a sound file gives the single row "ok".
    if ((rc = QueryFirst(db_, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return Fail(rc, why);
    if (check != "ok") {
        why = "quick check: " + OneLine(check);
        return OpenResult::Damaged;
    }
    const OpenResult schema = CheckOrCreateSchema(why);
    if (schema != OpenResult::Ok) return schema;
    // The write statements stay null on a read-only connection, so Write and WriteQuietly test
    // readOnly_ before using them.
    if (readOnly) return OpenResult::Ok;
    if (!PrepareStatements()) return Fail(sqlite3_errcode(db_), why);
    // One real commit now tells a full disk or a folder that refuses the WAL before the
    // player drives, rather than at the first save.
    if (!CommitBatch({}) && MeansNotWritable(lastCode_)) {
        // A trial commit that fails in a way MeansNotWritable does not cover leaves the store
        // open, and later batches try again.
        why = lastError_;
        return OpenResult::NotWritable;
    }
    return OpenResult::Ok;
}

// Tells a new file, one of this game, a newer one and a foreign one apart from three facts: the
// number of schema objects, the application id and the version. A new or version 1 file is then
// brought to the current schema, if the connection can write.
SqliteStoreBackend::OpenResult SqliteStoreBackend::CheckOrCreateSchema(std::string& why) {
    std::string objects, applicationId, version;
    int rc = QueryFirst(db_, "SELECT count(*) FROM sqlite_schema", &objects);
    if (rc == SQLITE_OK) rc = QueryFirst(db_, "PRAGMA application_id", &applicationId);
    if (rc == SQLITE_OK) rc = QueryFirst(db_, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) return Fail(rc, why);

    const bool empty = objects == "0";
    const bool marked = applicationId == std::to_string(kApplicationId);
    const int versionNumber = std::atoi(version.c_str());
    // Tested before the tables are looked at, so a newer file with another layout counts as Newer
    // and stays in place, rather than as Foreign, which would move it aside.
    if (marked && versionNumber > kSchemaVersion) {
        why = "was saved by a newer version of the game (store version " + version +
              ", this version reads up to " + std::to_string(kSchemaVersion) + ")";
        return OpenResult::Newer;
    }
    bool ourTable = false;
    if (marked && !empty && (rc = HasOurTable(db_, ourTable)) != SQLITE_OK) return Fail(rc, why);
    // Version 1 had no meta table, so an identity is asked for only from version 2 on.
    const bool ourFile = marked && ourTable && versionNumber >= 1 &&
                         (versionNumber < 2 || ReadIdentity(db_).has_value());
    // An application id of 0 is what SQLite gives an unmarked file. With no schema objects such a
    // file is accepted as new; with three objects, say, it belongs to something else and is
    // Foreign.
    if (!(empty && (marked || applicationId == "0")) && !ourFile) {
        why = "not a store of this game: application id " + applicationId + ", version " + version +
              ", " + objects + " schema objects";
        return OpenResult::Foreign;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // A filled store can be read without further setup, but an empty one has no tables to read
        // and none can be made.
        if (!empty) return OpenResult::Ok;
        why = "the file is write-protected";
        return OpenResult::NotWritable;
    }

    // WAL with synchronous=NORMAL: a commit is in the WAL once it returns and survives the
    // process being killed; only a power cut can lose the last few.
    std::string mode;
    if ((rc = QueryFirst(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK)
        return Fail(rc, why);
    if (mode != "wal") {
        why = "journal mode stays " + mode;
        return OpenResult::NotWritable;
    }
    if ((rc = QueryFirst(db_, "PRAGMA synchronous = NORMAL")) != SQLITE_OK ||
        (rc = QueryFirst(db_, kJournalSizeLimit)) != SQLITE_OK) {
        return Fail(rc, why);
    }
    if (!empty && versionNumber == kSchemaVersion) return OpenResult::Ok;

    // A new file gets both tables; a file of version 1 gets the meta table.
    std::string create = "BEGIN IMMEDIATE; ";
    if (empty) {
        create += std::string(kCreateKv) +
                  "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; ";
    }
    // MetaRows also sets the version, so a version 1 file gains its meta table and the current
    // version in the same commit. A kill in between leaves it as version 1.
    create += MetaRows() + " COMMIT;";
    if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        // The message is taken before the rollback, which would replace it. SQLite may already
        // have rolled back by itself; autocommit being on again tells that no transaction is left.
        const OpenResult result = Fail(rc, why);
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
    // The && chain stops at the first failure, so the error code that Open reads afterwards
    // belongs to that statement.
    return prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) &&
           prepare("ROLLBACK", rollback_) && prepare(kUpsert, upsert_) &&
           prepare(kRemove, remove_) && prepare(kBumpCommits, bump_);
}

void SqliteStoreBackend::Close() {
    // sqlite3_close refuses a connection that still has statements, so they are finalized first.
    for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &bump_})
        statement->reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStoreBackend::CloseKeepingFiles() {
    // Closing must not fold the WAL into the main file: the files stay as they were found.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

// Compares the identity read from the main file alone with the one seen through the WAL. With 40
// commits in the main file, a WAL that leads to 43 under the same id is kept, while one that leads
// to 12, or to another id, is moved aside before it can be replayed.
void SqliteStoreBackend::SetAsideStaleWal() {
    const std::filesystem::path wal = WithSuffix(file_, "-wal");
    std::error_code ec;
    if (!std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0 || ec) return;
    const auto alone = MainFileIdentity(file_);
    if (!alone) return;  // not ours, or of version 1: SQLite replays as it always has

    std::optional<Identity> withWal;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, vfs_) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kFrameLockWaitMs);
        withWal = ReadIdentity(db);
        // Without this, closing after the look would fold the WAL into the main file before it has
        // been judged.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    } else {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return;  // cannot look: the open below will say what is wrong
    }
    sqlite3_close(db);
    // A WAL of this file carries its identity and only ever adds commits.
    if (withWal && withWal->id == alone->id && withWal->commits >= alone->commits) return;

    const std::filesystem::path aside = FreeAsideName(file_, "-wal.stale-");
    std::filesystem::rename(wal, aside, ec);
    // The -shm file is only an index of the WAL that was just moved, so nothing is lost with it.
    if (!ec) std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    const std::string whose = withWal && withWal->id == alone->id
                                  ? "is older than the store (" + std::to_string(withWal->commits) +
                                        " commits against " + std::to_string(alone->commits) + ")"
                                  : "belongs to another store";
    Log::Error("store: the WAL beside " + file_.string() + " " + whose +
               (ec ? "; it could not be moved aside (" + ec.message() + ")"
                   : "; it was not replayed and is kept as " + aside.string()));
}

// Moves the file and its side files away under one new name and starts an empty store in its
// place, filled with the salvaged rows if there are any. When the move or the fresh start fails,
// db_ stays null and the rows are kept in salvaged_, so the game can still load them this run.
void SqliteStoreBackend::SetAsideAndStartFresh(const std::string& why, bool salvage) {
    std::unordered_map<std::string, StoreValue> rows;
    // Has to happen before the close, while the damaged file is still open.
    if (salvage && db_) rows = ReadWhatReads(db_);
    CloseKeepingFiles();
    startedEmpty_ = true;

    const std::filesystem::path aside = FreeAsideName(file_, ".corrupt-");
    const std::string unreadable = "store: " + file_.string() + " could not be read (" + why + ")";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // A WAL left behind would be replayed into the fresh file, so a side file that cannot be
    // moved means no fresh file either.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The side files take the new name with their own suffix, so the moved copy still has its
        // WAL beside it. Once ec is set, the remaining ones are left alone.
        const auto side = WithSuffix(file_, suffix);
        if (!ec && std::filesystem::exists(side, ec) && !ec)
            std::filesystem::rename(side, WithSuffix(aside, suffix), ec);
    }
    if (ec) {
        salvaged_ = std::move(rows);
        lastError_ = ec.message();
        Log::Error(unreadable + " and could not be moved to " + aside.string() + " (" +
                   ec.message() + "); progress will NOT be saved this run");
        return;
    }

    std::string freshWhy;
    CreateFresh();
    if (Open(Access::ReadWrite, freshWhy) != OpenResult::Ok) {
        Close();
        salvaged_ = std::move(rows);
        lastError_ = freshWhy;
        Log::Error(unreadable + "; moved it to " + aside.string() +
                   " but could not start a fresh one (" + freshWhy +
                   "); progress will NOT be saved this run");
        return;
    }
    std::vector<StoreChange> copy;
    copy.reserve(rows.size());
    // The values are moved out of rows, so from here on only copy holds them.
    for (auto& [key, value] : rows) copy.push_back({key, std::move(value)});
    if (!copy.empty() && !WriteBatch(copy)) {
        salvaged_.clear();
        for (auto& change : copy) salvaged_.emplace(change.key, *change.value);
    }
    const std::string kept = copy.empty() ? "an empty store"
                                          : "a new store with the " + std::to_string(copy.size()) +
                                                (copy.size() == 1 ? " row" : " rows") +
                                                " that could still be read";
    Log::Error(unreadable + "; moved it to " + aside.string() + " and started " + kept);
}

// Fills out and returns true only when the rows came from a file that was not started anew. After
// a salvage it returns false although out may hold rows. startedEmpty_ is cleared at the end, so a
// later call on the open store returns true.
bool SqliteStoreBackend::LoadAll(std::unordered_map<std::string, StoreValue>& out) {
    out.clear();
    if (db_) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
        QueryStatement rows(raw);
        size_t skipped = 0;
        std::string firstSkipped;
        // rc is set back to SQLITE_OK after each row to keep the loop going, so it ends as
        // SQLITE_DONE or as the error; a failed prepare skips the loop and lands in the error
        // branch.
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
            const std::string why = OneLine(sqlite3_errmsg(db_));
            // The statement is finalized before anything closes the connection, which would
            // otherwise be refused. The message was copied first, because it belongs to the
            // handle.
            rows.reset();
            if (MeansUnreadable(rc)) {
                SetAsideAndStartFresh(why, true);
                // Reads again from the fresh store, or from salvaged_ when none could be started.
                return LoadAll(out);
            }
            // Carrying on would write a half-read store over the full one.
            Close();
            startedEmpty_ = true;
            lastError_ = why;
            Log::Error("store: cannot read " + file_.string() + " (" + why +
                       "); the file is left as it is and progress will NOT be saved this run");
        } else if (skipped > 0) {
            Log::Error("store: skipped " + std::to_string(skipped) + " unreadable record(s) in " +
                       file_.string() + ", first key \"" + firstSkipped + "\"");
        }
    }
    if (!db_) out = salvaged_;
    const bool read = db_ && !startedEmpty_;
    startedEmpty_ = false;
    return read;
}

bool SqliteStoreBackend::Write(std::span<const StoreChange> changes) {
    if (!db_ || readOnly_) return false;  // the open already said that nothing is saved
    return changes.empty() || WriteBatch(changes);
}

// Calls CommitBatch directly, so a failure is kept in lastCode_ and lastError_ but is neither
// logged nor noted in writeFailing_.
bool SqliteStoreBackend::WriteQuietly(std::span<const StoreChange> changes) {
    if (!db_ || readOnly_) return false;
    return changes.empty() || CommitBatch(changes);
}

void SqliteStoreBackend::SetLockWait(std::chrono::milliseconds wait) {
    // Holds for this connection only: a later Open sets kFrameLockWaitMs again.
    if (db_) sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

// Writes all changes or none. BEGIN IMMEDIATE takes the write lock at the start, so waiting for
// another process happens before the first change and not halfway through.
bool SqliteStoreBackend::CommitBatch(std::span<const StoreChange> changes) {
    bool ok = StepAndReset(begin_.get()) == SQLITE_DONE;
    for (size_t i = 0; ok && i < changes.size(); ++i) ok = Apply(changes[i]);
    // Raised even for an empty batch, which makes the trial commit in Open a real write.
    ok = ok && StepAndReset(bump_.get()) == SQLITE_DONE;
    ok = ok && StepAndReset(commit_.get()) == SQLITE_DONE;
    if (!ok) {
        // Code and message are read before the rollback, which would overwrite them. When BEGIN
        // itself failed, or SQLite has rolled back already, there is no transaction to end.
        lastCode_ = sqlite3_extended_errcode(db_);
        lastError_ = OneLine(sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) StepAndReset(rollback_.get());
    }
    return ok;
}

bool SqliteStoreBackend::WriteBatch(std::span<const StoreChange> changes) {
    const bool written = CommitBatch(changes);
    ReportWrite(written);
    return written;
}

// Logs changes of state, not each result: two failures followed by two successes give one error
// line and one info line.
void SqliteStoreBackend::ReportWrite(bool written) {
    if (!db_ || readOnly_) return;
    if (!written) {
        if (!std::exchange(writeFailing_, true)) {
            Log::Error("store: cannot write to " + file_.string() + " (" + lastError_ +
                       "); the changes are kept and tried again with the next ones");
        }
        return;
    }
    if (std::exchange(writeFailing_, false)) Log::Info("store: writing works again");
}

bool SqliteStoreBackend::Apply(const StoreChange& change) {
    const auto& key = change.key;
    if (!change.value) {
        // SQLITE_STATIC makes SQLite use the key's bytes without a copy, so the key must live
        // until the step is done. Removing a key that is not there also ends in SQLITE_DONE and
        // counts as success.
        sqlite3_bind_text64(remove_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return StepAndReset(remove_.get()) == SQLITE_DONE;
    }
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::array<unsigned char, 4> bits{};
    BindValue(upsert, *change.value, bits);
    return StepAndReset(upsert) == SQLITE_DONE;
}

}  // namespace lh

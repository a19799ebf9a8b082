#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace lh {

// Keeps the store in one SQLite file in WAL mode: a committed batch survives the process being
// killed at any moment. What goes wrong with the file is said in one error line and never costs
// more progress than it must:
// - a damaged file is moved aside (never deleted); the rows that still read are copied into a
//   fresh store;
// - a file of a newer version of the game, or a file of another program, is left alone;
// - a file that cannot be written (read-only folder, full disk) is read, and nothing is saved;
// - a WAL that does not continue the file beside it (left from another copy of the file) is
//   moved aside instead of being replayed over it.
class SqliteStoreBackend final : public StoreBackend {
  public:
    // vfs: the SQLite VFS to use, nullptr for the default (tests inject faults with their own).
    explicit SqliteStoreBackend(std::filesystem::path file, const char* vfs = nullptr);
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // False when the file had to be set aside, was refused or could not be opened; `out` then
    // holds what could be saved from it, if anything.
    bool LoadAll(std::unordered_map<std::string, StoreValue>& out) override;
    // One transaction per batch; false (one error line per run of failures) when it failed.
    bool Write(std::span<const StoreChange> changes) override;
    // A commit touches the disk, and now and then checkpoints the WAL for milliseconds.
    bool WritesInBackground() const override { return CanWrite(); }
    bool WriteQuietly(std::span<const StoreChange> changes) override;
    void ReportWrite(bool written) override;
    bool CanWrite() const override { return db_ != nullptr && !readOnly_; }
    std::string LastError() const override { return lastError_; }
    void SetLockWait(std::chrono::milliseconds wait) override;

    // The file is of a newer version of the game: left untouched, nothing read or written.
    bool Refused() const { return refused_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenResult { Ok, Damaged, Foreign, Newer, NotWritable, Failed };

    void OpenOrRecover();
    void CreateFresh();
    enum class Access { ReadWrite, ReadOnly, Immutable };
    OpenResult Open(Access access, std::string& why);
    OpenResult CheckOrCreateSchema(std::string& why);
    OpenResult Fail(int code, std::string& why);
    bool PrepareStatements();
    void Close();
    void CloseKeepingFiles();
    void SetAsideStaleWal();
    void SetAsideAndStartFresh(const std::string& why, bool salvage);
    bool CommitBatch(std::span<const StoreChange> changes);  // quiet; sets lastError_
    bool WriteBatch(std::span<const StoreChange> changes);   // says when writing stops working
    bool Apply(const StoreChange& change);

    std::filesystem::path file_;
    const char* vfs_ = nullptr;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, upsert_, remove_, bump_;
    bool readOnly_ = false;
    bool refused_ = false;
    bool startedEmpty_ = false;  // the file was unreadable; reported by the next LoadAll
    bool writeFailing_ = false;  // one error line per run of failed writes, not one per frame
    std::string lastError_;
    int lastCode_ = 0;
    // Rows copied out of a damaged file, handed to the next LoadAll.
    std::unordered_map<std::string, StoreValue> salvaged_;
};

}  // namespace lh

#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace lh {

// Keeps the store in one SQLite file in WAL mode: a committed batch survives the process being
// killed at any moment. A file that cannot be read as our store is renamed aside (never
// deleted) and a fresh empty one takes its place.
class SqliteStoreBackend final : public StoreBackend {
public:
    explicit SqliteStoreBackend(std::filesystem::path file);
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // False when the file had to be set aside (or could not be opened at all); the store then
    // starts empty.
    bool LoadAll(std::unordered_map<std::string, StoreValue>& out) override;
    // One transaction per batch. A batch that fails is kept and written with the next one.
    void Write(const std::vector<StoreChange>& changes) override;

    const std::filesystem::path& File() const { return file_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenResult { Ok, Unreadable, Failed };

    void OpenOrRecover();
    OpenResult Open(std::string& why);
    OpenResult CheckOrCreateSchema(std::string& why);
    bool PrepareStatements();
    void Close();
    void SetAsideAndStartFresh(const std::string& why);
    bool WriteBatch(const std::vector<StoreChange>& changes);
    bool Apply(const StoreChange& change);
    void KeepForRetry(const std::vector<StoreChange>& changes);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, upsert_, remove_;
    bool startedEmpty_ = false;  // the file was unreadable; reported by the next LoadAll
    bool writeFailing_ = false;  // one error line per run of failed writes, not one per frame
    std::unordered_map<std::string, std::optional<StoreValue>> unwritten_;
};

}  // namespace lh

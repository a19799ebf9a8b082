#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace lh {

// One stored value: the store natively holds 32-bit ints, floats and strings.
using StoreValue = std::variant<int32_t, float, std::string>;

// A change of one key: a new value, or the key's removal (no value).
struct StoreChange {
    std::string key;
    std::optional<StoreValue> value;
};

// Where the store's values live between runs.
class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    // Reads every stored value. False means the storage could not be read; the backend has
    // then already set itself up empty (and said why in the log), and the store starts on defaults.
    virtual bool LoadAll(std::unordered_map<std::string, StoreValue>& out) = 0;
    // Writes a batch of changes atomically: all of them or none. False when none was written.
    virtual bool Write(const std::vector<StoreChange>& changes) = 0;
    // False when no write can succeed this run (a read-only folder, a refused store); the
    // backend said so once when it opened.
    virtual bool CanWrite() const { return true; }
    // Why the last write failed, for the report at quit.
    virtual std::string LastError() const { return {}; }
    // How long a write waits for a lock held by another program before it fails.
    virtual void SetLockWait(std::chrono::milliseconds /*wait*/) {}
};

// Keeps values in memory only (tests).
class MemoryStoreBackend final : public StoreBackend {
  public:
    bool LoadAll(std::unordered_map<std::string, StoreValue>& out) override;
    bool Write(const std::vector<StoreChange>& changes) override;
    // What a restart would read back: every batch written so far.
    const std::unordered_map<std::string, StoreValue>& Persisted() const { return persisted_; }

  private:
    std::unordered_map<std::string, StoreValue> persisted_;
};

// Reads nothing and writes nothing: the store of a run whose saved game was refused.
class RefusedStoreBackend final : public StoreBackend {
  public:
    explicit RefusedStoreBackend(std::string why) : why_(std::move(why)) {}
    bool LoadAll(std::unordered_map<std::string, StoreValue>& out) override {
        out.clear();
        return false;
    }
    bool Write(const std::vector<StoreChange>&) override { return false; }
    bool CanWrite() const override { return false; }
    std::string LastError() const override { return why_; }

  private:
    std::string why_;
};

// The persistent key-value store. Reads come from memory; writes are kept in memory at once
// and reach the backend together when Commit runs (end of frame, app pause, quit).
// A read with the wrong type for the stored value returns the caller's default.
class Store {
  public:
    // The store the game uses; starts in memory until Open is called.
    static Store& Instance();
    // Replaces the backend and reloads every value from it; pending changes are dropped.
    void Open(std::unique_ptr<StoreBackend> backend);

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes made since the last commit; nothing to do when there are none.
    // False when they could not be written: they stay pending and go with the next commit.
    bool Commit();
    // The last commit of a run: a failed one is tried again for up to `patience` (a lock
    // held by another program, a disk being freed). False when changes stay unwritten.
    bool CommitBeforeQuit(std::chrono::milliseconds patience);
    bool HasPendingChanges() const { return !dirty_.empty() || clearAll_; }
    // False when nothing this run can reach the disk (said once when the store opened).
    bool CanSave() const { return backend_->CanWrite(); }
    // Why the last commit failed.
    std::string LastError() const { return backend_->LastError(); }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, StoreValue, Hash, std::equal_to<>>;
    void Set(std::string_view key, StoreValue value);
    const StoreValue* Find(std::string_view key) const;

    std::unique_ptr<StoreBackend> backend_ = std::make_unique<MemoryStoreBackend>();
    Map values_;
    std::unordered_map<std::string, bool, Hash, std::equal_to<>> dirty_;  // key -> removed
    bool clearAll_ = false;
    std::vector<StoreChange> batch_;  // kept between commits so that a commit seldom allocates
};

}  // namespace lh

#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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
    virtual bool Write(std::span<const StoreChange> changes) = 0;
    // A backend whose writes are slow (a file) has the end-of-frame ones made on the store's
    // writer thread: WriteQuietly there, touching nothing but the backend itself, then
    // ReportWrite back on the game's thread, where it may say what went wrong.
    virtual bool WritesInBackground() const { return false; }
    virtual bool WriteQuietly(std::span<const StoreChange> changes) { return Write(changes); }
    virtual void ReportWrite(bool /*written*/) {}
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
    bool Write(std::span<const StoreChange> changes) override;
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
    bool Write(std::span<const StoreChange>) override { return false; }
    bool CanWrite() const override { return false; }
    std::string LastError() const override { return why_; }

  private:
    std::string why_;
};

class StoreWriter;

// The persistent key-value store. Reads come from memory; writes are kept in memory at once
// and reach the backend together when Commit runs (end of frame, app pause, quit).
// A read with the wrong type for the stored value returns the caller's default.
// A steady run of the same keys allocates nothing: values, change marks and the batch are
// reused in place.
class Store {
  public:
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The store the game uses; starts in memory until Open is called.
    static Store& Instance();
    // Replaces the backend and reloads every value from it; pending changes are dropped.
    void Open(std::unique_ptr<StoreBackend> backend);

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    // Counts the changes of what reads return (a set, a removal, a reopening), so that a
    // cache of stored values knows when to read again.
    uint64_t version() const { return version_; }

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes made since the last commit; nothing to do when there are none.
    // False when they could not be written: they stay pending and go with the next commit.
    bool Commit();
    // The end of a frame: a backend with slow writes gets the changes on the writer thread
    // and the frame goes on; the result is collected at the next call (or any other commit).
    // Changes made meanwhile go with the next batch. Other backends commit at once.
    void CommitInBackground();
    // The last commit of a run: a failed one is tried again for up to `patience` (a lock
    // held by another program, a disk being freed). False when changes stay unwritten.
    bool CommitBeforeQuit(std::chrono::milliseconds patience);
    bool HasPendingChanges() const { return unsent_ || clearAll_ || inFlight_; }
    // False when nothing this run can reach the disk (said once when the store opened).
    bool CanSave() const { return backend_->CanWrite(); }
    // Why the last commit failed.
    std::string LastError();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using KeyMap = std::unordered_map<std::string, T, Hash, std::equal_to<>>;
    // Where a changed key stands: each change takes the next serial number, and the key is
    // written once the serial sent with a batch that succeeded has caught up with it.
    struct KeyState {
        uint64_t changed = 0, sent = 0, written = 0;
        bool removed = false;
    };
    template <class T>
    void Set(std::string_view key, T value);
    void MarkChanged(std::string_view key, bool removed);
    const StoreValue* Find(std::string_view key) const;
    std::span<const StoreChange> GatherBatch();
    void AddToBatch(std::string_view key, const StoreValue* value);
    void FinishBatch(bool written);
    void CollectBackgroundWrite();

    std::unique_ptr<StoreBackend> backend_ = std::make_unique<MemoryStoreBackend>();
    KeyMap<StoreValue> values_;
    KeyMap<KeyState> keyStates_;  // every key changed since the store opened
    uint64_t serial_ = 0;
    uint64_t version_ = 1;
    bool unsent_ = false;             // some key changed after the last batch was gathered
    bool clearAll_ = false;           // DeleteAll ran and has not reached the backend
    bool inFlight_ = false;           // a batch is on the writer thread
    std::vector<StoreChange> batch_;  // entries reused from commit to commit
    size_t batchSize_ = 0;
    std::unique_ptr<StoreWriter> writer_;  // destroyed first: it may still be writing
};

}  // namespace lh

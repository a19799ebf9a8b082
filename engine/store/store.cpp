/*
 * Keeps the values in memory and sends what changed to a backend in batches. Setters and DeleteKey
 * stamp the key in keyStates_ with a rising serial; GatherBatch collects the keys whose last
 * change is not yet written, and FinishBatch records the outcome. Commit writes at once, while
 * CommitInBackground posts the batch to writer_ and picks up the result on a later call. Only one
 * batch is out at a time, since its entries live in batch_ and are reused.
 */
#include "engine/store/store.hpp"

#include <thread>

#include "engine/store/store_writer.hpp"

namespace lh {
namespace {
constexpr size_t kKeyRoom = 48;  // longer than the game's keys, a truck's name included
}

bool MemoryStoreBackend::LoadAll(std::unordered_map<std::string, StoreValue>& out) {
    out = persisted_;
    return true;
}

bool MemoryStoreBackend::Write(std::span<const StoreChange> changes) {
    for (const auto& change : changes) {
        if (change.value) {
            persisted_[change.key] = *change.value;
        } else {
            persisted_.erase(change.key);
        }
    }
    return true;
}

Store& Store::Instance() {
    static Store store;
    return store;
}

Store::Store() = default;
Store::~Store() = default;

void Store::Open(std::unique_ptr<StoreBackend> backend) {
    // A write in flight still uses the old backend, so it has to end before the next line destroys
    // that backend.
    CollectBackgroundWrite();
    backend_ = std::move(backend);
    ++version_;
    values_.clear();
    keyStates_.clear();
    unsent_ = false;
    clearAll_ = false;
    std::unordered_map<std::string, StoreValue> loaded;
    // The result is not needed: on false, `loaded` may still hold rescued rows. Loaded keys get no
    // KeyState and so are not sent until they change.
    backend_->LoadAll(loaded);
    for (auto& [key, value] : loaded) values_.emplace(key, std::move(value));
}

const StoreValue* Store::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// A value of another type counts as missing: after SetFloat, GetInt on that key returns the
// fallback, without conversion.
int32_t Store::GetInt(std::string_view key, int32_t fallback) const {
    const auto* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : fallback;
}

float Store::GetFloat(std::string_view key, float fallback) const {
    const auto* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    const auto* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

namespace {
// Puts `value` into `slot` in place (a string keeps its buffer); false when it was there already.
template <class T>
bool Assign(StoreValue& slot, T value) {
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&slot)) {
            if (*s == value) return false;
            s->assign(value);
        } else {
            slot.emplace<std::string>(value);
        }
    } else {
        // NaN never equals itself, so storing NaN again counts as a change each time.
        if (const auto* old = std::get_if<T>(&slot); old && *old == value) return false;
        slot = value;
    }
    return true;
}
}  // namespace

template <class T>
void Store::Set(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), StoreValue{}).first;
        // The result is ignored on purpose: a fresh StoreValue already holds the integer 0, so
        // setting a new key to 0 would look unchanged and never be saved.
        Assign(it->second, value);
    } else if (!Assign(it->second, value)) {
        return;
    }
    MarkChanged(it->first, false);
}

void Store::MarkChanged(std::string_view key, bool removed) {
    auto it = keyStates_.find(key);
    if (it == keyStates_.end()) it = keyStates_.emplace(std::string(key), KeyState{}).first;
    it->second.changed = ++serial_;
    ++version_;
    it->second.removed = removed;
    unsent_ = true;
}

void Store::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Store::SetFloat(std::string_view key, float value) { Set(key, value); }
void Store::SetString(std::string_view key, std::string_view value) { Set(key, value); }

void Store::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    MarkChanged(key, true);
    values_.erase(it);
}

void Store::DeleteAll() {
    // Has to come first: a background batch finishing later would reset clearAll_ in FinishBatch,
    // and the deletion would be lost.
    CollectBackgroundWrite();
    ++version_;
    values_.clear();
    keyStates_.clear();
    unsent_ = false;
    clearAll_ = true;
}

void Store::AddToBatch(std::string_view key, const StoreValue* value) {
    // batch_ does not shrink; batchSize_ counts the entries in use, so later batches reuse the
    // buffers of earlier ones.
    if (batchSize_ == batch_.size()) {
        batch_.emplace_back();
        batch_.back().key.reserve(kKeyRoom);  // any key may land in any entry later
    }
    StoreChange& change = batch_[batchSize_++];
    change.key.assign(key);
    if (value) {
        change.value = *value;  // same kind as last time: assigned in place
    } else {
        change.value.reset();
    }
}

std::span<const StoreChange> Store::GatherBatch() {
    batchSize_ = 0;
    // A DeleteAll is sent as the removal of every persisted key the backend knows: the
    // backend reads its own keys, so ask it for them first.
    if (clearAll_) {
        std::unordered_map<std::string, StoreValue> persisted;
        backend_->LoadAll(persisted);
        for (auto& [key, value] : persisted) {
            // Keys set again since the DeleteAll are left to the loop below: with a and b
            // persisted and a set anew, b is removed here and a is written there.
            if (!values_.contains(key)) AddToBatch(key, nullptr);
        }
    }
    for (auto& [key, state] : keyStates_) {
        if (state.changed == state.written) continue;
        AddToBatch(key, state.removed ? nullptr : Find(key));
        state.sent = state.changed;
    }
    unsent_ = false;
    return {batch_.data(), batchSize_};
}

void Store::FinishBatch(bool written) {
    if (!written) {
        unsent_ = true;  // everything unwritten goes again with the next batch
        return;
    }
    // Takes `sent`, not `changed`, because a key may change while its batch is being written: sent
    // at serial 5 and changed again at 7, it gets written = 5 and goes out with the next batch.
    for (auto& [key, state] : keyStates_) state.written = state.sent;
    clearAll_ = false;
}

void Store::CollectBackgroundWrite() {
    if (!inFlight_) return;
    inFlight_ = false;
    const bool written = writer_->Wait();
    backend_->ReportWrite(written);
    FinishBatch(written);
}

void Store::CommitInBackground() {
    if (inFlight_) {
        const auto written = writer_->Poll();
        if (!written) return;  // still writing: the new changes wait for the next frame
        inFlight_ = false;
        backend_->ReportWrite(*written);
        FinishBatch(*written);
    }
    // A DeleteAll first reads the backend: rare enough to be done at once.
    if (!backend_->WritesInBackground() || clearAll_) {
        Commit();
        return;
    }
    if (!unsent_) return;
    const auto batch = GatherBatch();
    if (batch.empty()) return;
    if (!writer_) writer_ = std::make_unique<StoreWriter>();
    writer_->Post(*backend_, batch);
    inFlight_ = true;
}

bool Store::Commit() {
    // If the background write failed, its changes become pending again here and are retried by
    // this commit.
    CollectBackgroundWrite();
    if (!HasPendingChanges()) return true;
    const bool written = backend_->Write(GatherBatch());
    FinishBatch(written);
    return written;
}

std::string Store::LastError() {
    CollectBackgroundWrite();
    return backend_->LastError();
}

// Tries once at once, gives up if saving is impossible, and otherwise retries every 100 ms with a
// longer lock wait. The deadline is checked only between attempts, so one begun just before it
// still runs to its end.
bool Store::CommitBeforeQuit(std::chrono::milliseconds patience) {
    if (Commit()) return true;
    if (!CanSave()) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    backend_->SetLockWait(patience);
    bool written = false;
    while (!written && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        written = Commit();
    }
    return written;
}

}  // namespace lh

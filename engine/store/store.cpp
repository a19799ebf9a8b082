#include "engine/store/store.hpp"

#include <thread>

namespace lh {

bool MemoryStoreBackend::LoadAll(std::unordered_map<std::string, StoreValue>& out) {
    out = persisted_;
    return true;
}

bool MemoryStoreBackend::Write(const std::vector<StoreChange>& changes) {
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

void Store::Open(std::unique_ptr<StoreBackend> backend) {
    backend_ = std::move(backend);
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    std::unordered_map<std::string, StoreValue> loaded;
    backend_->LoadAll(loaded);
    for (auto& [key, value] : loaded) values_.emplace(key, std::move(value));
}

const StoreValue* Store::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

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

void Store::Set(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty_.insert_or_assign(it->first, false);
}

void Store::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Store::SetFloat(std::string_view key, float value) { Set(key, value); }
void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Store::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    dirty_.insert_or_assign(it->first, true);
    values_.erase(it);
}

void Store::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool Store::Commit() {
    if (!HasPendingChanges()) return true;
    std::vector<StoreChange>& changes = batch_;
    changes.clear();
    // A DeleteAll is sent as the removal of every persisted key the backend knows: the
    // backend reads its own keys, so ask it for them first.
    if (clearAll_) {
        std::unordered_map<std::string, StoreValue> persisted;
        backend_->LoadAll(persisted);
        for (auto& [key, value] : persisted) {
            if (!values_.contains(key)) changes.push_back({key, std::nullopt});
        }
    }
    for (auto& [key, removed] : dirty_) {
        if (removed) {
            changes.push_back({key, std::nullopt});
        } else if (const auto* v = Find(key)) {
            changes.push_back({key, *v});
        }
    }
    const bool written = backend_->Write(changes);
    changes.clear();
    if (!written) return false;
    dirty_.clear();
    clearAll_ = false;
    return true;
}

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

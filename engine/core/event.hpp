#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lh {

// Identifies one listener of an Event, for RemoveListener.
struct ListenerId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

// A list of callbacks, as the UI widgets raise them (onClick, onValueChanged ...).
// Listeners may add or remove listeners, or all of them, while the event is being invoked:
// a removed listener is not called again, even later in the same Invoke; one added during an
// Invoke is called from the next Invoke on.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // Copies start empty: listeners belong to the object that wired them.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    ListenerId AddListener(Listener fn) {
        if (!fn) return {};
        ListenerId id{nextId_++};
        entries_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& e : entries_) {
            if (e.id == id) e.fn.reset();
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn.reset();
        Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Hold the callable: a listener that removes itself must not free the code it runs.
            std::shared_ptr<Listener> fn = entries_[i].fn;
            if (fn) (*fn)(args...);
        }
        --depth_;
        Compact();
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // empty once removed
    };
    void Compact() {
        if (depth_ > 0) return;  // indices stay put while an Invoke walks them
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }

    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace lh

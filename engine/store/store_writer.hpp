#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "engine/store/store.hpp"

namespace lh {

// One thread that makes a backend's slow writes, so that a frame never waits for the disk.
// One batch at a time: the caller keeps the batch and the backend untouched until the write
// is collected.
class StoreWriter {
  public:
    StoreWriter() = default;
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void Post(StoreBackend& backend, std::span<const StoreChange> batch);
    // The result of the posted write once it is made; nothing while it is still being made.
    std::optional<bool> Poll();
    // Waits for the posted write and returns its result.
    bool Wait();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    StoreBackend* backend_ = nullptr;
    std::span<const StoreChange> batch_;
    bool posted_ = false;
    bool done_ = false;
    bool written_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started with the first write
};

}  // namespace lh

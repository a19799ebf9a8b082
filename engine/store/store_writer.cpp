/*
 * Makes a backend's slow writes on one thread, started by the first Post, a single batch at a
 * time. Post hands over references only and wakes Run, which writes with the mutex released and
 * then publishes the result; Poll or Wait takes that result and clears done_ for the next batch.
 */
#include "engine/store/store_writer.hpp"

namespace lh {

StoreWriter::~StoreWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StoreWriter::Post(StoreBackend& backend, std::span<const StoreChange> batch) {
    {
        std::lock_guard lock(mutex_);
        backend_ = &backend;
        batch_ = batch;
        posted_ = true;
        done_ = false;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.notify_all();
}

std::optional<bool> StoreWriter::Poll() {
    std::lock_guard lock(mutex_);
    if (!done_) return std::nullopt;
    done_ = false;
    return written_;
}

bool StoreWriter::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_; });
    done_ = false;
    return written_;
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return posted_ || stopping_; });
        // Stopping alone ends the loop only when nothing is posted, so a batch handed over before
        // destruction is still written.
        if (!posted_) return;
        posted_ = false;
        StoreBackend* backend = backend_;
        const auto batch = batch_;
        lock.unlock();
        const bool written = backend->WriteQuietly(batch);
        lock.lock();
        written_ = written;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace lh

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "tests/support/process_state.hpp"

namespace lh::test {

// Every test starts on a fresh installation: an empty store kept in memory.
class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture() {
        ResetProcessState();
        Open(std::make_unique<MemoryStoreBackend>());
    }
    ~StoreFixture() override { ResetProcessState(); }

    // Commits and starts again from what reached the backend, as a new run of the game would.
    void Restart() {
        store().Commit();
        auto next = std::make_unique<MemoryStoreBackend>();
        std::vector<StoreChange> saved;
        for (const auto& [key, value] : backend_->Persisted()) saved.push_back({key, value});
        next->Write(saved);
        Open(std::move(next));
    }

    static Store& store() { return Store::Instance(); }

  private:
    void Open(std::unique_ptr<MemoryStoreBackend> backend) {
        backend_ = backend.get();
        Store::Instance().Open(std::move(backend));
    }
    MemoryStoreBackend* backend_ = nullptr;
};

// Collects the error lines written while it lives.
class ErrorLines {
  public:
    ErrorLines() {
        previous_ = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) lines_.emplace_back(line);
        });
    }
    ~ErrorLines() { Log::SetSink(std::move(previous_)); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    Log::Sink previous_;
    std::vector<std::string> lines_;
};

}  // namespace lh::test

#pragma once
#include "engine/core/main_loop.hpp"
#include "engine/store/store.hpp"

namespace lh {

// Commits the store's writes at the end of every frame (without waiting for the disk) and
// when the app pauses or quits (waiting: the process may be gone next).
class StoreCommitSystem final : public LoopSystem {
  public:
    void EndOfFrame() override { Store::Instance().CommitInBackground(); }
    void ApplicationPause(bool) override { Store::Instance().Commit(); }
    // The last chance: a lock held elsewhere or a disk being freed is waited for a while.
    void ApplicationQuit() override { Store::Instance().CommitBeforeQuit(kQuitPatience); }

    static constexpr std::chrono::milliseconds kQuitPatience{2000};
};

}  // namespace lh

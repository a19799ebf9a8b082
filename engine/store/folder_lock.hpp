#pragma once
#include <filesystem>
#include <string>

namespace lh {

// Keeps one copy of the game per data folder: two copies writing one store would each
// overwrite the other's progress. The lock is the kernel's (flock on "store.lock"), so a copy
// that is killed releases it at once and a stale lock file means nothing.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, HeldByAnother, Unavailable };
    // Unavailable (the folder cannot hold a lock file: read-only, missing) is no reason to
    // refuse: such a folder cannot be written by another copy either.
    Result Acquire(const std::filesystem::path& folder, std::string& why);
    bool Held() const { return fd_ >= 0; }
    void Release();

    static std::filesystem::path FileIn(const std::filesystem::path& folder);

  private:
    int fd_ = -1;
};

}  // namespace lh

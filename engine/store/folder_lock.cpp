#include "engine/store/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lh {

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::filesystem::path FolderLock::FileIn(const std::filesystem::path& folder) {
    return folder / "store.lock";
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
    Release();
    const std::filesystem::path file = FileIn(folder);
    // A separate file: SQLite's own locks on the store file must never be touched by ours.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left in a folder that has become read-only still serves: flock needs no
    // write access.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldByAnother;
        why = std::strerror(error);
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Locked;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the flock
    fd_ = -1;
}

}  // namespace lh

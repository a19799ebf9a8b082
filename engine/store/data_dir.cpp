/*
 * Picks the folder for the saved game, creates it and opens the store in it. ResolveDataDir only
 * chooses a path, falling from the override through the environment and the password database to a
 * relative folder; DataDir also creates it. OpenStoreAt takes the folder lock before the SQLite
 * backend touches the file, then hands Store::Instance() either that backend or one that refuses.
 */
#include "engine/store/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"

namespace lh {
namespace {

constexpr const char* kGameFolder = "longhaul";

std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    // Relative values are invalid for the XDG variables and would depend on the working dir.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeDir() {
    if (auto home = AbsoluteEnv("HOME")) return home;
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    // The strings of entry point into buffer, so the path is copied out before returning. An entry
    // too large for the 4096 bytes makes the call fail, which counts as no home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

void CreateDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log::Error("store: cannot create the data directory " + dir.string() + ": " + ec.message());
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& overrideDir) {
    // An override is taken as given, relative or not, and without the game folder added.
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    if (auto dataHome = AbsoluteEnv("XDG_DATA_HOME")) return *dataHome / kGameFolder;
    if (auto home = HomeDir()) return *home / ".local" / "share" / kGameFolder;
    Log::Error("store: no home directory; keeping the saved state in the working directory");
    return std::filesystem::path(kGameFolder);
}

std::filesystem::path DataDir(const std::optional<std::filesystem::path>& overrideDir) {
    auto dir = ResolveDataDir(overrideDir);
    CreateDir(dir);
    return dir;
}

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) {
    return dataDir / "store.db";
}

StoreAccess OpenStoreAt(const std::filesystem::path& dataDir) {
    CreateDir(dataDir);
    // Static, so the lock outlives this call; a local one would be released on return.
    static FolderLock lock;
    lock.Release();  // a restart on the same folder in this process
    std::string why;
    // Only HeldByAnother stops here; a folder that cannot hold a lock file is opened all the same.
    if (lock.Acquire(dataDir, why) == FolderLock::Result::HeldByAnother) {
        const std::string line = dataDir.string() +
                                 " is in use by another copy of the game; this one does not "
                                 "start, so that neither overwrites the other's progress";
        Log::Error("store: " + line);
        Store::Instance().Open(std::make_unique<RefusedStoreBackend>(line));
        return StoreAccess::Refused;
    }
    auto backend = std::make_unique<SqliteStoreBackend>(StoreFile(dataDir));
    // Asked before the move below, which leaves backend empty.
    const StoreAccess access = backend->Refused()    ? StoreAccess::Refused
                               : backend->CanWrite() ? StoreAccess::ReadWrite
                                                     : StoreAccess::ReadOnly;
    Store::Instance().Open(std::move(backend));
    return access;
}

}  // namespace lh

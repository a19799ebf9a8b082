#pragma once
#include <filesystem>
#include <optional>

namespace lh {

// Where the game keeps its saved state: the directory given on the command line
// (--data-dir), else $XDG_DATA_HOME/longhaul, else ~/.local/share/longhaul.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& overrideDir);

// ResolveDataDir, created if missing (a failure is logged; opening the store will then say
// that nothing can be saved).
std::filesystem::path DataDir(const std::optional<std::filesystem::path>& overrideDir);

// The store file inside a data directory.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);

// Opens Store::Instance() on the SQLite file in dataDir, creating the directory if needed.
void OpenStoreAt(const std::filesystem::path& dataDir);

}  // namespace lh

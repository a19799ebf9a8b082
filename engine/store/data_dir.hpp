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

// How the saved game could be opened.
enum class StoreAccess {
    ReadWrite,  // loaded, and progress is saved
    ReadOnly,   // loaded (or started empty), but nothing can be saved this run
    Refused,    // in use by another copy of the game, or of a newer version: not to be played
};

// Opens Store::Instance() on the SQLite file in dataDir, creating the directory if needed,
// and holds the folder against other copies of the game until the next call (or exit).
// Whatever is not ReadWrite has been said in an error line.
StoreAccess OpenStoreAt(const std::filesystem::path& dataDir);

}  // namespace lh

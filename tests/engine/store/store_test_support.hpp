/*
 * Gives the store tests a folder of their own, a record of logged lines and whole-file reading and
 * writing. Both classes work by scope: the constructor takes something over and the destructor
 * gives it back, so the order of declaration in a test decides what outlives what.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace lh::test {

// A fresh directory on the real disk, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lh-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the mutable string. ASSERT macros
        // cannot be used in a constructor, so the failure is recorded and construction goes on.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this, so the object must stay where it is. Nested captures have to end in
        // reverse order, as scopes do, for each to restore the right sink.
        previous_ = Log::SetSink([this](Log::Level level, std::string_view line) {
            (level == Log::Level::Error ? errors_ : infos_).emplace_back(line);
        });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    Log::Sink previous_;
    std::vector<std::string> errors_;
    std::vector<std::string> infos_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(file)), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so the bytes are flushed and the file closed when the statement
    // ends.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace lh::test

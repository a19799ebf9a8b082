/*
 * Checks which directory saves go to, that it is created when needed, and that a store written
 * there can be read back. EnvVar and TempDir keep the tests independent of the user's own
 * environment and files.
 */
#include "engine/store/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace lh {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Sets or clears an environment variable for the length of a test.
class EnvVar {
  public:
    // A null `value` clears the variable. The old value is copied before the change because setenv
    // may invalidate the pointer getenv returned; an empty `old_` means the variable was unset,
    // which differs from set but empty.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    // Not copied, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, ComesFromTheFlagThenXdgDataHomeThenHome) {
    struct Case {
        std::optional<fs::path> flag;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    // An empty flag counts as no flag, and an XDG_DATA_HOME that is empty or relative is passed
    // over for HOME. A relative flag, however, is taken as given.
    const Case cases[] = {
        {fs::path("/srv/saves"), "/xdg", "/home/driver", "/srv/saves"},
        {fs::path("relative/saves"), "/xdg", "/home/driver", "relative/saves"},
        {fs::path(), "/xdg", "/home/driver", "/xdg/longhaul"},
        {std::nullopt, "/xdg", "/home/driver", "/xdg/longhaul"},
        {std::nullopt, "", "/home/driver", "/home/driver/.local/share/longhaul"},
        {std::nullopt, nullptr, "/home/driver", "/home/driver/.local/share/longhaul"},
        {std::nullopt, "not/absolute", "/home/driver", "/home/driver/.local/share/longhaul"},
    };
    for (const Case& c : cases) {
        // Both are restored at the end of each round, so no case sees the values of the one
        // before.
        EnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.flag), c.expected)
            << "flag " << (c.flag ? c.flag->string() : "(none)") << ", XDG_DATA_HOME "
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

TEST(DataDir, IsCreatedWithItsParents) {
    TempDir temp;
    EnvVar xdg("XDG_DATA_HOME", (temp / "deep/share").c_str());
    const fs::path dir = DataDir(std::nullopt);
    EXPECT_EQ(dir, temp / "deep/share/longhaul");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(StoreFile(dir), dir / "store.db");
}

TEST(DataDir, OpenStoreAtKeepsTheGamesStoreInThatDirectory) {
    TempDir temp;
    const fs::path dir = temp / "saves";
    OpenStoreAt(dir);
    Store::Instance().SetString("rp1lsadl", "Driver");
    Store::Instance().Commit();
    // Switching to an empty memory store makes the key disappear, so the value read after
    // reopening must have come from disk.
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    EXPECT_FALSE(Store::Instance().HasKey("rp1lsadl"));

    OpenStoreAt(dir);
    EXPECT_EQ(Store::Instance().GetString("rp1lsadl"), "Driver");
    EXPECT_TRUE(fs::exists(dir / "store.db"));
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());  // leave no file open
}

}  // namespace
}  // namespace lh

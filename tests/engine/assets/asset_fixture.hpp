/*
 * Gives each asset test its own content folder, a registry of test types and a list of logged
 * errors. The constructor installs these in process-wide places, and the destructor takes them out
 * again, so such tests cannot share a process at the same time.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/assets/test_types.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// A scene fixture with a registry of test types, a content root in a temporary folder and
// the error lines collected.
class AssetFixture : public SceneFixture {
  protected:
    AssetFixture() {
        RegisterTestTypes(registry);
        Resources::SetRegistry(&registry);
        Resources::Clear();
        root = std::filesystem::temp_directory_path() /
               ("lh_assets_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run that ended before its destructor and had the same
        // process number.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        SetContentRoot(root);
        // The sink holds a pointer to this fixture, so the destructor has to put the previous one
        // back. Lines below error level are dropped.
        previousSink = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) errors.emplace_back(line);
        });
    }
    ~AssetFixture() override {
        Log::SetSink(previousSink);
        Resources::Clear();
        Resources::SetRegistry(nullptr);
        SetContentRoot({});
        std::filesystem::remove_all(root);
    }

    // Writes content/<relative> under the temporary root.
    void WriteContent(const std::string& relative, const std::string& text) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Resources is handed its address, so it must outlive that use; the destructor resets the
    // pointer before members are destroyed.
    ComponentRegistry registry;
    std::filesystem::path root;
    std::vector<std::string> errors;
    Log::Sink previousSink;
};

}  // namespace lh::test

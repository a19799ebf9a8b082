#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/longhaul/session.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"

namespace lh::test {
namespace {

// Without a mixer the loop itself must move sounds on, or a one-shot never ends and code
// that restarts a sound once it stopped waits for ever.
TEST(SessionAudioTest, HeadlessLoopLetsClipsEnd) {
    const auto dir = std::filesystem::temp_directory_path() / "longhaul-session-audio";
    for (bool advance : {false, true}) {
        app::Session session({.dataDir = dir.string(), .firstScene = "", .advanceAudio = advance});
        auto* source = session.scene().CreateGameObject("Horn")->AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>("Beep", std::vector<float>(4410, 0.5f));
        source->Play();
        for (int i = 0; i < 30; ++i) session.Step(1.0f / 60);
        EXPECT_EQ(source->isPlaying(), !advance) << (advance ? "headless" : "with a mixer");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lh::test

/*
 * Covers what is written to the preferences when the application pauses, resumes or quits, and how
 * long the opening fade lasts. The save tests start Init from stored values, move the truck,
 * trailer and fuel gauge by hand, send the event through the main loop and read the preferences
 * back at once. The fade test counts frames until Init reports itself loaded.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class Saving : public DrivingFixture {
  protected:
    Saving() {
        BuildScene();
        Prefs::SetFirstRun(false);
        Prefs::SetLastPosition({10, 0, 10});
    }
};

struct SaveCase {
    const char* name;
    bool coupled;
    std::vector<NavPercentage> progress;
    const char* record;
};

class SaveGame : public Saving, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveGame, PauseResumeAndQuitSaveTheMovingValues) {
    const SaveCase& c = GetParam();
    SaveJob(c.coupled);
    // A known old value: in the waiting case the trailer's rotation must not be saved, so these 5
    // degrees have to remain.
    Prefs::SetLastTrailerRotation(Euler(0, 5, 0));
    Init* init = StartInit();
    GameObject* truck = init->truck.Get();
    truck->GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* trailer = FindIncludingHidden("Truck/CurtainSide");
    ASSERT_NE(trailer, nullptr);
    init->navperc = c.progress;

    struct Moment {
        void (*send)(MainLoop&);
    };
    const Moment moments[] = {{[](MainLoop& l) { l.SendApplicationPause(true); }},
                              {[](MainLoop& l) { l.SendApplicationPause(false); }},
                              {[](MainLoop& l) { l.SendApplicationQuit(); }}};
    float step = 0;
    // Each event gets values of its own: the truck is at x 100, 200 and 300 with yaw 10, 20 and
    // 30, and the fuel is 0.1, 0.2 and 0.3. An event that saved nothing would leave the previous
    // values behind and fail.
    for (const Moment& m : moments) {
        step += 1;
        truck->transform().SetPositionAndRotation({step * 100, 0, 3}, Euler(0, step * 10, 0));
        trailer->transform().SetRotation(Euler(0, step * 10 + 2, 0));
        fuelGauge->SetFillAmount(0.1f * step);
        m.send(loop);

        EXPECT_EQ(Prefs::LastPosition(), truck->transform().position());
        EXPECT_NEAR(std::fabs(glm::dot(Prefs::LastRotation(), Euler(0, step * 10, 0))), 1, 1e-5f);
        // For the first event a coupled trailer must be saved at 12 degrees, while a waiting one
        // stays at 5 although it was turned as well.
        const Quaternion trailerSaved = c.coupled ? Euler(0, step * 10 + 2, 0) : Euler(0, 5, 0);
        EXPECT_NEAR(std::fabs(glm::dot(Prefs::LastTrailerRotation(), trailerSaved)), 1, 1e-5f);
        EXPECT_EQ(Prefs::Time(), sky->ticks());
        EXPECT_EQ(Prefs::NavPercentage(), c.record);
        EXPECT_FLOAT_EQ(Prefs::Fuel(), 0.1f * step);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveGame,
                         ::testing::Values(SaveCase{"Coupled",
                                                    true,
                                                    {{"BerlinExit(Clone)", true, 812.5f}},
                                                    "BerlinExit(Clone):True:812.5|"},
                                           SaveCase{"Waiting", false, {}, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Saving, APauseFollowedByAResumeSavesTheSameValuesTwice) {
    Init* init = StartInit();
    init->truck->GetComponent<Rigidbody>()->SetKinematic(true);
    loop.SendApplicationPause(true);
    const Vector3 position = Prefs::LastPosition();
    const int64_t time = Prefs::Time();
    // No frame is stepped between the two events, so neither the truck nor the clock has a reason
    // to differ.
    loop.SendApplicationPause(false);
    EXPECT_EQ(Prefs::LastPosition(), position);
    EXPECT_EQ(Prefs::Time(), time);
}

TEST_F(Saving, TheFadeLosesSeventyPercentInEighteenFramesAndEndsAfter149) {
    Init* init = StartInit(false, 0.02f);  // the first frame fades once
    GameObject* overlay = FindIncludingHidden("UI/Transition");
    // With the frame spent in StartInit this makes 17 frames, and the next step is the 18th, where
    // the value first reaches 0.7.
    Step(0.02f, 16);
    EXPECT_GT(init->clor, 0.7f);
    Step(0.02f);
    EXPECT_LE(init->clor, 0.7f);
    EXPECT_FLOAT_EQ(overlay->GetComponent<Image>()->color.a, init->clor);
    // 18 + 130 = 148 frames, one before the end. The overlay must still exist here and be removed,
    // not just hidden, on the frame after.
    Step(0.02f, 130);
    EXPECT_FALSE(init->isLoaded);
    EXPECT_NE(FindIncludingHidden("UI/Transition"), nullptr);
    Step(0.02f);
    EXPECT_TRUE(init->isLoaded);
    EXPECT_EQ(FindIncludingHidden("UI/Transition"), nullptr);
}

}  // namespace
}  // namespace lh::test

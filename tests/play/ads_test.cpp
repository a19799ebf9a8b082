// The shop and the profile videos, played: the menu opened with its own button, the packs
// tapped, the platform's stand-in service answering on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/save/prefs.hpp"
#include "platform/adservice/ad_helper.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class AdsPlayTest : public PlayFixture {
  protected:
    AdsPlayTest() {
        AdServiceSettings quick;  // answers at once, every video watched to the end
        quick.delay = 0;
        quick.watch = 0;
        AdHelper::ConfigureInstance(quick);
    }
    ~AdsPlayTest() override {
        StopGame();
        AdHelper::ShutdownInstance();
        AdHelper::ConfigureInstance({});
    }
    // The service answers in real time: frames with a little wall time between them.
    bool WaitFor(const std::function<bool()>& done) {
        return RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            10);
    }
    // Pause button, then the header's "No ads" button that opens the shop.
    bool OpenShop() {
        if (!OpenMenu()) return false;
        Tap("UI/SettingsPanel/Header/RemoveAds");
        return RunUntil([] { return Shown("UI/SettingsPanel/Iap"); }, 2);
    }
    bool OpenMenu() {
        EXPECT_TRUE(StartEngineAndWait());
        Tap("UI/Pause");
        return RunUntil([] { return Shown("UI/SettingsPanel"); }, 3);
    }
};

TEST_F(AdsPlayTest, TheTwoHundredTwentyPackPaysOneThousandAndItStaysPaid) {
    Saved([] { Prefs::SetMoney(0); });
    StartGame();
    ASSERT_TRUE(OpenShop()) << "the in-game menu opens the shop";
    ASSERT_TRUE(Tap("UI/SettingsPanel/Iap/Bg/220_coins"));
    ASSERT_TRUE(WaitFor([] { return Prefs::Money() >= 1000; }));
    Frames(3);
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000);
    EXPECT_TRUE(Shown("UI/SettingsPanel/Iap/Bg/Message"));
    Restart();
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000);
}

TEST_F(AdsPlayTest, RemovingAdsIsKeptAcrossARestartAndTheHeaderButtonGoes) {
    StartGame();
    ASSERT_TRUE(OpenShop()) << "the in-game menu opens the shop";
    ASSERT_TRUE(Tap("UI/SettingsPanel/Iap/Bg/remove_ads"));
    ASSERT_TRUE(WaitFor([] { return !Prefs::member(); }));
    Frames(2);
    EXPECT_FALSE(Shown("UI/SettingsPanel/Header/RemoveAds"));
    Restart();
    EXPECT_FALSE(Prefs::member());
}

TEST_F(AdsPlayTest, TheProfileVideoAddsOneThousand) {
    Saved([] { Prefs::SetMoney(500); });
    StartGame();
    ASSERT_TRUE(OpenMenu()) << "the in-game menu opens";
    ASSERT_TRUE(Tap("UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchCoins"));
    ASSERT_TRUE(WaitFor([] { return Prefs::Money() >= 1500; }));
    EXPECT_FLOAT_EQ(Prefs::Money(), 1500);
}

}  // namespace
}  // namespace lh::test

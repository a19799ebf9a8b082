// The ad objects of the real driving scene, loaded as the game loads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ads_api.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/ads/profile_rewards.hpp"
#include "game/ads/purchaser.hpp"
#include "game/ads/reward_button_enablers.hpp"
#include "game/ads/rewarded_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/game/ads/ads_fixture.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

class AdsContentTest : public ContentFixture {
  protected:
    // The store, the run state and the service source are set before LoadScene, because components
    // may use them as they wake. The lambda holds its own shared pointer to the service, so the
    // source stays valid however long the bridge keeps it. The step after loading lets the scene's
    // components start before a test looks at them.
    AdsContentTest() : service(std::make_shared<ScriptedAdService>()) {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        TvAdsManager::ResetRunState();
        SetAdServiceSource([s = service] { return s; });
        roots = LoadScene("Main");
        Step();
    }
    // The scene goes while the store it ran on is still open; only then does a fresh store replace
    // it, so nothing saved here reaches the next test.
    ~AdsContentTest() override {
        SetAdServiceSource({});
        TvAdsManager::ResetRunState();
        scene.reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }
    // Opens the settings panel and the shop as the menu does, and presses a shop button.
    void PressInShop(const std::string& path) {
        // The shop is reached through the header button, so its own wiring is tested on the way. A
        // failed ASSERT here leaves only this helper, not the test that called it, so later
        // failures in the same test may just follow from the first one.
        FindIncludingHidden("UI/SettingsPanel")->SetActive(true);
        Step();
        ASSERT_TRUE(ComponentAtPath<Button>("UI/SettingsPanel/Header/RemoveAds")->Press());
        Step();
        ASSERT_TRUE(FindIncludingHidden("UI/SettingsPanel/Iap")->activeSelf());
        auto* button = ComponentAtPath<Button>("UI/SettingsPanel/Iap/" + path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->Press()) << path;
    }
    // Answers the newest request as watched to the end. The answer is queued for the main thread
    // and runs in the second frame after it, so with a single step the callers would check too
    // early.
    void Watch() {
        ASSERT_FALSE(service->shown.empty());
        service->Last().complete();
        Step();
        Step();
    }

    std::shared_ptr<ScriptedAdService> service;
    std::vector<GameObject*> roots;
};

TEST_F(AdsContentTest, TheDrivingSceneCarriesTheAdHoldersAndTheShop) {
    EXPECT_NE(ComponentAtPath<RewardedAdsManager>("Assets/Ads/RewardedVideo"), nullptr);
    EXPECT_NE(ComponentAtPath<InterstitialAdManager>("Assets/Ads/Interstitial"), nullptr);
    EXPECT_NE(ComponentAtPath<BannerAd>("Assets/Ads/Banner"), nullptr);
    EXPECT_NE(ComponentAtPath<Purchaser>("UI/SettingsPanel/Iap"), nullptr);
    EXPECT_NE(ComponentAtPath<ProfileRewards>("UI/SettingsPanel"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AdsContentTest, EveryRewardButtonHidesOnANoAndStaysOnAYes) {
    const std::vector<std::string> buttons{
        "UI/RepairGas/Bg/Watch",
        "UI/RescueMenu/Window/Video",
        "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad",
        "UI/JobDone/Panel/Double",
        "UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchCoins",
        "UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchLevel"};
    for (const std::string& path : buttons) {
        SCOPED_TRACE(path);
        GameObject* button = FindIncludingHidden(path);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->GetComponent<TvAdsCheckRewardEnable>(), nullptr);
        // Shown as its screen shows it: every object above it made visible.
        for (Transform* t = &button->transform(); t; t = t->parent()) {
            t->gameObject().SetActive(true);
        }
        Step();
        ASSERT_FALSE(service->queries.empty());
        // Only the two profile buttons get a yes. The other four get an error, which counts as a
        // no, and must have switched themselves off two frames later. The comparison is with
        // activeSelf, the button's own switch, so a hidden parent can't pass for a hidden button.
        const bool yes = path.find("Profile") != std::string::npos;
        yes ? service->queries.back().callback->loaded()
            : service->queries.back().callback->error(1);
        Step();
        Step();
        EXPECT_EQ(button->activeSelf(), yes);
    }
}

// The object is named after 220 coins, but both its caption and its payout are 1,000. Starting
// from zero money makes the balance equal to the reward alone, and the garage title must show the
// new sum without being reopened. The message and the shop are then closed by their own buttons.
TEST_F(AdsContentTest, TheTwoHundredTwentyPackAddsOneThousandAndItsLabelSaysSo) {
    auto* caption = ComponentAtPath<Text>("UI/SettingsPanel/Iap/Bg/220_coins/Text");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "€ 1,000");
    Prefs::SetMoney(0);
    PressInShop("Bg/220_coins");
    EXPECT_EQ(service->ShownIds(), std::vector<std::string>{"REWARD_01"});
    Watch();
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000);
    EXPECT_EQ(ComponentAtPath<Text>("UI/SettingsPanel/Garage/Garage/Title/Balance")->text,
              RavoTools::MoneyStr(1000));
    EXPECT_TRUE(FindIncludingHidden("UI/SettingsPanel/Iap/Bg/Message")->activeSelf());
    ASSERT_TRUE(ComponentAtPath<Button>("UI/SettingsPanel/Iap/Bg/Message/Ok")->Press());
    EXPECT_FALSE(FindIncludingHidden("UI/SettingsPanel/Iap/Bg/Message")->activeSelf());
    ASSERT_TRUE(ComponentAtPath<Button>("UI/SettingsPanel/Iap/Bg/Close")->Press());
    EXPECT_FALSE(FindIncludingHidden("UI/SettingsPanel/Iap")->activeSelf());
}

TEST_F(AdsContentTest, RemovingAdsHidesTheHeaderButtonAndStopsInterstitials) {
    PressInShop("Bg/remove_ads");
    Watch();
    EXPECT_FALSE(Prefs::member());
    EXPECT_FALSE(FindIncludingHidden("UI/SettingsPanel/Header/RemoveAds")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Banner")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Interstitial")->activeSelf());
    // The reward video watched for the removal is already in the list, so the check compares sizes
    // from here on instead of expecting an empty list.
    const size_t sent = service->shown.size();
    Ads::OnJobListRefreshed();
    EXPECT_EQ(service->shown.size(), sent);
}

TEST_F(AdsContentTest, TheProfileVideoButtonsPayMoneyAndALevel) {
    FindIncludingHidden("UI/SettingsPanel")->SetActive(true);
    Step();
    // Starting at 10 rather than zero shows that the reward is added to the balance: 10 + 1000 =
    // 1010.
    Prefs::SetMoney(10);
    ASSERT_TRUE(
        ComponentAtPath<Button>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchCoins")
            ->Press());
    Watch();
    EXPECT_FLOAT_EQ(Prefs::Money(), 1010);
    // Read after the first video has paid out, so the difference of one belongs to the second
    // video alone. The Experience label is expected to show the level number.
    const int level = Prefs::Level();
    ASSERT_TRUE(
        ComponentAtPath<Button>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchLevel")
            ->Press());
    Watch();
    EXPECT_EQ(Prefs::Level(), level + 1);
    EXPECT_EQ(
        ComponentAtPath<Text>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Experience")->text,
        std::to_string(level + 1));
}

}  // namespace
}  // namespace lh::test

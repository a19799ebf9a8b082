/*
 * Plays the ad service's part to check what a rewarded video pays out and what a refused one
 * leaves alone. The tests build scene objects by slash path, ask for a video through Ads, the shop
 * or the profile panel, then call complete, error or skip on the callback the fake service kept.
 * Frames have to run between that answer and the checks, which read fake grants, Prefs, and the
 * texts and visibility of scene objects. The button tests at the end answer availability queries
 * in the same way.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ads_api.hpp"
#include "game/ads/profile_rewards.hpp"
#include "game/ads/purchaser.hpp"
#include "game/ads/reward_button_enablers.hpp"
#include "game/ads/rewarded_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace lh::test {
namespace {

class RewardsTest : public AdsFixture {
  protected:
    // The object at a slash path, made with whatever is missing on the way.
    GameObject* At(std::string_view path) {
        // Null stands for the scene root: the first name is looked up in the whole scene, later
        // ones only below the object just reached.
        GameObject* parent = nullptr;
        size_t start = 0;
        // With <= the body runs at least once, so even an empty path yields an object and not
        // null. The way out is the break at the last name.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            // "UI/JobDone" gives "UI" (start 0, slash 2), then "JobDone" (start 3, no slash left,
            // so the rest of the path).
            const std::string name(path.substr(
                start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            GameObject* next = parent ? DescendantByPath(parent, name) : FindIncludingHidden(name);
            // Only missing objects are made, so paths with a common beginning share their parents,
            // and a second call with the same path finds the first call's object.
            if (!next) next = Make(name.c_str(), parent);
            parent = next;
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return parent;
    }
    template <class T>
    T* Add(std::string_view path) {
        return At(path)->AddComponent<T>();
    }
    // The service's answer to the latest request, seen by the game two frames on.
    void Watch() {
        Answer([](AdServiceCallback& cb) { cb.complete(); });
    }
    template <class Fn>
    void Answer(Fn fn) {
        // Only the latest request is answered. A test that needs an earlier one must keep its
        // callback before asking again.
        fn(service->Last());
        Step();
        Step();
    }
};

TEST_F(RewardsTest, EachRequestGrantsTheTagItWasMadeWith) {
    auto* rescue = Add<FakeRescueGrant>("UI/RescueMenu");
    auto* payout = Add<FakePayoutGrant>("UI/JobDone");
    Ads::ShowRewardFor("Rescue");
    // Kept now because Last() moves on to the second request below.
    AdServiceCallback& first = service->Last();
    Ads::ShowRewardFor("Double");
    AdServiceCallback& second = service->Last();
    // Both videos come back after the second was asked for; each pays what it was for.
    // (The tag in force when a reward arrives no longer decides it.)
    second.complete();
    first.complete();
    Step();
    Step();
    EXPECT_EQ(rescue->rescues, 1);
    EXPECT_EQ(payout->doubles, 1);
}

TEST_F(RewardsTest, TheManagerOnTheDrivingSceneKeepsTheLastTagAndGrantsThroughIt) {
    auto* manager = Add<RewardedAdsManager>("Assets/Ads/RewardedVideo");
    auto* jobs = Add<FakeJobGrant>("UI/SettingsPanel/Navigation");
    Ads::ShowRewardFor("GetJob");
    EXPECT_EQ(manager->type, "GetJob");
    Watch();
    EXPECT_EQ(jobs->jobs, 1);
    // A manager gone before its video ends grants nothing.
    Ads::ShowRewardFor("GetJob");
    Destroy(&manager->gameObject());
    Watch();
    EXPECT_EQ(jobs->jobs, 1);
}

// What one tag should pay: call counts for three of the grants, and for the service grant the tags
// it was handed, since four different tags end up there and a count would not tell them apart.
struct DispatchCase {
    // Separate from the tag because it becomes part of the test's name, which GoogleTest does not
    // allow to be empty, while one of the tags is.
    std::string name;
    std::string tag;
    int rescues, jobs, doubles;
    std::vector<std::string> services;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class DispatchTest : public RewardsTest, public ::testing::WithParamInterface<DispatchCase> {};

// All four grants are in the scene for every tag, so a reward sent to the wrong one shows up as a
// count that should have stayed at zero.
TEST_P(DispatchTest, AWatchedVideoPaysItsTagsGrantOnly) {
    auto* rescue = Add<FakeRescueGrant>("UI/RescueMenu");
    auto* jobs = Add<FakeJobGrant>("UI/SettingsPanel/Navigation");
    auto* payout = Add<FakePayoutGrant>("UI/JobDone");
    auto* services = Add<FakeServiceGrant>("UI/RepairGas");
    Ads::ShowRewardFor(GetParam().tag);
    Watch();
    EXPECT_EQ(rescue->rescues, GetParam().rescues);
    EXPECT_EQ(jobs->jobs, GetParam().jobs);
    EXPECT_EQ(payout->doubles, GetParam().doubles);
    EXPECT_EQ(services->tags, GetParam().services);
}

// The last three rows expect nothing at all: an empty tag, a known tag in the wrong case and an
// unknown tag are finished without a grant, so matching is exact.
INSTANTIATE_TEST_SUITE_P(
    Tags, DispatchTest,
    ::testing::Values(DispatchCase{"Rescue", "Rescue", 1, 0, 0, {}},
                      DispatchCase{"Repair", "Repair", 0, 0, 0, {"Repair"}},
                      DispatchCase{"Gas", "Gas", 0, 0, 0, {"Gas"}},
                      DispatchCase{"GasService", "GasService", 0, 0, 0, {"GasService"}},
                      DispatchCase{"RepairService", "RepairService", 0, 0, 0, {"RepairService"}},
                      DispatchCase{"GetJob", "GetJob", 0, 1, 0, {}},
                      DispatchCase{"Double", "Double", 0, 0, 1, {}},
                      DispatchCase{"Empty", "", 0, 0, 0, {}},
                      DispatchCase{"OtherCase", "rescue", 0, 0, 0, {}},
                      DispatchCase{"Unknown", "Fuel", 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<DispatchCase>& p) { return p.param.name; });

TEST_F(RewardsTest, FailedSkippedOrBrokenGrantsLeaveEverythingAsItWas) {
    auto* payout = Add<FakePayoutGrant>("UI/JobDone");
    Ads::ShowRewardFor("Double");
    Answer([](AdServiceCallback& cb) { cb.error(1); });
    Ads::ShowRewardFor("Double");
    Answer([](AdServiceCallback& cb) { cb.skip(); });
    EXPECT_EQ(payout->doubles, 0);

    payout->fails = true;
    Ads::ShowRewardFor("Double");
    Watch();  // the grant throws: swallowed
    // One, although the grant threw: the fake counts the call, which proves that the reward
    // reached it and that the exception came from inside the grant.
    EXPECT_EQ(payout->doubles, 1);
    Destroy(&payout->gameObject());
    Step();
    Ads::ShowRewardFor("Double");
    Watch();  // no provider: ends quietly
}

// ---- the shop ----

class ShopTest : public RewardsTest {
  protected:
    // Builds the shop's scene before the Purchaser is added, then runs a frame, so that the
    // component finds its panels, buttons and texts in place when it starts.
    ShopTest() {
        for (const char* path :
             {"Bg/LoadingStore", "Bg/Contacting", "Bg/Message", "Bg/Error", "Bg/Error/Close",
              "Bg/Error/Try", "Bg/Error/CloseError", "Bg/remove_ads/hasReceipt"}) {
            At(std::string(kIap) + "/" + path)->SetActive(false);
        }
        At(std::string(kIap) + "/Bg/Error")->SetActive(true);  // reached through the parent
        errorText = Add<Text>(std::string(kIap) + "/Bg/Error/Text");
        // Hidden again, so that a later Shown("Bg/Error") can be true only if the shop opened the
        // panel.
        At(std::string(kIap) + "/Bg/Error")->SetActive(false);
        for (const char* id : {"100_coins", "220_coins", "450_coins", "remove_ads"}) {
            // The product id is both the object's name and the key in the map, so tests press a
            // button by the product it sells.
            buttons[id] = Add<Button>(std::string(kIap) + "/Bg/" + id);
        }
        Add<Button>(std::string(kIap) + "/Bg/remove_ads/Restore");
        balance = Add<Text>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance");
        garageBalance = Add<Text>("UI/SettingsPanel/Garage/Garage/Title/Balance");
        At("UI/SettingsPanel/Header/RemoveAds");
        At("Assets/Ads/Banner");
        At("Assets/Ads/Interstitial");
        shop = Add<Purchaser>(kIap);
        Step();
    }
    // Reads the object's own flag, not its parents', so a child can count as shown inside a hidden
    // panel. The path must exist below the shop, as the result is used without a check.
    bool Shown(std::string_view path) {
        return DescendantByPath(&shop->gameObject(), path)->activeSelf();
    }
    // A string_view can't be joined to a literal with +, hence the std::string around it wherever
    // a longer path is built.
    static constexpr std::string_view kIap = "UI/SettingsPanel/Iap";
    Purchaser* shop = nullptr;
    Text* errorText = nullptr;
    Text* balance = nullptr;
    Text* garageBalance = nullptr;
    // Filled for four ids only; operator[] with another id would add a null button.
    std::map<std::string, Button*> buttons;
};

struct PackCase {
    std::string product;
    float added;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.product; }

class CoinPackTest : public ShopTest, public ::testing::WithParamInterface<PackCase> {};

// Starts from 500 and not zero, to tell adding from overwriting: "220_coins" must end at 1500,
// "450_coins" at 450500. Both balance texts must follow the saved value.
TEST_P(CoinPackTest, AWatchedVideoAddsThePackAndShowsTheNewBalance) {
    Prefs::SetMoney(500);
    ASSERT_TRUE(buttons[GetParam().product]->Press());
    // Checked before the answer: the waiting panel opens on the press itself and has to be gone
    // once the reward is in.
    EXPECT_TRUE(Shown("Bg/Contacting"));
    // Comparing the whole list also proves that one press made exactly one request.
    EXPECT_EQ(service->ShownIds(), std::vector<std::string>{"REWARD_01"});
    Watch();
    EXPECT_FLOAT_EQ(Prefs::Money(), 500 + GetParam().added);
    EXPECT_EQ(balance->text, RavoTools::MoneyStr(Prefs::Money()));
    EXPECT_EQ(garageBalance->text, RavoTools::MoneyStr(Prefs::Money()));
    EXPECT_TRUE(Shown("Bg/Message"));
    EXPECT_FALSE(Shown("Bg/Contacting"));
}

INSTANTIATE_TEST_SUITE_P(Packs, CoinPackTest,
                         ::testing::Values(PackCase{"100_coins", 100000},
                                           // as sold: the "220" pack is worth one thousand
                                           PackCase{"220_coins", 1000},
                                           PackCase{"450_coins", 450000}),
                         [](const ::testing::TestParamInfo<PackCase>& p) {
                             // "100_coins" becomes "Pack100"; the first three characters are
                             // enough to keep the names distinct.
                             return "Pack" + p.param.product.substr(0, 3);
                         });

TEST_F(ShopTest, ANoAdOrASkipSaysWhyAndGrantsNothing) {
    Prefs::SetMoney(500);
    buttons["100_coins"]->Press();
    Answer([](AdServiceCallback& cb) { cb.error(1); });
    EXPECT_EQ(errorText->text, "No ADs, please try again later!");
    EXPECT_TRUE(Shown("Bg/Error"));
    EXPECT_TRUE(Shown("Bg/Error/CloseError"));
    EXPECT_FALSE(Shown("Bg/Error/Try"));
    EXPECT_FALSE(Shown("Bg/Contacting"));

    // Pressed while the error panel from the first attempt is still open, so a failure must not
    // block the next request.
    buttons["450_coins"]->Press();
    Answer([](AdServiceCallback& cb) { cb.skip(); });
    EXPECT_EQ(errorText->text, "Rewards after watching the video, please try again!");
    EXPECT_FLOAT_EQ(Prefs::Money(), 500);

    // Called directly because no button sells this id. It must end in the error text with the
    // money untouched.
    shop->ProcessPurchase("1000_coins");
    EXPECT_EQ(errorText->text, "ProcessPurchase: FAIL. Unrecognized product");
    EXPECT_FLOAT_EQ(Prefs::Money(), 500);
}

TEST_F(ShopTest, RemovingAdsIsRememberedStopsInterstitialsAndIsNotSoldTwice) {
    buttons["remove_ads"]->Press();
    Watch();
    // The saved flag runs the other way round from what one may expect: false means that ads have
    // been removed.
    EXPECT_FALSE(Prefs::member());
    EXPECT_TRUE(Shown("Bg/remove_ads/hasReceipt"));
    EXPECT_TRUE(Shown("Bg/Message"));
    EXPECT_FALSE(Shown("Bg/remove_ads/Restore"));
    EXPECT_FALSE(FindIncludingHidden("UI/SettingsPanel/Header/RemoveAds")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Banner")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Interstitial")->activeSelf());

    // Counted after the purchase's own video, so that only requests made from here on can change
    // the number.
    const size_t requests = service->shown.size();
    buttons["remove_ads"]->Press();
    EXPECT_EQ(service->shown.size(), requests);  // no second video
    Ads::OnPlayPressed();
    Ads::OnDeliveryPanelShown();
    EXPECT_EQ(service->shown.size(), requests);
    buttons["100_coins"]->Press();  // rewarded videos go on
    EXPECT_EQ(service->shown.size(), requests + 1);
}

TEST_F(ShopTest, AShopOpenedAfterAnEarlierRemovalKnowsIt) {
    // Set before the second shop exists, so the only way it can know of the removal is by reading
    // the saved flag when it starts.
    Prefs::SetMember(false);
    auto* again = Add<Purchaser>("Other/Iap");
    Step();
    EXPECT_TRUE(again->removeAdshasReceipt);
    const size_t requests = service->shown.size();
    again->RemoveAds();
    EXPECT_EQ(service->shown.size(), requests);
}

// ---- the profile rewards ----

TEST_F(RewardsTest, ProfileVideosAddMoneyOrALevelAndRedrawTheProfile) {
    auto* panel = Add<ProfileRewards>("UI/SettingsPanel");
    auto* money = Add<Text>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance");
    auto* garage = Add<Text>("UI/SettingsPanel/Garage/Garage/Title/Balance");
    auto* level = Add<Text>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Experience");
    auto* ring = Add<Image>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Logo/Ring");
    // The starting values make each change visible: 250 plus 1000 gives 1250, and level 4 goes to
    // 5.
    Prefs::SetMoney(250);
    Prefs::SetLevel(4);
    Prefs::SetXp(120);

    panel->WatchAddCoins();
    Watch();
    EXPECT_FLOAT_EQ(Prefs::Money(), 1250);
    EXPECT_EQ(money->text, RavoTools::MoneyStr(1250));
    EXPECT_EQ(garage->text, RavoTools::MoneyStr(1250));

    panel->WatchAddLevel();
    Watch();
    EXPECT_EQ(Prefs::Level(), 5);
    // The level is given without spending or resetting experience.
    EXPECT_EQ(Prefs::Xp(), 120);
    EXPECT_EQ(level->text, "5");
    // The ring is measured against the new level's requirement, 120 / XpToLevelUp(5), and capped
    // at 1 in case 120 already exceeds it.
    EXPECT_FLOAT_EQ(ring->fillAmount(),
                    std::min(1.0f, 120.0f / static_cast<float>(RavoTools::XpToLevelUp(5))));

    panel->WatchAddLevel();
    Answer([](AdServiceCallback& cb) { cb.error(1); });
    EXPECT_EQ(Prefs::Level(), 5);
}

// ---- reward buttons ----

TEST_F(RewardsTest, ACheckingButtonHidesOnItsOwnNoWithinAFrame) {
    GameObject* button = At("UI/RepairGas/Bg/Watch");
    // Hidden before the component is added, so that the query goes out when the button is shown
    // below and the order of the two queries is fixed: 0 for this button, 1 for the other.
    button->SetActive(false);
    button->AddComponent<TvAdsCheckRewardEnable>();
    GameObject* other = At("UI/RescueMenu/Window/Video");
    other->SetActive(false);
    other->AddComponent<TvAdsCheckRewardEnable>();
    button->SetActive(true);
    other->SetActive(true);
    ASSERT_EQ(service->queries.size(), 2u);
    service->queries[1].callback->error(1);  // the other button's "no"
    Step();
    Step();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    // Unlike visibility, this flag is shared: it follows the latest answer to arrive, so one
    // button's "no" clears it and the other's "yes" sets it again.
    EXPECT_FALSE(Ads::IsRewardEnable());
    service->queries[0].callback->loaded();
    Step();
    Step();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(Ads::IsRewardEnable());
}

TEST_F(RewardsTest, OnOffButtonsShareTheFirstAnswerOfTheRun) {
    // Both flags are static and outlive a test, so they are put back to "not asked yet" here and
    // again at the end.
    TvAdsOnOffController::AdEnable = true;
    TvAdsOnOffController::AdStateCheck = false;
    GameObject* first = At("A/Watch");
    first->SetActive(false);
    first->AddComponent<TvAdsOnOffController>();
    first->SetActive(true);
    ASSERT_EQ(service->queries.size(), 1u);
    service->queries[0].callback->error(1);
    Step();
    Step();
    EXPECT_FALSE(first->activeSelf());
    GameObject* second = At("B/Watch");
    second->SetActive(false);
    second->AddComponent<TvAdsOnOffController>();
    second->SetActive(true);
    // No new query and no frame in between: the second button hides as soon as it is shown, using
    // the answer the first one got.
    EXPECT_EQ(service->queries.size(), 1u);
    EXPECT_FALSE(second->activeSelf());
    TvAdsOnOffController::AdEnable = true;
    TvAdsOnOffController::AdStateCheck = false;
}

}  // namespace
}  // namespace lh::test

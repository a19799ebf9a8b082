/*
 * Checks how text such as "fill=0.8,delay=0.5" is applied to a settings struct and how placement
 * ids map to ad kinds. Parsing works item by item on the struct passed in: good items take effect,
 * bad ones leave their field alone, and the result is false if any item was bad.
 */
#include "platform/adservice/ad_settings.hpp"

#include <gtest/gtest.h>

#include "platform/adservice/ad_placement.hpp"

namespace lh {
namespace {

TEST(AdSettings, ReadsTheCommandLineForm) {
    AdServiceSettings s;
    EXPECT_TRUE(ParseAdServiceSettings("fill=0.8,outcome=complete,delay=0.5", s));
    EXPECT_DOUBLE_EQ(s.fill, 0.8);
    EXPECT_EQ(s.outcome, AdOutcome::Complete);
    EXPECT_DOUBLE_EQ(s.delay, 0.5);

    // Parsed into the same struct to show that calls add up. Spaces around keys and values and a
    // trailing comma are accepted.
    EXPECT_TRUE(ParseAdServiceSettings(" outcome = random , watch=2,video=15, seed=42 ,", s));
    EXPECT_EQ(s.outcome, AdOutcome::Random);
    EXPECT_DOUBLE_EQ(s.watch, 2);
    EXPECT_DOUBLE_EQ(s.video, 15);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_DOUBLE_EQ(s.fill, 0.8);  // untouched keys keep their values

    AdServiceSettings empty;
    EXPECT_TRUE(ParseAdServiceSettings("", empty));
    EXPECT_DOUBLE_EQ(empty.fill, 1);
}

TEST(AdSettings, BadItemsKeepTheirDefaultAndAreReported) {
    // Covers values out of range, text that is no number, unknown names, a missing value and a
    // negative seed. "1s" fails because the whole value has to be numeric, not just its start.
    const char* bad[] = {"fill=2",     "fill=-0.1", "delay=abc", "outcome=maybe",
                         "colour=red", "fill",      "seed=-3",   "delay=1s"};
    for (const char* text : bad) {
        AdServiceSettings s;
        EXPECT_FALSE(ParseAdServiceSettings(text, s)) << text;
        EXPECT_DOUBLE_EQ(s.fill, 1) << text;
        EXPECT_DOUBLE_EQ(s.delay, 0.5) << text;
        EXPECT_EQ(s.outcome, AdOutcome::Complete) << text;
        EXPECT_EQ(s.seed, 0u) << text;
    }
    AdServiceSettings mixed;
    // The bad item in the middle does not stop the parse: delay, which follows it, still becomes
    // 2.
    EXPECT_FALSE(ParseAdServiceSettings("fill=0.3,outcome=nope,delay=2", mixed));
    EXPECT_DOUBLE_EQ(mixed.fill, 0.3);
    EXPECT_DOUBLE_EQ(mixed.delay, 2);
}

TEST(AdPlacement, KindsComeFromThePlacementNames) {
    struct Case {
        const char* id;
        AdKind kind;
    };
    // REWARDED_INTERSTITIAL_01 contains the words of two other kinds yet must get its own, so the
    // order of matching matters. Upper and lower case spellings both occur.
    const Case cases[] = {
        {"REWARD_01", AdKind::Rewarded},
        {"REWARDED_INTERSTITIAL_01", AdKind::RewardedInterstitial},
        {"INTERSTITIAL_01", AdKind::Interstitial},
        {"inter_risk", AdKind::Interstitial},
        {"inter_aab", AdKind::Interstitial},
        {"NATIVE_01", AdKind::Native},
        {"native_full_mask", AdKind::Native},
        {"BANNER_01", AdKind::Banner},
        {"banner_bottom", AdKind::Banner},
        {"FLOATICON_01", AdKind::FloatIcon},
        {"", AdKind::Unknown},
        {"SPLASH_01", AdKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(AdKindOf(c.id), c.kind) << c.id;
    EXPECT_TRUE(IsRewarded(AdKind::RewardedInterstitial));
    EXPECT_TRUE(IsFullScreen(AdKind::Interstitial));
    EXPECT_FALSE(IsFullScreen(AdKind::Banner));
}

}  // namespace
}  // namespace lh

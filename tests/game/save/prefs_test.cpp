/*
 * Pins down the saved format of the preferences: keys, stored types and defaults, and what a read
 * gives when the stored value is missing, of another type, unparsable or out of range. Tests
 * either write through a Prefs setter and inspect the store by raw key, or plant a raw value and
 * read it through the getter, so a format change made on both sides at once still shows. Restart()
 * separates a write from a read as two runs of the game would. Error lines are gathered by a
 * test::ErrorLines object, which is created before the calls it should observe.
 */
#include "game/save/prefs.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/store.hpp"
#include "game/common/fleet.hpp"
#include "game/save/store_keys.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

using PrefsTest = test::StoreFixture;

// Compares the representation because == is too lenient here: -0.0f == 0.0f holds although the
// sign bit differs, and the round-trip test must notice a lost sign.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
// Stricter than comparing rotations: q and -q turn an object the same way but count as different
// here, since the saved components must come back unchanged.
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// The value under key, read as the type of `like`.
StoreValue ReadLike(const StoreValue& like, std::string_view key) {
    auto& store = Store::Instance();
    // The fallbacks are values that no case stores, so a missing key shows up as a mismatch and
    // cannot pass as the expected value.
    if (std::holds_alternative<int32_t>(like)) return store.GetInt(key, -12345);
    if (std::holds_alternative<float>(like)) return store.GetFloat(key, -12345.0f);
    return store.GetString(key, "<missing>");
}

TEST_F(PrefsTest, FreshInstallationReadsEveryDefaultAndWritesNothing) {
    EXPECT_EQ(Prefs::Player(), "Guest");
    EXPECT_EQ(Prefs::Level(), 1);
    EXPECT_EQ(Prefs::Xp(), 0);
    EXPECT_EQ(Prefs::XpToLevelUp(), 1000);
    EXPECT_TRUE(Prefs::FirstRun());
    EXPECT_TRUE(Prefs::member());

    EXPECT_EQ(Prefs::Money(), 10000.0f);
    EXPECT_EQ(Prefs::MoneyEarnt(), 0.0f);
    EXPECT_EQ(Prefs::MoneySpent(), 0.0f);
    EXPECT_EQ(Prefs::CompetedJobs(), 0);
    EXPECT_EQ(Prefs::DistanceDriven(), 0);

    EXPECT_EQ(Prefs::CurrentTruck(), "Renault");
    // Damage counts downwards: 1 is an intact truck or trailer, and lower values are worse. A
    // default of 0 would therefore not mean "no damage".
    EXPECT_EQ(Prefs::TruckDamage(), 1.0f);
    EXPECT_EQ(Prefs::Fuel(), 1.0f);
    EXPECT_EQ(Prefs::TruckTopColor(), "Red");
    EXPECT_EQ(Prefs::TruckBottomColor(), "Red");
    EXPECT_EQ(Prefs::TruckMiddleItem(), 0);
    EXPECT_EQ(Prefs::TruckBottomItem(), 0);
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    EXPECT_EQ(Prefs::TrailerDamage(), 1.0f);

    EXPECT_FALSE(Prefs::IsTrailerContacted());
    // Compared by bits, so the default has to be positive zero in each component.
    EXPECT_TRUE(SameBits(Prefs::LastPosition(), Vector3(0, 0, 0)));
    EXPECT_TRUE(SameBits(Prefs::LastRotation(), Identity()));
    EXPECT_TRUE(SameBits(Prefs::LastTrailerRotation(), Identity()));
    EXPECT_EQ(Prefs::Time(), 0);
    EXPECT_EQ(Prefs::CurrentCity(), "");
    EXPECT_EQ(Prefs::NavPercentage(), "");

    EXPECT_EQ(Prefs::Quality(), "High");
    EXPECT_EQ(Prefs::Shadows(), "On");
    EXPECT_EQ(Prefs::Grass(), "On");
    EXPECT_FALSE(Prefs::ColorGrading());
    EXPECT_FALSE(Prefs::Bloom());
    EXPECT_EQ(Prefs::Audio(), 1.0f);
    EXPECT_EQ(Prefs::Sensitivity(), 0.0f);
    // This divisor is the one the settings menu shows as "75".
    EXPECT_EQ(Prefs::Resolution(), 1.5f);
    EXPECT_EQ(Prefs::Controller(), 2);
    EXPECT_EQ(Prefs::Gear(), "Auto");
    EXPECT_EQ(Prefs::Camera(), 1);

    EXPECT_EQ(Prefs::Job::Name(), "");
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(Prefs::Job::From(), "");
    EXPECT_EQ(Prefs::Job::To(), "");
    EXPECT_EQ(Prefs::Job::Reward(), 1.0f);
    EXPECT_EQ(Prefs::Job::Km(), 0);
    EXPECT_EQ(Prefs::Job::Time(), 0);

    EXPECT_FALSE(Prefs::GetTruckBought("Renault"));
    EXPECT_FALSE(Prefs::GetBoughtTopItem("Renault", 1));

    // Fails if a getter stores its default as a side effect. Writing defaults back would freeze
    // them into the save, and a later change of a default would not reach it.
    EXPECT_FALSE(store().HasPendingChanges());
}

// Each property's key and stored form are the saved format: older saves must keep reading.
TEST_F(PrefsTest, EachPropertyLivesUnderItsKeyInItsStoredForm) {
    // Holds the write and the read as callbacks, so building the table touches nothing; each row
    // acts when the loop reaches it, after the current truck has been chosen.
    struct Case {
        const char* property;
        std::function<void()> write;
        std::function<bool()> readsBack;
        const char* key;
        // Both the type and the value count. FirstRun set to false must be the int 0, while Bloom
        // set to true must be the text "On".
        StoreValue stored;
    };
    const Vector3 position(1.5f, -2.25f, 3);
    // The constructor takes w first but the saved text puts it last, so this rotation must be
    // stored as "0.1 0.2 0.3 0.9".
    const Quaternion rotation(0.9f, 0.1f, 0.2f, 0.3f);  // w first
    // Doubles of this size are 128 apart, so a clock that passed through one would come back
    // ending in 000 and lose its final 1.
    const int64_t ticks = 638'400'000'000'000'001;      // a clock beyond 2^53
    // The rows share one store and are not reset between each other. The lambdas that capture by
    // reference use the locals above, which outlive both loops.
    const Case cases[] = {
        {"Player", [] { Prefs::SetPlayer("Ana"); }, [] { return Prefs::Player() == "Ana"; },
         "rp1lsadl", std::string("Ana")},
        {"Level", [] { Prefs::SetLevel(7); }, [] { return Prefs::Level() == 7; }, "sdfk3456kdkf34",
         7},
        {"Xp", [] { Prefs::SetXp(250); }, [] { return Prefs::Xp() == 250; }, "ppsapd324x", 250},
        {"FirstRun", [] { Prefs::SetFirstRun(false); }, [] { return !Prefs::FirstRun(); },
         "fsfsaiir32sxsdi", 0},
        {"member", [] { Prefs::SetMember(false); }, [] { return !Prefs::member(); },
         "asd3dd4rkk3k34kkdlxczxc", 0},
        {"Money", [] { Prefs::SetMoney(123.5f); }, [] { return Prefs::Money() == 123.5f; },
         "s5sad342kksd", 123.5f},
        {"MoneyEarnt", [] { Prefs::SetMoneyEarnt(40.0f); },
         [] { return Prefs::MoneyEarnt() == 40.0f; }, "akms34smmsd", 40.0f},
        {"MoneySpent", [] { Prefs::SetMoneySpent(41.0f); },
         [] { return Prefs::MoneySpent() == 41.0f; }, "srfask34k2x", 41.0f},
        {"CompetedJobs", [] { Prefs::SetCompetedJobs(3); },
         [] { return Prefs::CompetedJobs() == 3; }, "ooooocjonasd2", 3},
        {"DistanceDriven", [] { Prefs::SetDistanceDriven(812); },
         [] { return Prefs::DistanceDriven() == 812; }, "oooammasur343x", 812},
        {"CurrentTruck", [] { Prefs::SetCurrentTruck("Volvo"); },
         [] { return Prefs::CurrentTruck() == "Volvo"; }, "csad2334lkkdnfnns2",
         std::string("Volvo")},
        // Per truck: the rows below run with "Volvo" as the current truck.
        {"TruckDamage", [] { Prefs::SetTruckDamage(0.5f); },
         [] { return Prefs::TruckDamage() == 0.5f; }, "sdm33433mrikelmVolvo", 0.5f},
        {"Fuel", [] { Prefs::SetFuel(0.25f); }, [] { return Prefs::Fuel() == 0.25f; },
         "f33o495959ldsall3Volvo", 0.25f},
        {"TruckTopColor", [] { Prefs::SetTruckTopColor("Blue"); },
         [] { return Prefs::TruckTopColor() == "Blue"; }, "sdm33433clrmrikelmVolvo",
         std::string("Blue")},
        {"TruckBottomColor", [] { Prefs::SetTruckBottomColor("Grey"); },
         [] { return Prefs::TruckBottomColor() == "Grey"; }, "sdm33433clrmrikelbmVolvo",
         std::string("Grey")},
        {"TruckMiddleItem", [] { Prefs::SetTruckMiddleItem(3); },
         [] { return Prefs::TruckMiddleItem() == 3; }, "sdm3sx33clrmrikelbmVolvo", 3},
        {"TruckBottomItem", [] { Prefs::SetTruckBottomItem(2); },
         [] { return Prefs::TruckBottomItem() == 2; }, "bot3sx33clrmrikelbmVolvo", 2},
        {"TruckTopItem", [] { Prefs::SetTruckTopItem(1); },
         [] { return Prefs::TruckTopItem() == 1; }, "tot3sx33clrmrikelbmVolvo", 1},
        {"TrailerDamage", [] { Prefs::SetTrailerDamage(-0.5f); },
         [] { return Prefs::TrailerDamage() == -0.5f; }, "tramrkeklm3598", -0.5f},
        {"IsTrailerContacted", [] { Prefs::SetIsTrailerContacted(true); },
         [] { return Prefs::IsTrailerContacted(); }, "acabaacoo", 1},
        {"LastPosition", [&] { Prefs::SetLastPosition(position); },
         [&] { return SameBits(Prefs::LastPosition(), position); }, "ens324oner23",
         std::string("1.5 -2.25 3")},
        {"LastRotation", [&] { Prefs::SetLastRotation(rotation); },
         [&] { return SameBits(Prefs::LastRotation(), rotation); }, "en3ss324123",
         std::string("0.1 0.2 0.3 0.9")},
        {"LastTrailerRotation", [&] { Prefs::SetLastTrailerRotation(rotation); },
         [&] { return SameBits(Prefs::LastTrailerRotation(), rotation); }, "e123n3ss324123",
         std::string("0.1 0.2 0.3 0.9")},
        {"Time", [&] { Prefs::SetTime(ticks); }, [&] { return Prefs::Time() == ticks; },
         "zelidegtasd3", std::string("638400000000000001")},
        {"CurrentCity", [] { Prefs::SetCurrentCity("Prague"); },
         [] { return Prefs::CurrentCity() == "Prague"; }, "knyasad3kkkg", std::string("Prague")},
        {"NavPercentage", [] { Prefs::SetNavPercentage("a:True:1.5|"); },
         [] { return Prefs::NavPercentage() == "a:True:1.5|"; }, "ncperd3asdk2",
         std::string("a:True:1.5|")},
        {"Quality", [] { Prefs::SetQuality("Low"); }, [] { return Prefs::Quality() == "Low"; },
         "kl33440ddo", std::string("Low")},
        {"Shadows", [] { Prefs::SetShadows("Off"); }, [] { return Prefs::Shadows() == "Off"; },
         "ssgold334xv", std::string("Off")},
        {"Grass", [] { Prefs::SetGrass("Off"); }, [] { return Prefs::Grass() == "Off"; },
         "ssgold334grxv", std::string("Off")},
        {"ColorGrading", [] { Prefs::SetColorGrading(true); }, [] { return Prefs::ColorGrading(); },
         "seklsln34x44", std::string("On")},
        {"Bloom", [] { Prefs::SetBloom(true); }, [] { return Prefs::Bloom(); }, "seklsln34x4blm4",
         std::string("On")},
        {"Audio", [] { Prefs::SetAudio(0.75f); }, [] { return Prefs::Audio() == 0.75f; },
         "sssveerrr3xahyj", 0.75f},
        {"Sensitivity", [] { Prefs::SetSensitivity(0.3f); },
         [] { return Prefs::Sensitivity() == 0.3f; }, "hasss3ssmm3112", 0.3f},
        {"Resolution", [] { Prefs::SetResolution(2.0f); },
         [] { return Prefs::Resolution() == 2.0f; }, "xjjsj44jcozbun", 2.0f},
        {"Controller", [] { Prefs::SetController(0); }, [] { return Prefs::Controller() == 0; },
         "dirbutgtysx", 0},
        {"Gear", [] { Prefs::SetGear("Manual"); }, [] { return Prefs::Gear() == "Manual"; },
         "dirbutgtysgrx", std::string("Manual")},
        {"Camera", [] { Prefs::SetCamera(0); }, [] { return Prefs::Camera() == 0; },
         "nerdenbbaj3jajj3", 0},
        {"Job::Name", [] { Prefs::Job::SetName("CurtainSide"); },
         [] { return Prefs::Job::Name() == "CurtainSide"; }, "tnasdas", std::string("CurtainSide")},
        {"Job::JobID", [] { Prefs::Job::SetJobID(17); }, [] { return Prefs::Job::JobID() == 17; },
         "cwerjoasd", 17},
        {"Job::From", [] { Prefs::Job::SetFrom("Berlin"); },
         [] { return Prefs::Job::From() == "Berlin"; }, "jfoeasmd", std::string("Berlin")},
        {"Job::To", [] { Prefs::Job::SetTo("Vienna"); },
         [] { return Prefs::Job::To() == "Vienna"; }, "joasdkalsd", std::string("Vienna")},
        {"Job::Reward", [] { Prefs::Job::SetReward(2500.0f); },
         [] { return Prefs::Job::Reward() == 2500.0f; }, "rqwddnje", 2500.0f},
        {"Job::Km", [] { Prefs::Job::SetKm(681); }, [] { return Prefs::Job::Km() == 681; },
         "kaaaackkkkam", 681},
        {"Job::Time", [&] { Prefs::Job::SetTime(ticks); },
         [&] { return Prefs::Job::Time() == ticks; }, "voovtmjb",
         std::string("638400000000000001")},
    };
    // Per-truck keys end in the current truck's name, so "f33o495959ldsall3Volvo" is reached only
    // while Volvo is current. After the restart, the per-truck reads also depend on the truck's
    // name having been saved.
    Prefs::SetCurrentTruck("Volvo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        c.write();
        // Stops the test at a missing key, since going on would just compare a fallback with the
        // expected value.
        ASSERT_TRUE(store().HasKey(c.key));
        // Variants are equal only if they hold the same type as well as the same value, so an int
        // 1 would not match a float 1.
        EXPECT_EQ(ReadLike(c.stored, c.key), c.stored);
        EXPECT_TRUE(c.readsBack());
    }
    Restart();  // and the same values come back on the next run
    // By now every row has been written, so this pass also catches two properties that share a key
    // but hold different values: the later write would have replaced the earlier.
    for (const auto& c : cases) EXPECT_TRUE(c.readsBack()) << c.property;
}

TEST_F(PrefsTest, TruckValuesFollowTheCurrentTruck) {
    Prefs::SetCurrentTruck("Daf");
    Prefs::SetFuel(0.3f);
    Prefs::SetTruckDamage(0.6f);
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetTruckBottomColor("Green");
    Prefs::SetTruckMiddleItem(2);
    Prefs::SetTruckBottomItem(3);
    Prefs::SetTruckTopItem(1);
    Prefs::SetTrailerDamage(0.8f);  // one value for every truck

    Prefs::SetCurrentTruck("Volvo");  // never driven: full tank, intact, nothing fitted
    // Read by raw key because the getter now looks at Volvo; it shows that changing trucks left
    // Daf's 0.3 where it was.
    EXPECT_EQ(store().GetFloat("f33o495959ldsall3Daf"), 0.3f);
    EXPECT_EQ(Prefs::Fuel(), 1.0f);
    EXPECT_EQ(Prefs::TruckDamage(), 1.0f);
    EXPECT_EQ(Prefs::TruckTopColor(), "Red");
    EXPECT_EQ(Prefs::TruckBottomColor(), "Red");
    EXPECT_EQ(Prefs::TruckMiddleItem(), 0);
    EXPECT_EQ(Prefs::TruckBottomItem(), 0);
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    // The trailer's key carries no truck name, so the 0.8 written under Daf is still read under
    // Volvo.
    EXPECT_EQ(Prefs::TrailerDamage(), 0.8f);

    Prefs::SetFuel(0.9f);
    EXPECT_EQ(Prefs::Fuel(), 0.9f);
    Prefs::SetCurrentTruck("Daf");
    // Volvo's 0.9 was written in between, so getting 0.3 back shows that the two trucks do not
    // share a slot.
    EXPECT_EQ(Prefs::Fuel(), 0.3f);
    EXPECT_EQ(Prefs::TruckDamage(), 0.6f);
    EXPECT_EQ(Prefs::TruckTopColor(), "Blue");
    EXPECT_EQ(Prefs::TruckBottomColor(), "Green");
    EXPECT_EQ(Prefs::TruckMiddleItem(), 2);
    EXPECT_EQ(Prefs::TruckBottomItem(), 3);
    EXPECT_EQ(Prefs::TruckTopItem(), 1);
}

TEST_F(PrefsTest, OwnershipKeysAreComposedFromTheirPieces) {
    struct Case {
        const char* operation;
        std::function<void()> buy;
        std::function<bool()> owned;
        const char* key;
    };
    // The bottom and top keys repeat their prefix at the end, after the truck, a letter and the
    // item number. Trailers go through the same call as trucks and differ only by the name in the
    // key. The item number is written without padding, so 12 adds two digits.
    const Case cases[] = {
        {"truck", [] { Prefs::SetTruckBought("Volvo"); },
         [] { return Prefs::GetTruckBought("Volvo"); }, "ac3xap34Volvoaasd334"},
        {"trailer", [] { Prefs::SetTruckBought("CurtainSide"); },
         [] { return Prefs::GetTruckBought("CurtainSide"); }, "ac3xap34CurtainSideaasd334"},
        {"middle", [] { Prefs::SetBoughtMiddleItem("Volvo", 3); },
         [] { return Prefs::GetBoughtMiddleItem("Volvo", 3); }, "ac3xap34Volvoa3asd334"},
        {"bottom", [] { Prefs::SetBoughtBottomItem("Volvo", 3); },
         [] { return Prefs::GetBoughtBottomItem("Volvo", 3); }, "acbx3xap34Volvos3acbx3xap34"},
        {"top", [] { Prefs::SetBoughtTopItem("Volvo", 3); },
         [] { return Prefs::GetBoughtTopItem("Volvo", 3); }, "a23sc3xap34Volvoa3a23sc3xap34"},
        {"two-digit item", [] { Prefs::SetBoughtMiddleItem("Daf", 12); },
         [] { return Prefs::GetBoughtMiddleItem("Daf", 12); }, "ac3xap34Dafa12asd334"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_FALSE(c.owned());
        // Checked after owned() has run, so a query that created its key would be caught.
        EXPECT_FALSE(store().HasKey(c.key));
        c.buy();
        EXPECT_TRUE(c.owned());
        // A purchase is stored as the int 1, and an absent key reads as not owned.
        EXPECT_EQ(store().GetInt(c.key), 1);
    }
}

TEST_F(PrefsTest, OwnershipOfOneThingLeavesTheOthersUnbought) {
    Prefs::SetBoughtMiddleItem("Volvo", 3);
    EXPECT_TRUE(Prefs::GetBoughtMiddleItem("Volvo", 3));
    // The truck's key is the middle item's key without the number: "ac3xap34Volvoaasd334" against
    // "ac3xap34Volvoa3asd334". Nothing but that number keeps the two apart, so buying an item must
    // not be read as owning the truck.
    EXPECT_FALSE(Prefs::GetTruckBought("Volvo"));
    EXPECT_FALSE(Prefs::GetBoughtMiddleItem("Volvo", 2));
    EXPECT_FALSE(Prefs::GetBoughtMiddleItem("Daf", 3));
    EXPECT_FALSE(Prefs::GetBoughtBottomItem("Volvo", 3));
    EXPECT_FALSE(Prefs::GetBoughtTopItem("Volvo", 3));
}

TEST_F(PrefsTest, PostEffectsReadOnOnlyForTheExactWordOn) {
    // The stored value is a variant, so that one table can plant both text and an int.
    struct Case {
        StoreValue stored;
        bool on;
    };
    const Case cases[] = {
        {std::string("On"), true},    {std::string("on"), false},
        {std::string("ON"), false},   {std::string("On "), false},
        {std::string("Off"), false},  {std::string(""), false},
        {std::string("True"), false}, {1, false},  // an int is not the stored form
    };
    for (const auto& c : cases) {
        // The same value goes under both keys, because color grading and bloom must follow the
        // same rule.
        for (const char* key : {"seklsln34x44", "seklsln34x4blm4"}) {
            // Calls the setter that matches the type held by the case. The if constexpr branches
            // for the other types are discarded, so the value is planted without any conversion.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>) store().SetString(key, v);
                    if constexpr (std::is_same_v<T, int32_t>) store().SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) store().SetFloat(key, v);
                },
                c.stored);
        }
        EXPECT_EQ(Prefs::ColorGrading(), c.on);
        EXPECT_EQ(Prefs::Bloom(), c.on);
    }
    Prefs::SetColorGrading(false);
    // Switching off writes the word "Off" rather than removing the key.
    EXPECT_EQ(store().GetString("seklsln34x44"), "Off");
}

TEST_F(PrefsTest, EndedJobKeepsItsRecordWithJobIdZero) {
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetJobID(4);
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Munich");
    Prefs::Job::SetReward(3100.0f);
    Prefs::Job::SetKm(585);
    Prefs::Job::SetTime(638'400'000'000'000'000);

    Prefs::Job::SetJobID(0);  // delivered: no job in progress, the record stays
    Restart();
    // Whether a job is in progress has to be judged by the id alone: the name, route and reward
    // are still filled in after the job has ended.
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(Prefs::Job::Name(), "CurtainSide");
    EXPECT_EQ(Prefs::Job::From(), "Berlin");
    EXPECT_EQ(Prefs::Job::To(), "Munich");
    EXPECT_EQ(Prefs::Job::Reward(), 3100.0f);
    EXPECT_EQ(Prefs::Job::Km(), 585);
    EXPECT_EQ(Prefs::Job::Time(), 638'400'000'000'000'000);
}

TEST_F(PrefsTest, LongsRoundTripExactly) {
    // Every clock from the year 1 to the end of the year 9999 (beyond are range errors).
    const int64_t cases[] = {
        0, 1, (int64_t{1} << 53) + 1, 638'400'123'456'789'123, 3'155'378'975'999'999'999,
    };
    // The cases include 2^53 + 1, the first whole number a double cannot hold, so storing the
    // clock as a double would already fail there.
    for (int64_t ticks : cases) {
        Prefs::SetTime(ticks);
        // Both clocks are stored as text under separate keys, so each needs its own check.
        Prefs::Job::SetTime(ticks);
        Restart();
        EXPECT_EQ(Prefs::Time(), ticks);
        EXPECT_EQ(Prefs::Job::Time(), ticks);
    }
}

TEST_F(PrefsTest, VectorsAndRotationsRoundTripBitForBit) {
    // Within the world's extent (beyond are range errors).
    const float awkward[] = {
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        999999.94f,
        -98765.4321f,
        -1e6f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.0f, 2.0f),
        1e-7f,
        524288.06f,
    };
    const size_t n = std::size(awkward);
    for (size_t i = 0; i < n; ++i) {
        // Starts at i and wraps around the list, so each awkward value takes a turn in each
        // component. For i = 9 the position is 1e-7, 524288.06 and 0.1.
        const Vector3 position(awkward[i], awkward[(i + 1) % n], awkward[(i + 2) % n]);
        // Normalized because values up to a million do not form a rotation. Any four neighbours in
        // the list include one large enough to keep the length above zero, so the division is well
        // defined.
        const Quaternion rotation = glm::normalize(Quaternion(
            awkward[(i + 3) % n], awkward[i], awkward[(i + 1) % n], awkward[(i + 2) % n]));
        Prefs::SetLastPosition(position);
        Prefs::SetLastRotation(rotation);
        Prefs::SetLastTrailerRotation(rotation);
        // Restarting for each i makes the saved text the source of the values compared below.
        Restart();
        EXPECT_TRUE(SameBits(Prefs::LastPosition(), position)) << i;
        EXPECT_TRUE(SameBits(Prefs::LastRotation(), rotation)) << i;
        EXPECT_TRUE(SameBits(Prefs::LastTrailerRotation(), rotation)) << i;
    }
}

TEST_F(PrefsTest, UnreadableStoredTextReadsAsTheDefaultWithAnErrorLine) {
    // These keys are written directly, because the typed setters could not produce such text.
    const char* const clock = "zelidegtasd3";
    const char* const position = "ens324oner23";
    const char* const rotation = "en3ss324123";
    // The whole text must be a plain integer: blanks, a plus sign, a fraction or an exponent spoil
    // it, even where the number itself would make sense, as in 6.39e17. The last entry has 20
    // digits and exceeds the largest 64-bit value, 9223372036854775807.
    const char* const badLongs[] = {"",    "abc", "12x",     " 12",
                                    "+12", "1.5", "6.39e17", "99999999999999999999"};
    // A position needs exactly three finite numbers with a single space between them and none
    // around them. "1 2 1e39" has the right shape, but 1e39 is beyond the largest float, about
    // 3.4e38.
    const char* const badVectors[] = {"",       "1 2",   "1 2 3 4", "1,2,3",   "1  2 3",  " 1 2 3",
                                      "1 2 3 ", "a b c", "1 2 nan", "1 inf 3", "1 2 1e39"};
    // Four numbers are needed, so a text of three or five is refused as a whole and not padded or
    // cut.
    const char* const badRotations[] = {"", "0 0 0", "0 0 0 1 0", "0;0;0;1", "0 0 0 x"};

    for (const char* text : badLongs) {
        // A new collector for each text keeps the counts apart.
        test::ErrorLines errors;
        store().SetString(clock, text);
        store().SetString("voovtmjb", text);
        EXPECT_EQ(Prefs::Time(), 0) << text;
        EXPECT_EQ(Prefs::Job::Time(), 0) << text;
        // One line from each of the two clocks.
        EXPECT_EQ(errors.lines().size(), 2u) << text;
    }
    for (const char* text : badVectors) {
        test::ErrorLines errors;
        store().SetString(position, text);
        EXPECT_TRUE(SameBits(Prefs::LastPosition(), Vector3(0, 0, 0))) << text;
        EXPECT_EQ(errors.lines().size(), 1u) << text;
    }
    for (const char* text : badRotations) {
        test::ErrorLines errors;
        store().SetString(rotation, text);
        store().SetString("e123n3ss324123", text);
        EXPECT_TRUE(SameBits(Prefs::LastRotation(), Identity())) << text;
        EXPECT_TRUE(SameBits(Prefs::LastTrailerRotation(), Identity())) << text;
        // Each of the two rotations reports its own key.
        EXPECT_EQ(errors.lines().size(), 2u) << text;
    }

    // A value of another type than the stored form reads as the default too.
    const test::ErrorLines quiet;
    // Nothing is converted between stored types: the text "500" does not become 500 in money, nor
    // the float 3.0 level 3.
    store().SetInt(clock, 5);
    store().SetFloat(position, 1.0f);
    store().SetString("s5sad342kksd", "500");   // Money
    store().SetFloat("sdfk3456kdkf34", 3.0f);   // Level
    store().SetString("fsfsaiir32sxsdi", "0");  // FirstRun
    EXPECT_EQ(Prefs::Time(), 0);
    EXPECT_TRUE(SameBits(Prefs::LastPosition(), Vector3(0, 0, 0)));
    EXPECT_EQ(Prefs::Money(), 10000.0f);
    EXPECT_EQ(Prefs::Level(), 1);
    // The text "0" is not taken as false, so the game still counts as being on its first run.
    EXPECT_TRUE(Prefs::FirstRun());
}

// A stored number no play could produce (an edited or damaged store) reads as the default,
// with one line naming the key, the value and the default, however often it is read.
struct OutOfRange {
    // Also serves as the suffix of the generated test, so it must be unique and made of letters
    // and digits.
    const char* name;
    // Writes straight to the store, so the bad value gets there without passing a setter, which
    // may refuse it as the transform setters do with NaN.
    std::function<void(Store&)> plant;
    std::function<bool()> readsDefault;
    // Compared in full, so a change to the wording, the number format or the order of the parts
    // needs a change here too.
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup and prints the name. Without it, the struct
// would be shown as a dump of its raw bytes.
void PrintTo(const OutOfRange& c, std::ostream* out) { *out << c.name; }

class PrefsOutOfRange : public test::StoreFixture,
                        public testing::WithParamInterface<OutOfRange> {};

TEST_P(PrefsOutOfRange, ReadsTheDefaultWithOneLine) {
    // Created before the value is planted, so it covers the whole life of the bad value.
    test::ErrorLines errors;
    GetParam().plant(store());
    // The default must come back on every read while the report appears once; values that are read
    // often would otherwise flood the log.
    for (int read = 0; read < 3; ++read) EXPECT_TRUE(GetParam().readsDefault()) << read;
    // Has to stop the test on failure, since the next line indexes the first entry and there may
    // be none.
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_EQ(errors.lines()[0], GetParam().line);
}

// At namespace scope, so the captureless lambda in the table can use it.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The planted texts here parse correctly and fail only the range check that follows:
// 9223372036854775807 fits 64 bits but lies past the last accepted clock, 3155378975999999999.
// Likewise 3e38 is a finite float and still refused. The fuel row uses the key ending in
// "Renault", because that is the current truck when none has been saved. Vectors are reported as x
// y z and rotations as x y z w, the order in which they are stored.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsOutOfRange,
    testing::Values(
        OutOfRange{"InfiniteMoney", [](Store& s) { s.SetFloat("s5sad342kksd", kInfinity); },
                   [] { return Prefs::Money() == 10000; },
                   "Prefs: the saved value under \"s5sad342kksd\" is out of range (inf); using "
                   "the default 10000"},
        OutOfRange{
            "NaNMoneySpent",
            [](Store& s) { s.SetFloat("srfask34k2x", std::numeric_limits<float>::quiet_NaN()); },
            [] { return Prefs::MoneySpent() == 0; },
            "Prefs: the saved value under \"srfask34k2x\" is out of range (nan); using "
            "the default 0"},
        OutOfRange{"HugeReward", [](Store& s) { s.SetFloat("rqwddnje", 3e38f); },
                   [] { return Prefs::Job::Reward() == 1; },
                   "Prefs: the saved value under \"rqwddnje\" is out of range (3e+38); using "
                   "the default 1"},
        OutOfRange{"FarPosition", [](Store& s) { s.SetString("ens324oner23", "3e38 0 12"); },
                   [] { return Prefs::LastPosition() == Vector3(0, 0, 0); },
                   "Prefs: the saved value under \"ens324oner23\" is out of range (3e+38 0 12); "
                   "using the default 0 0 0"},
        OutOfRange{"ZeroRotation", [](Store& s) { s.SetString("en3ss324123", "0 0 0 0"); },
                   [] { return Prefs::LastRotation() == Identity(); },
                   "Prefs: the saved value under \"en3ss324123\" is out of range (0 0 0 0); "
                   "using the default 0 0 0 1"},
        OutOfRange{"TinyResolutionDivisor", [](Store& s) { s.SetFloat("xjjsj44jcozbun", 1e-30f); },
                   [] { return Prefs::Resolution() == 1.5f; },
                   "Prefs: the saved value under \"xjjsj44jcozbun\" is out of range (1e-30); "
                   "using the default 1.5"},
        OutOfRange{"ClockAtTheEndOfLong",
                   [](Store& s) { s.SetString("zelidegtasd3", "9223372036854775807"); },
                   [] { return Prefs::Time() == 0; },
                   "Prefs: the saved value under \"zelidegtasd3\" is out of range "
                   "(9223372036854775807); using the default 0"},
        OutOfRange{"JobClockBeforeTheYearOne", [](Store& s) { s.SetString("voovtmjb", "-5"); },
                   [] { return Prefs::Job::Time() == 0; },
                   "Prefs: the saved value under \"voovtmjb\" is out of range (-5); using the "
                   "default 0"},
        OutOfRange{"OverfullTank", [](Store& s) { s.SetFloat("f33o495959ldsall3Renault", 7.5f); },
                   [] { return Prefs::Fuel() == 1; },
                   "Prefs: the saved value under \"f33o495959ldsall3Renault\" is out of range "
                   "(7.5); using the default 1"},
        OutOfRange{"CargoBetterThanIntact", [](Store& s) { s.SetFloat("tramrkeklm3598", 1.5f); },
                   [] { return Prefs::TrailerDamage() == 1; },
                   "Prefs: the saved value under \"tramrkeklm3598\" is out of range (1.5); using "
                   "the default 1"},
        OutOfRange{"LoudVolume", [](Store& s) { s.SetFloat("sssveerrr3xahyj", 40); },
                   [] { return Prefs::Audio() == 1; },
                   "Prefs: the saved value under \"sssveerrr3xahyj\" is out of range (40); "
                   "using the default 1"}),
    [](const testing::TestParamInfo<OutOfRange>& c) { return c.param.name; });

// The edges themselves are values the game produces and read back as they are.
TEST_F(PrefsTest, ValuesAtTheEdgesOfTheirRangesReadAsSaved) {
    test::ErrorLines errors;
    // An empty tank is a valid value and must not be mistaken for a missing one, which would read
    // as a full tank, 1.
    Prefs::SetFuel(0);
    Prefs::SetTrailerDamage(1);
    // A negative balance is accepted, so the range check on money must not start at zero.
    Prefs::SetMoney(-2500);
    Prefs::SetResolution(2);
    Prefs::SetSensitivity(-0.5f);
    // The last tick of the year 9999; the upper limit of the clock is inclusive.
    Prefs::SetTime(3155378975999999999);
    Prefs::SetLastPosition({-4000.5f, 12, 5120});
    EXPECT_EQ(Prefs::Fuel(), 0);
    EXPECT_EQ(Prefs::TrailerDamage(), 1);
    EXPECT_EQ(Prefs::Money(), -2500);
    EXPECT_EQ(Prefs::Resolution(), 2);
    EXPECT_EQ(Prefs::Sensitivity(), -0.5f);
    EXPECT_EQ(Prefs::Time(), 3155378975999999999);
    EXPECT_EQ(Prefs::LastPosition(), Vector3(-4000.5f, 12, 5120));
    // The streamed message is evaluated only when the check fails, so indexing the first line is
    // fine here even though a passing test has none.
    EXPECT_TRUE(errors.lines().empty()) << errors.lines()[0];
}

TEST_F(PrefsTest, NonFiniteTransformIsNotSavedOverTheLastGoodOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Neither this position nor the rotation below is a default, so the final checks can tell a
    // kept value from one that fell back.
    const Vector3 good(10, 0.5f, -20);
    const Quaternion turned = AngleAxis(30, kUp);
    Prefs::SetLastPosition(good);
    Prefs::SetLastRotation(turned);

    // Starts after the good writes, so only the three refused ones are counted.
    test::ErrorLines errors;
    // One bad component rejects the whole vector: the valid zeros in y and z are not saved either.
    Prefs::SetLastPosition(Vector3(nan, 0, 0));
    Prefs::SetLastPosition(Vector3(0, -inf, 0));
    Prefs::SetLastRotation(Quaternion(nan, 0, 0, 0));
    // The setters do the reporting, one line for each refused write, before anything is read back.
    EXPECT_EQ(errors.lines().size(), 3u);
    EXPECT_TRUE(SameBits(Prefs::LastPosition(), good));
    EXPECT_TRUE(SameBits(Prefs::LastRotation(), turned));
}

TEST_F(PrefsTest, FirstStartColorsAreReadPerTruck) {
    Prefs::SetCurrentTruck("Daf");
    // With no stored color the getter falls back to "Red", which differs from Daf's own paint, so
    // the checks below can only pass once the table has been written.
    EXPECT_EQ(Prefs::TruckTopColor(), "Red");  // table not written yet

    store_keys::WriteTruckColorDefaults();
    // Top and bottom have separate keys for each truck, and both start with the make's single
    // paint.
    EXPECT_EQ(store().GetString("sdm33433clrmrikelmDaf"), "Orange");
    EXPECT_EQ(store().GetString("sdm33433clrmrikelbmDaf"), "Orange");
    std::vector<std::pair<std::string_view, std::string_view>> expected;
    // Built from the fleet table, so a make added there is covered without a change here.
    for (const fleet::TruckMake& make : fleet::kTruckMakes)
        expected.emplace_back(make.name, make.paint);
    expected.emplace_back("Man", "Red");  // no such make: the getters' own default
    for (const auto& [truck, color] : expected) {
        // The color getters take no truck argument, so each make has to be made current before it
        // can be read.
        Prefs::SetCurrentTruck(truck);
        EXPECT_EQ(Prefs::TruckTopColor(), color) << truck;
        EXPECT_EQ(Prefs::TruckBottomColor(), color) << truck;
    }
}

TEST_F(PrefsTest, RewardCountKeyEndsInTheTag) {
    // The tag is appended as it stands, hyphen included, so each tag gets a count of its own.
    EXPECT_EQ(store_keys::RewardTimesKey("reward-1"), "tovel_reward_times_reward-1");
    EXPECT_EQ(store_keys::RewardTimesKey(""), "tovel_reward_times_");
}

}  // namespace
}  // namespace lh

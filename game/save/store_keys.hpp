#pragma once
// Store keys that their owners read and write directly rather than through Prefs. They are
// part of the saved format: never rename one.
#include <string>
#include <string_view>

namespace lh::store_keys {

// Native screen size in pixels, recorded on the first start; base of the resolution divisor.
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
// Screen position of the on-screen steering wheel, recorded on the first drive.
inline constexpr std::string_view kSteerX = "steerx";
inline constexpr std::string_view kSteerY = "steery";
// 1 once the one-time warning after the first intro has been shown.
inline constexpr std::string_view kIntroWarningShown = "IeWrn";
// The headlight state the player left (0 off, 1 low, 2 high), restored with the scene.
inline constexpr std::string_view kHeadlights = "headlights";
// 1 once the automatic quality choice has run, and once its numeric level has been recorded.
inline constexpr std::string_view kIsQualitySet = "IsQualitySet";
inline constexpr std::string_view kIsQualitySet1 = "IsQualitySet1";
// Quality level from the device score (0 low, 1 medium, 2 high); written only.
inline constexpr std::string_view kQualityLevel = "qlty";
// Set on every start-screen start and by "NeverVote"; written only.
inline constexpr std::string_view kVoted = "Voted";

// Collision counting: the count, and the markers that stop it once all three read 1.
inline constexpr std::string_view kCollisionCount = "asdasakazaasdasdk3tim";
inline constexpr std::string_view kCollisionMilestone10 = "ahgjh33d4xgjgr4f";
inline constexpr std::string_view kCollisionMilestone50 = "ahgjh33d4xgjgr4f211";
inline constexpr std::string_view kCollisionMilestone100 = "ahgjh33d4xgjgr4f21134xs";

// Markers that every truck, or every trailer, is owned.
inline constexpr std::string_view kAllTrucksOwned = "trnasdbaoogn2sd";
inline constexpr std::string_view kAllTrailersOwned = "tra3xnasdbaoogn2sd";

// Rewarded videos watched per reward tag, kept by the advertising test panel.
std::string RewardTimesKey(std::string_view tag);

// Paint colour of the cab and of the body: these prefixes followed by the truck's name.
// Prefs reads them for the current truck; the start screen writes the defaults below.
inline constexpr std::string_view kTruckTopColorPrefix = "sdm33433clrmrikelm";
inline constexpr std::string_view kTruckBottomColorPrefix = "sdm33433clrmrikelbm";
// Writes every make's first paint (game/common/fleet.hpp) to its cab and body keys (first
// start).
void WriteTruckColorDefaults();

}  // namespace lh::store_keys

#pragma once
// The scene objects that more than one part of the code looks up, by their path from a root of
// the scene that holds them. The paths are the contract with the generated content
// (tools/worldgen): a moved object is one edit here, and the content tests resolve every row
// in the real scenes. Paths one file alone uses stay beside their use.
// X(constant, scene, path) once per object: the constants and the table come from this list.
#define LH_SCENE_PATHS(X)                                                                 \
    X(kAds, "Main", "Assets/Ads")                                                         \
    X(kInterstitialAds, "Main", "Assets/Ads/Interstitial")                                \
    X(kRewardedVideoAds, "Main", "Assets/Ads/RewardedVideo")                              \
    X(kMenuMapRoutes, "Main", "Assets/MenuNavigation/Navs")                               \
    X(kMenuMapTractor, "Main", "Assets/MenuNavigation/Tractor")                           \
    X(kRain, "Main", "Assets/Rain")                                                       \
    X(kSkyDome, "Main", "Assets/Sky Dome")                                                \
    X(kWeather, "Main", "Assets/Weather")                                                 \
    X(kGuideArrow, "Main", "Truck/Arrow")                                                 \
    X(kAutopark, "Main", "UI/Autopark")                                                   \
    X(kControls, "Main", "UI/Controls")                                                   \
    X(kConnectTrailer, "Main", "UI/Controls/ConnectTrailer")                              \
    X(kSteeringWheel, "Main", "UI/Controls/SteeeringWheel/Steering Wheel")                \
    X(kDashboard, "Main", "UI/DashBoard")                                                 \
    X(kDashboardBottom, "Main", "UI/DashBoard/BottomBg")                                  \
    X(kDashboardCurrentJob, "Main", "UI/DashBoard/BottomBg/CurrentJob")                   \
    X(kChangeCameraButton, "Main", "UI/DashBoard/Change Camera Button")                   \
    X(kFuelRunOut, "Main", "UI/DashBoard/Fuel/FuelRunOut")                                \
    X(kFuelGauge, "Main", "UI/DashBoard/Fuel/Radial")                                     \
    X(kHeadlightsButton, "Main", "UI/DashBoard/Headlights Button")                        \
    X(kDashboardNav, "Main", "UI/DashBoard/Nav")                                          \
    X(kDashboardRpm, "Main", "UI/DashBoard/RPM")                                          \
    X(kTruckDamageGauge, "Main", "UI/DashBoard/TruckDamage/Radial")                       \
    X(kWreckNotice, "Main", "UI/DashBoard/TruckDamage/Wreck")                             \
    X(kJobDone, "Main", "UI/JobDone")                                                     \
    X(kOtherButtons, "Main", "UI/OtherButtons")                                           \
    X(kPause, "Main", "UI/Pause")                                                         \
    X(kRescueMenu, "Main", "UI/RescueMenu")                                               \
    X(kSettingsPanel, "Main", "UI/SettingsPanel")                                         \
    X(kGarage, "Main", "UI/SettingsPanel/Garage/Garage")                                  \
    X(kGarageBalance, "Main", "UI/SettingsPanel/Garage/Garage/Title/Balance")             \
    X(kRemoveAds, "Main", "UI/SettingsPanel/Header/RemoveAds")                            \
    X(kNavigationTab, "Main", "UI/SettingsPanel/Navigation")                              \
    X(kProfileBalance, "Main", "UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance") \
    X(kTransition, "Main", "UI/Transition")                                               \
    X(kEnterName, "Welcome", "UI/EnterName")                                              \
    X(kProfileName, "Welcome", "UI/Header/Profile/Name")

#include <string>
#include <string_view>

namespace lh::scene_paths {

#define LH_SCENE_PATH_CONSTANT(name, scene, path) inline constexpr const char* name = path;
LH_SCENE_PATHS(LH_SCENE_PATH_CONSTANT)
#undef LH_SCENE_PATH_CONSTANT

struct Entry {
    const char* name;
    const char* scene;  // "Main" or "Welcome"
    const char* path;
};
#define LH_SCENE_PATH_ENTRY(name, scene, path) Entry{#name, scene, path},
inline constexpr Entry kAll[] = {LH_SCENE_PATHS(LH_SCENE_PATH_ENTRY)};
#undef LH_SCENE_PATH_ENTRY

// What every city of the driving scene has, by the city's name (game/common/cities.hpp).
inline std::string CityZone(std::string_view city) { return "Areas/Cities/" + std::string(city); }
inline std::string DeliverArea(std::string_view city) {
    return "Areas/DeliverAreas/" + std::string(city);
}
inline std::string TrailerSpawn(std::string_view city) {
    return "Areas/SpawnPoints/" + std::string(city) + "/TrailerSpawn";
}
inline std::string TruckSpawn(std::string_view city) {
    return "Areas/SpawnPoints/" + std::string(city) + "/TruckSpawn";
}
inline std::string MapSection(std::string_view city) { return "Map/Cities/" + std::string(city); }
// The job board's marker on the city's map section.
inline std::string JobBoardMarker(std::string_view city) {
    return MapSection(city) + "/" + std::string(city) + "Repair/Jobs";
}
inline std::string MenuMapPin(std::string_view city) {
    return "Assets/MenuNavigation/Canvas/Pins/" + std::string(city);
}

}  // namespace lh::scene_paths

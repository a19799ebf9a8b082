#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace lh {

// Every value the game keeps between runs, each under its fixed store key with its default.
// No state of its own: every getter reads the store and every setter writes it at once.
// Per-truck values are kept under a key ending in the name of the truck being driven, read
// from CurrentTruck at each access: switch trucks only after saving the outgoing truck's values.
struct Prefs {
    // Profile, progress and flags.
    static std::string Player();
    static void SetPlayer(std::string_view value);
    static int32_t Level();
    static void SetLevel(int32_t value);
    static int32_t Xp();
    static void SetXp(int32_t value);
    // Experience needed to complete the current level.
    static int32_t XpToLevelUp();
    // The driving scene has not been entered yet.
    static bool FirstRun();
    static void SetFirstRun(bool value);
    // Advertising is on.
    static bool member();
    static void SetMember(bool value);

    // Money (euros) and statistics.
    static float Money();
    static void SetMoney(float value);
    static float MoneyEarnt();
    static void SetMoneyEarnt(float value);
    static float MoneySpent();
    static void SetMoneySpent(float value);
    static int32_t CompetedJobs();
    static void SetCompetedJobs(int32_t value);
    static int32_t DistanceDriven();
    static void SetDistanceDriven(int32_t value);

    // The truck being driven, and its own state.
    static std::string CurrentTruck();
    static void SetCurrentTruck(std::string_view value);
    static float TruckDamage();  // 1 intact, 0 wrecked
    static void SetTruckDamage(float value);
    static float Fuel();  // 0 empty, 1 full
    static void SetFuel(float value);
    static std::string TruckTopColor();
    static void SetTruckTopColor(std::string_view value);
    static std::string TruckBottomColor();
    static void SetTruckBottomColor(std::string_view value);
    static int32_t TruckMiddleItem();  // accessory number, 0 none
    static void SetTruckMiddleItem(int32_t value);
    static int32_t TruckBottomItem();
    static void SetTruckBottomItem(int32_t value);
    static int32_t TruckTopItem();
    static void SetTruckTopItem(int32_t value);
    // Cargo condition of the current job, shared by every trailer.
    static float TrailerDamage();
    static void SetTrailerDamage(float value);

    // Trailer, position and clock.
    static bool IsTrailerContacted();
    static void SetIsTrailerContacted(bool value);
    // The zero vector means that no position was saved.
    static Vector3 LastPosition();
    static void SetLastPosition(const Vector3& value);
    static Quaternion LastRotation();
    static void SetLastRotation(const Quaternion& value);
    // Identity means that none was saved.
    static Quaternion LastTrailerRotation();
    static void SetLastTrailerRotation(const Quaternion& value);
    // Game clock in ticks of 100 ns from 1 January of the year 1; 0 means never set.
    static int64_t Time();
    static void SetTime(int64_t value);
    static std::string CurrentCity();  // "" outside every city
    static void SetCurrentCity(std::string_view value);
    static std::string NavPercentage();  // route-progress record, "" without a route
    static void SetNavPercentage(std::string_view value);

    // Settings.
    static std::string Quality();  // "Low", "Medium" or "High"
    static void SetQuality(std::string_view value);
    static std::string Shadows();  // "On" or "Off"
    static void SetShadows(std::string_view value);
    static std::string Grass();  // "On" or "Off"
    static void SetGrass(std::string_view value);
    // Stored as "On" or "Off"; only an exact "On" reads true.
    static bool ColorGrading();
    static void SetColorGrading(bool value);
    static bool Bloom();
    static void SetBloom(bool value);
    static float Audio();
    static void SetAudio(float value);
    static float Sensitivity();
    static void SetSensitivity(float value);
    static float Resolution();  // render-resolution divisor
    static void SetResolution(float value);
    static int32_t Controller();  // 0 buttons, 1 tilt, 2 steering wheel
    static void SetController(int32_t value);
    static std::string Gear();  // "Auto", anything else is manual
    static void SetGear(std::string_view value);
    static int32_t Camera();
    static void SetCamera(int32_t value);

    // The job in progress. Taking a job writes all seven; only JobID goes back to 0 when the
    // job ends, so the others keep describing the last job.
    struct Job {
        static std::string Name();  // trailer kind
        static void SetName(std::string_view value);
        static int32_t JobID();  // 0: no job in progress
        static void SetJobID(int32_t value);
        static std::string From();
        static void SetFrom(std::string_view value);
        static std::string To();
        static void SetTo(std::string_view value);
        static float Reward();
        static void SetReward(float value);
        static int32_t Km();
        static void SetKm(int32_t value);
        static int64_t Time();  // game clock when the job was taken
        static void SetTime(int64_t value);
    };

    // Ownership of trucks, trailers (by name) and accessories. Nothing is ever un-bought.
    static void SetTruckBought(std::string_view Name);
    static bool GetTruckBought(std::string_view Name);
    static void SetBoughtMiddleItem(std::string_view truck, int32_t item);
    static bool GetBoughtMiddleItem(std::string_view truck, int32_t item);
    static void SetBoughtBottomItem(std::string_view truck, int32_t item);
    static bool GetBoughtBottomItem(std::string_view truck, int32_t item);
    static void SetBoughtTopItem(std::string_view truck, int32_t item);
    static bool GetBoughtTopItem(std::string_view truck, int32_t item);
};

}  // namespace lh

/*
 * Keeps the game's saved values in the key-value store and hands back a default for a value that
 * is missing, unreadable or outside its limits. Getters read the store on each call and setters
 * write straight to it, so the state held here is just a key buffer and a record of warnings
 * already logged. Floats, clock times, vectors and rotations are checked when read, while strings
 * and integers pass through unchecked. Per-truck values build their key from the saved current
 * truck, so that must be set before they are used; ownership flags take the truck's name from the
 * caller.
 */
#include "game/save/prefs.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "game/common/fleet.hpp"
#include "game/save/ravo_tools.hpp"
#include "game/save/store_keys.hpp"

namespace lh {
namespace {

// Profile, progress and flags.
constexpr std::string_view kPlayer = "rp1lsadl";
// A value is found again by this exact text: change one and what players have saved under it reads
// as the default. Two values sharing a text would overwrite each other.
constexpr std::string_view kLevel = "sdfk3456kdkf34";
constexpr std::string_view kXp = "ppsapd324x";
constexpr std::string_view kFirstRun = "fsfsaiir32sxsdi";
constexpr std::string_view kMember = "asd3dd4rkk3k34kkdlxczxc";
// Money and statistics.
constexpr std::string_view kMoney = "s5sad342kksd";
constexpr std::string_view kMoneyEarnt = "akms34smmsd";
constexpr std::string_view kMoneySpent = "srfask34k2x";
constexpr std::string_view kCompetedJobs = "ooooocjonasd2";
constexpr std::string_view kDistanceDriven = "oooammasur343x";
// The truck being driven; the per-truck keys are prefixes of the truck's name.
constexpr std::string_view kCurrentTruck = "csad2334lkkdnfnns2";
// TruckKey puts the truck's name directly after the prefix, with no separator, so each truck keeps
// its own condition, fuel and accessories.
constexpr std::string_view kTruckDamagePrefix = "sdm33433mrikelm";
constexpr std::string_view kFuelPrefix = "f33o495959ldsall3";
constexpr std::string_view kTruckMiddleItemPrefix = "sdm3sx33clrmrikelbm";
constexpr std::string_view kTruckBottomItemPrefix = "bot3sx33clrmrikelbm";
constexpr std::string_view kTruckTopItemPrefix = "tot3sx33clrmrikelbm";
// A complete key, not a prefix, so the value stays the same when the current truck changes.
constexpr std::string_view kTrailerDamage = "tramrkeklm3598";
// Trailer, position and clock.
constexpr std::string_view kIsTrailerContacted = "acabaacoo";
constexpr std::string_view kLastPosition = "ens324oner23";
constexpr std::string_view kLastRotation = "en3ss324123";
constexpr std::string_view kLastTrailerRotation = "e123n3ss324123";
constexpr std::string_view kTime = "zelidegtasd3";
constexpr std::string_view kCurrentCity = "knyasad3kkkg";
constexpr std::string_view kNavPercentage = "ncperd3asdk2";
// Settings.
constexpr std::string_view kQuality = "kl33440ddo";
constexpr std::string_view kShadows = "ssgold334xv";
constexpr std::string_view kGrass = "ssgold334grxv";
constexpr std::string_view kColorGrading = "seklsln34x44";
constexpr std::string_view kBloom = "seklsln34x4blm4";
constexpr std::string_view kAudio = "sssveerrr3xahyj";
constexpr std::string_view kSensitivity = "hasss3ssmm3112";
constexpr std::string_view kResolution = "xjjsj44jcozbun";
constexpr std::string_view kController = "dirbutgtysx";
constexpr std::string_view kGear = "dirbutgtysgrx";
constexpr std::string_view kCamera = "nerdenbbaj3jajj3";
// The job in progress.
constexpr std::string_view kJobName = "tnasdas";
constexpr std::string_view kJobID = "cwerjoasd";
constexpr std::string_view kJobFrom = "jfoeasmd";
constexpr std::string_view kJobTo = "joasdkalsd";
constexpr std::string_view kJobReward = "rqwddnje";
constexpr std::string_view kJobKm = "kaaaackkkkam";
constexpr std::string_view kJobTime = "voovtmjb";

// Used when no current truck is saved, so the per-truck keys of a fresh store still end in a
// truck's name.
constexpr std::string_view kDefaultTruck = fleet::kStarterTruck;
constexpr std::string_view kDefaultTruckColor = "Red";
// These spellings are stored and compared exactly: for ReadOnOff, "on" in lower case is off.
constexpr std::string_view kOn = "On";
constexpr std::string_view kOff = "Off";

Store& store() { return Store::Instance(); }

// Composed keys are built in one buffer kept between calls, so that a per-truck read
// allocates nothing once the buffer has grown. The view is valid until the next call.
std::string& KeyBuffer() {
    // Each thread has its own buffer, so threads building keys at the same time do not overwrite
    // each other's text.
    thread_local std::string buffer;
    return buffer;
}

// The truck's name is looked up on each call, so after SetCurrentTruck the same getter reaches
// another truck's value.
std::string_view TruckKey(std::string_view prefix) {
    // CurrentTruck uses a constant key and leaves the buffer alone, and the name is held as a
    // separate string while the key is built.
    const std::string truck = Prefs::CurrentTruck();
    std::string& key = KeyBuffer();
    key.assign(prefix).append(truck);
    return key;
}

// prefix + truck + middle + item + suffix, the item in decimal.
std::string_view OwnershipKey(std::string_view prefix, std::string_view truck,
                              std::string_view middle, int32_t item, std::string_view suffix) {
    // An int32_t needs at most 11 characters ("-2147483648"), so to_chars cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, item).ptr;
    std::string& key = KeyBuffer();
    // For item 3 of a truck T, the middle-item parts give "ac3xap34" + "T" + "a" + "3" + "asd334".
    // No argument may be a view into the buffer, because assign overwrites it before the others
    // are appended.
    key.assign(prefix).append(truck).append(middle).append(digits, end).append(suffix);
    return key;
}

// For text that does not parse; a number that parses but breaks its limits goes to
// ReportOutOfRange.
void ReportUnreadable(std::string_view key, std::string_view text) {
    std::string line("Prefs: the saved value under \"");
    line.append(key).append("\" is unreadable (\"").append(text).append("\"); using the default");
    Log::Error(line);
}

// Stored numbers are range-checked where they are read: a value no play could produce (an
// edited or damaged store) would otherwise be used, and saved back, as it is. One line per key
// and value, not one per frame.
void ReportOutOfRange(std::string_view key, std::string_view text, std::string_view fallback) {
    // Lives as long as the process. A bad fuel value read every frame is logged once, while a
    // different bad value under the same key is logged again.
    static std::set<std::string, std::less<>> reported;
    std::string line("Prefs: the saved value under \"");
    line.append(key).append("\" is out of range (").append(text).append("); using the default ");
    line.append(fallback);
    if (reported.insert(std::string(key).append("=").append(text)).second) Log::Error(line);
}

// The shortest text that reads back as the same float: 1.5 gives "1.5". It takes at most 15
// characters, so the buffer is ample.
std::string FloatText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Limits of the saved floats: what the game can produce, with room to spare.
struct FloatRange {
    // Both ends are themselves accepted values.
    float low, high;
};
constexpr FloatRange kFraction{0, 1};            // fuel, truck condition, volume
constexpr FloatRange kCargoCondition{-1e6f, 1};  // collisions may take it below 0
constexpr FloatRange kEuros{-1e12f, 1e12f};      // money: negative after penalties
constexpr FloatRange kResolutionDivisor{1, 2};   // 1, 1.5 or 2
constexpr FloatRange kSteeringRange{-1, 1};      // the slider runs from -0.5 to 0.5
// Applied to each coordinate on its own, not to the distance; exactly 1e6 still passes.
constexpr float kWorldExtent = 1e6f;             // metres from the origin
// A saved rotation is a unit quaternion; one far from it (or all zeros) is no rotation.
constexpr float kMaxRotationComponent = 1.01f;
// Saved unit quaternions have a norm close to 1, so rounding in the stored text cannot bring them
// down to this.
constexpr float kMinRotationNorm = 0.5f;
// The clock's ticks run from 1 January of the year 1 to the end of the year 9999.
constexpr int64_t kMaxTicks = INT64_C(3155378975999999999);

// The store is not corrected here: a rejected value stays until a setter replaces it. The defaults
// passed in below lie inside their own ranges, so a missing key returns one without a warning.
float ReadFloatIn(std::string_view key, float fallback, FloatRange range) {
    const float value = store().GetFloat(key, fallback);
    // NaN fails both comparisons and so ends up at the fallback; testing for "below low or above
    // high" would let it through. With kFraction, 0 and 1 pass and 1.2 does not.
    if (value >= range.low && value <= range.high) return value;
    ReportOutOfRange(key, FloatText(value), FloatText(fallback));
    return fallback;
}

// Any non-zero integer reads as true, although WriteBool stores just 0 or 1.
bool ReadBool(std::string_view key, bool fallback) {
    return store().GetInt(key, fallback ? 1 : 0) != 0;
}
void WriteBool(std::string_view key, bool value) { store().SetInt(key, value ? 1 : 0); }

// A key that was never written reads as off.
bool ReadOnOff(std::string_view key) { return store().GetString(key, kOff) == kOn; }
void WriteOnOff(std::string_view key, bool value) { store().SetString(key, value ? kOn : kOff); }

// A long is kept as its decimal text: a float would lose the clock's ticks, which exceed 2^53,
// and an int holds only 32 bits.
int64_t ReadLong(std::string_view key, int64_t fallback) {
    // A missing key is normal on a fresh store and returns quietly. An empty text under an
    // existing key fails to parse below and is reported.
    if (!store().HasKey(key)) return fallback;
    const std::string text = store().GetString(key);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" parses as 12 but stops at the x, so ptr is short of the end,
    // while a number too big for 64 bits sets ec.
    if (ec != std::errc{} || ptr != end) {
        ReportUnreadable(key, text);
        return fallback;
    }
    // Such numbers parse but name no moment the clock can show. Zero passes.
    if (value < 0 || value > kMaxTicks) {
        ReportOutOfRange(key, text, std::to_string(fallback));
        return fallback;
    }
    return value;
}

// An int64_t takes at most 20 characters, so 24 are enough. The view carries its length because
// to_chars writes no terminator. Limits are applied by ReadLong, not here.
void WriteLong(std::string_view key, int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    store().SetString(key, std::string_view(text, static_cast<size_t>(end - text)));
}

// Vectors and rotations are kept as their components' shortest round-trip texts, separated
// by single spaces. The text knows no culture, so it reads back the same on any device.
template <size_t N>
std::optional<std::array<float, N>> ReadFloats(std::string_view key) {
    // The caller gets nullopt for a missing key and for a damaged text alike, but just the damaged
    // text is logged.
    if (!store().HasKey(key)) return std::nullopt;
    const std::string text = store().GetString(key);
    std::array<float, N> values{};
    const char* at = text.data();
    const char* const end = at + text.size();
    bool ok = true;
    // With N = 3, "1.5 0 -2" reads 1.5, steps over a space, reads 0, steps over a space, reads -2
    // and stops exactly at the end. from_chars does not skip spaces, so a doubled space fails.
    for (size_t i = 0; i < N && ok; ++i) {
        // The end is tested before the character is read, so a text with too few numbers, such as
        // "1.5 0" for three, fails here without reading past its end.
        if (i > 0) ok = at != end && *at++ == ' ';
        if (!ok) break;
        const auto result = std::from_chars(at, end, values[i]);
        // from_chars accepts "inf" and "nan" as floats, so a successful parse does not yet mean a
        // usable number.
        ok = result.ec == std::errc{} && std::isfinite(values[i]);
        at = result.ptr;
    }
    // Leftover text counts as damage too: four numbers under a vector's key are refused, not cut
    // down to three.
    if (!ok || at != end) {
        ReportUnreadable(key, text);
        return std::nullopt;
    }
    return values;
}

// Writes the format that ReadFloats parses. The components go out as one string, so a saved vector
// cannot mix old and new ones.
template <size_t N>
void WriteFloats(std::string_view key, const std::array<float, N>& values) {
    // A transform gone to NaN or infinity would come back as an unusable truck on the next
    // start: keep the last good value instead.
    for (float v : values) {
        if (!std::isfinite(v)) {
            std::string line("Prefs: refusing to save a non-finite value under \"");
            line.append(key).append("\"; the last saved value stays");
            Log::Error(line);
            return;
        }
    }
    // A component needs at most 15 characters and each one after the first adds a space: three
    // take up to 3 * 15 + 2 = 47 of the 48 bytes, four up to 63 of 64.
    char text[N * 16];
    char* at = text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) *at++ = ' ';
        at = std::to_chars(at, text + sizeof text, values[i]).ptr;
    }
    store().SetString(key, std::string_view(text, static_cast<size_t>(at - text)));
}

// The fallback as stored text, for the out-of-range line.
template <size_t N>
std::string FloatsText(const std::array<float, N>& values) {
    std::string text;
    // Same layout as the stored text, so the value and the fallback can be compared by eye in the
    // log.
    for (size_t i = 0; i < N; ++i) text.append(i ? " " : "").append(FloatText(values[i]));
    return text;
}

// One coordinate beyond the limit rejects the whole vector: for "10 0 2000000" the result is the
// fallback, not a mixture of saved and default coordinates.
Vector3 ReadVector(std::string_view key, const Vector3& fallback) {
    const auto v = ReadFloats<3>(key);
    if (!v) return fallback;
    for (float c : *v) {
        if (std::fabs(c) > kWorldExtent) {
            ReportOutOfRange(key, FloatsText(*v),
                             FloatsText(std::array<float, 3>{fallback.x, fallback.y, fallback.z}));
            return fallback;
        }
    }
    return Vector3((*v)[0], (*v)[1], (*v)[2]);
}
void WriteVector(std::string_view key, const Vector3& v) { WriteFloats<3>(key, {v.x, v.y, v.z}); }

// Stored in the order x, y, z, w.
Quaternion ReadRotation(std::string_view key, const Quaternion& fallback) {
    const auto v = ReadFloats<4>(key);
    if (!v) return fallback;
    // Components around 1e30 overflow when squared and make the norm infinite, which passes the
    // lower bound below; the per-component limits are what reject them.
    const float norm =
        std::sqrt((*v)[0] * (*v)[0] + (*v)[1] * (*v)[1] + (*v)[2] * (*v)[2] + (*v)[3] * (*v)[3]);
    // (0, 0.6, 0, 0.8) has a norm of 1 and passes. (0, 0, 0.1, 0.2) has a norm of about 0.22 and
    // is refused, although each component is within its limit.
    const bool unitLike = norm >= kMinRotationNorm && std::fabs((*v)[0]) <= kMaxRotationComponent &&
                          std::fabs((*v)[1]) <= kMaxRotationComponent &&
                          std::fabs((*v)[2]) <= kMaxRotationComponent &&
                          std::fabs((*v)[3]) <= kMaxRotationComponent;
    if (!unitLike) {
        ReportOutOfRange(
            key, FloatsText(*v),
            FloatsText(std::array<float, 4>{fallback.x, fallback.y, fallback.z, fallback.w}));
        return fallback;
    }
    // The constructor takes w first while the text holds it last. Passing the values in stored
    // order would compile and give a different rotation.
    return Quaternion((*v)[3], (*v)[0], (*v)[1], (*v)[2]);
}
// The order must match ReadRotation; changing it would also misread rotations that are already
// saved.
void WriteRotation(std::string_view key, const Quaternion& q) {
    WriteFloats<4>(key, {q.x, q.y, q.z, q.w});
}

}  // namespace

// Profile, progress and flags.
std::string Prefs::Player() { return store().GetString(kPlayer, "Guest"); }
void Prefs::SetPlayer(std::string_view value) { store().SetString(kPlayer, value); }
// Integers have no range check here, so a damaged level comes back as it stands; the clamp in
// RavoTools::XpToLevelUp copes with that.
int32_t Prefs::Level() { return store().GetInt(kLevel, 1); }
void Prefs::SetLevel(int32_t value) { store().SetInt(kLevel, value); }
int32_t Prefs::Xp() { return store().GetInt(kXp, 0); }
void Prefs::SetXp(int32_t value) { store().SetInt(kXp, value); }
// Worked out from the saved level on each call, not stored: 200 * level + 800, so 1000 at level 1
// and 2800 at level 10.
int32_t Prefs::XpToLevelUp() { return RavoTools::XpToLevelUp(Level()); }
// A fresh store has no flag and so counts as a first run until false is saved.
bool Prefs::FirstRun() { return ReadBool(kFirstRun, true); }
void Prefs::SetFirstRun(bool value) { WriteBool(kFirstRun, value); }
bool Prefs::member() { return ReadBool(kMember, true); }
void Prefs::SetMember(bool value) { WriteBool(kMember, value); }

// Money and statistics.
float Prefs::Money() { return ReadFloatIn(kMoney, 10000.0f, kEuros); }
// Saved without a check. The limits act at the next read, where a balance outside kEuros, or NaN,
// comes back as the starting 10000.
void Prefs::SetMoney(float value) { store().SetFloat(kMoney, value); }
float Prefs::MoneyEarnt() { return ReadFloatIn(kMoneyEarnt, 0.0f, kEuros); }
void Prefs::SetMoneyEarnt(float value) { store().SetFloat(kMoneyEarnt, value); }
float Prefs::MoneySpent() { return ReadFloatIn(kMoneySpent, 0.0f, kEuros); }
void Prefs::SetMoneySpent(float value) { store().SetFloat(kMoneySpent, value); }
int32_t Prefs::CompetedJobs() { return store().GetInt(kCompetedJobs, 0); }
void Prefs::SetCompetedJobs(int32_t value) { store().SetInt(kCompetedJobs, value); }
int32_t Prefs::DistanceDriven() { return store().GetInt(kDistanceDriven, 0); }
void Prefs::SetDistanceDriven(int32_t value) { store().SetInt(kDistanceDriven, value); }

// The truck being driven, and its own state.
std::string Prefs::CurrentTruck() { return store().GetString(kCurrentTruck, kDefaultTruck); }
// Redirects the per-truck getters and setters at once and copies nothing from the old truck to the
// new one.
void Prefs::SetCurrentTruck(std::string_view value) { store().SetString(kCurrentTruck, value); }
// A truck with nothing saved reads as 1, so it starts intact and, through Fuel, with a full tank.
float Prefs::TruckDamage() { return ReadFloatIn(TruckKey(kTruckDamagePrefix), 1.0f, kFraction); }
void Prefs::SetTruckDamage(float value) { store().SetFloat(TruckKey(kTruckDamagePrefix), value); }
float Prefs::Fuel() { return ReadFloatIn(TruckKey(kFuelPrefix), 1.0f, kFraction); }
void Prefs::SetFuel(float value) { store().SetFloat(TruckKey(kFuelPrefix), value); }
std::string Prefs::TruckTopColor() {
    // The two colour prefixes come from store_keys.hpp, not from the private list above, so a
    // change there moves these saved values.
    return store().GetString(TruckKey(store_keys::kTruckTopColorPrefix), kDefaultTruckColor);
}
void Prefs::SetTruckTopColor(std::string_view value) {
    store().SetString(TruckKey(store_keys::kTruckTopColorPrefix), value);
}
std::string Prefs::TruckBottomColor() {
    return store().GetString(TruckKey(store_keys::kTruckBottomColorPrefix), kDefaultTruckColor);
}
void Prefs::SetTruckBottomColor(std::string_view value) {
    store().SetString(TruckKey(store_keys::kTruckBottomColorPrefix), value);
}
int32_t Prefs::TruckMiddleItem() { return store().GetInt(TruckKey(kTruckMiddleItemPrefix), 0); }
void Prefs::SetTruckMiddleItem(int32_t value) {
    store().SetInt(TruckKey(kTruckMiddleItemPrefix), value);
}
int32_t Prefs::TruckBottomItem() { return store().GetInt(TruckKey(kTruckBottomItemPrefix), 0); }
void Prefs::SetTruckBottomItem(int32_t value) {
    store().SetInt(TruckKey(kTruckBottomItemPrefix), value);
}
int32_t Prefs::TruckTopItem() { return store().GetInt(TruckKey(kTruckTopItemPrefix), 0); }
void Prefs::SetTruckTopItem(int32_t value) { store().SetInt(TruckKey(kTruckTopItemPrefix), value); }
// The wider range matters: a condition of -0.2 is returned as it is, whereas kFraction would turn
// it into 1, an undamaged cargo.
float Prefs::TrailerDamage() { return ReadFloatIn(kTrailerDamage, 1.0f, kCargoCondition); }
void Prefs::SetTrailerDamage(float value) { store().SetFloat(kTrailerDamage, value); }

// Trailer, position and clock.
bool Prefs::IsTrailerContacted() { return ReadBool(kIsTrailerContacted, false); }
void Prefs::SetIsTrailerContacted(bool value) { WriteBool(kIsTrailerContacted, value); }
// A damaged position also falls back to zero, so callers see it as no saved position.
Vector3 Prefs::LastPosition() { return ReadVector(kLastPosition, Vector3(0, 0, 0)); }
void Prefs::SetLastPosition(const Vector3& value) { WriteVector(kLastPosition, value); }
Quaternion Prefs::LastRotation() { return ReadRotation(kLastRotation, Identity()); }
void Prefs::SetLastRotation(const Quaternion& value) { WriteRotation(kLastRotation, value); }
// The identity fallback covers a damaged rotation as well as a missing one.
Quaternion Prefs::LastTrailerRotation() { return ReadRotation(kLastTrailerRotation, Identity()); }
void Prefs::SetLastTrailerRotation(const Quaternion& value) {
    WriteRotation(kLastTrailerRotation, value);
}
int64_t Prefs::Time() { return ReadLong(kTime, 0); }
void Prefs::SetTime(int64_t value) { WriteLong(kTime, value); }
std::string Prefs::CurrentCity() { return store().GetString(kCurrentCity, ""); }
void Prefs::SetCurrentCity(std::string_view value) { store().SetString(kCurrentCity, value); }
std::string Prefs::NavPercentage() { return store().GetString(kNavPercentage, ""); }
void Prefs::SetNavPercentage(std::string_view value) { store().SetString(kNavPercentage, value); }

// Settings.
std::string Prefs::Quality() { return store().GetString(kQuality, "High"); }
void Prefs::SetQuality(std::string_view value) { store().SetString(kQuality, value); }
// Shadows and Grass return the stored text and default to on; ColorGrading and Bloom convert it to
// a bool and default to off.
std::string Prefs::Shadows() { return store().GetString(kShadows, kOn); }
void Prefs::SetShadows(std::string_view value) { store().SetString(kShadows, value); }
std::string Prefs::Grass() { return store().GetString(kGrass, kOn); }
void Prefs::SetGrass(std::string_view value) { store().SetString(kGrass, value); }
bool Prefs::ColorGrading() { return ReadOnOff(kColorGrading); }
void Prefs::SetColorGrading(bool value) { WriteOnOff(kColorGrading, value); }
bool Prefs::Bloom() { return ReadOnOff(kBloom); }
void Prefs::SetBloom(bool value) { WriteOnOff(kBloom, value); }
float Prefs::Audio() { return ReadFloatIn(kAudio, 1.0f, kFraction); }
void Prefs::SetAudio(float value) { store().SetFloat(kAudio, value); }
// The default 0 is the middle of the range. Values between the slider's ends and the limits of -1
// and 1 are still accepted.
float Prefs::Sensitivity() { return ReadFloatIn(kSensitivity, 0.0f, kSteeringRange); }
void Prefs::SetSensitivity(float value) { store().SetFloat(kSensitivity, value); }
float Prefs::Resolution() { return ReadFloatIn(kResolution, 1.5f, kResolutionDivisor); }
void Prefs::SetResolution(float value) { store().SetFloat(kResolution, value); }
int32_t Prefs::Controller() { return store().GetInt(kController, 2); }
void Prefs::SetController(int32_t value) { store().SetInt(kController, value); }
std::string Prefs::Gear() { return store().GetString(kGear, "Auto"); }
void Prefs::SetGear(std::string_view value) { store().SetString(kGear, value); }
int32_t Prefs::Camera() { return store().GetInt(kCamera, 1); }
void Prefs::SetCamera(int32_t value) { store().SetInt(kCamera, value); }

// The job in progress.
std::string Prefs::Job::Name() { return store().GetString(kJobName, ""); }
void Prefs::Job::SetName(std::string_view value) { store().SetString(kJobName, value); }
// A missing key gives 0, so a fresh store has no job in progress.
int32_t Prefs::Job::JobID() { return store().GetInt(kJobID, 0); }
void Prefs::Job::SetJobID(int32_t value) { store().SetInt(kJobID, value); }
std::string Prefs::Job::From() { return store().GetString(kJobFrom, ""); }
void Prefs::Job::SetFrom(std::string_view value) { store().SetString(kJobFrom, value); }
std::string Prefs::Job::To() { return store().GetString(kJobTo, ""); }
void Prefs::Job::SetTo(std::string_view value) { store().SetString(kJobTo, value); }
float Prefs::Job::Reward() { return ReadFloatIn(kJobReward, 1.0f, kEuros); }
void Prefs::Job::SetReward(float value) { store().SetFloat(kJobReward, value); }
int32_t Prefs::Job::Km() { return store().GetInt(kJobKm, 0); }
void Prefs::Job::SetKm(int32_t value) { store().SetInt(kJobKm, value); }
// Same tick unit and limits as Prefs::Time, so the time since the job was taken is the difference
// of the two.
int64_t Prefs::Job::Time() { return ReadLong(kJobTime, 0); }
void Prefs::Job::SetTime(int64_t value) { WriteLong(kJobTime, value); }

// Ownership.
void Prefs::SetTruckBought(std::string_view Name) {
    // GetTruckBought must build exactly this key, or trucks already bought would read as not
    // owned; change the two together.
    std::string& key = KeyBuffer();
    key.assign("ac3xap34").append(Name).append("aasd334");
    WriteBool(key, true);
}
bool Prefs::GetTruckBought(std::string_view Name) {
    std::string& key = KeyBuffer();
    key.assign("ac3xap34").append(Name).append("aasd334");
    return ReadBool(key, false);
}
// The truck is named by the caller, so an accessory can be recorded or looked up for a truck other
// than the current one. This marks ownership; SetTruckMiddleItem records which item is fitted.
void Prefs::SetBoughtMiddleItem(std::string_view truck, int32_t item) {
    WriteBool(OwnershipKey("ac3xap34", truck, "a", item, "asd334"), true);
}
bool Prefs::GetBoughtMiddleItem(std::string_view truck, int32_t item) {
    return ReadBool(OwnershipKey("ac3xap34", truck, "a", item, "asd334"), false);
}
// Different surrounding texts keep bottom item 2 apart from middle item 2 of the same truck.
void Prefs::SetBoughtBottomItem(std::string_view truck, int32_t item) {
    WriteBool(OwnershipKey("acbx3xap34", truck, "s", item, "acbx3xap34"), true);
}
bool Prefs::GetBoughtBottomItem(std::string_view truck, int32_t item) {
    return ReadBool(OwnershipKey("acbx3xap34", truck, "s", item, "acbx3xap34"), false);
}
// The "a" before the number is shared with the middle items, so the prefix and suffix are what
// separate the two kinds.
void Prefs::SetBoughtTopItem(std::string_view truck, int32_t item) {
    WriteBool(OwnershipKey("a23sc3xap34", truck, "a", item, "a23sc3xap34"), true);
}
bool Prefs::GetBoughtTopItem(std::string_view truck, int32_t item) {
    return ReadBool(OwnershipKey("a23sc3xap34", truck, "a", item, "a23sc3xap34"), false);
}

}  // namespace lh

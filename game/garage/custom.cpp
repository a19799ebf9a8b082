/*
 * Holds the hand-fitted transforms of the truck accessories and converts cities between
 * enumerator, name and stored number. The three placement tables are constant arrays, exposed as
 * spans and searched by FindPlacement with truck and item number. City names and enumerators both
 * grow from the LH_CITIES list, so a city's number is also its index in kCityNames. The
 * conversions rely on that and check the range before indexing or casting.
 */
#include "game/garage/custom.hpp"

#include "engine/assets/registry.hpp"

namespace lh {
namespace {

// Each name is the enumerator's own spelling turned into text. Since cities are stored as numbers,
// inserting one in the middle of LH_CITIES would shift the meaning of every later stored value; a
// city added at the end leaves the old ones valid.
constexpr std::array<std::string_view, Custom::kCityCount> kCityNames{
#define LH_CITY_NAME(name) #name,
    LH_CITIES(LH_CITY_NAME)
#undef LH_CITY_NAME
};

// Tuned by hand in the editor, model by model; the digits are the authored ones.
constexpr Custom::UpgradePos kTopItems[] = {
    {"Volvo", 1, {-0.013f, 2.593f, 2.47f}, {0, 0, 0}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {-0.013f, 2.66f, 2.53f}, {0, 0, 180}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Renault", 1, {-0.004f, -0.797f, 0.779f}, {90, 0, 0}, {0.4251617f, 0.4525122f, 0.4525122f}},
    {"Renault", 2, {-0.004f, -0.844f, 0.821f}, {90, 180, 0}, {0.4251617f, 0.4525122f, 0.4525122f}},
    {"Daf", 1, {-0.004f, -0.606f, 1.277f}, {90, 0, 0}, {0.3940265f, 0.4107178f, 0.4107178f}},
    {"Daf", 2, {-0.004f, -0.661f, 1.304f}, {90, 180, 0}, {0.3940265f, 0.4107178f, 0.4107178f}},
    {"Iveco", 1, {-0.004f, -0.661f, 0.671f}, {90, 0, 0}, {0.4100417f, 0.4274114f, 0.4274114f}},
    {"Iveco", 2, {-0.004f, -0.635f, 0.788f}, {90, 0, 180}, {0.4271807f, 0.4452764f, 0.4452764f}},
    {"Ford", 1, {-0.004f, -0.608f, 0.924f}, {90, 0, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Ford", 2, {-0.004f, -0.593f, 0.969f}, {90, 0, 180}, {0.3887345f, 0.4052016f, 0.4052016f}},
    {"Mercedes", 1, {0, 1.149f, 0.514f}, {0, 0, 0}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Mercedes", 2, {0, 1.247f, 0.563f}, {0, 0, 180}, {0.3780486f, 0.4344117f, 0.4344117f}},
    {"Scania", 1, {0, 0.956f, 0.715f}, {0, 0, 0}, {0.4036791f, 0.4525122f, 0.4525122f}},
    {"Scania", 2, {0, 0.992f, 0.732f}, {0, 0, 180}, {0.4200032f, 0.4785291f, 0.4785291f}},
};

// Only Volvo and Renault have a third row here, so a search for Daf item 3 finds nothing. The two
// Mercedes rows are equal, yet both are needed because the search goes by item number.
constexpr Custom::UpgradePos kMiddleItems[] = {
    {"Volvo", 1, {0, 0.356f, 3.128f}, {-85.755f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {0, 0.531f, 3.11f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Volvo", 3, {0.64168f, 0.461f, 1.3107f}, {0, -180, 0}, {0.3587642f, 0.4172243f, 0.4172243f}},
    {"Renault", 1, {0, 0.681f, 2.94f}, {-85.85101f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Renault", 2, {0, 0.877f, 2.94f}, {-87.553f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Renault", 3, {0.64168f, 0.343f, 1.3107f}, {0, -180, 0}, {0.3587642f, 0.4172243f, 0.4172243f}},
    {"Daf", 1, {0, 0.68f, 3.128f}, {-85.755f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Daf", 2, {0, 0.697f, 3.11f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Iveco", 1, {0, 0.68f, 3.385f}, {-86.86f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Iveco", 2, {0, 0.697f, 3.358f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Ford", 1, {0, 0.548f, 3.365f}, {-86.86f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Ford", 2, {0, 0.593f, 3.353f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Mercedes", 1, {0, 0.735f, 3.089f}, {-93.384f, 180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Mercedes", 2, {0, 0.735f, 3.089f}, {-93.384f, 180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Scania", 1, {0, 0.735f, 3.148f}, {-88.207f, -180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Scania", 2, {0, 0.735f, 3.127f}, {-90.68f, -180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
};

// Every truck here has three rows. Item 1 is pitched by roughly -90 degrees while items 2 and 3
// lie almost level, so one item's rotation cannot stand in for another's.
constexpr Custom::UpgradePos kBottomItems[] = {
    {"Volvo",
     1,
     {-0.012f, -0.322f, 2.727f},
     {-85.755f, 0, 180},
     {0.4197269f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {-0.013f, -0.343f, 2.475f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Volvo", 3, {-0.013f, -0.343f, 2.512f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Renault",
     1,
     {-0.04f, -0.283f, 2.636f},
     {-85.755f, 0, 180},
     {0.46147f, 0.241523f, 0.4525122f}},
    {"Renault", 2, {-0.025f, -0.257f, 2.526f}, {0, 0, 180}, {0.4602681f, 0.4396159f, 0.4637209f}},
    {"Renault", 3, {-0.025f, -0.211f, 2.563f}, {0, 0, 180}, {0.4602681f, 0.4396159f, 0.4637209f}},
    {"Daf",
     1,
     {-0.003f, -0.219f, 2.729f},
     {-88.832f, 0, 180},
     {0.4366862f, 0.3703886f, 0.4525122f}},
    {"Daf", 2, {-0.013f, -0.224f, 2.475f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Daf", 3, {-0.013f, -0.245f, 2.512f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Iveco",
     1,
     {-0.003f, -0.276f, 2.949f},
     {-88.832f, 0, 180},
     {0.4500372f, 0.3703886f, 0.4525122f}},
    {"Iveco", 2, {-0.013f, -0.272f, 2.711f}, {0, 0, 180}, {0.4664843f, 0.414732f, 0.7637316f}},
    {"Iveco", 3, {-0.013f, -0.251f, 2.773f}, {0, 0, 180}, {0.462579f, 0.414732f, 0.7637316f}},
    {"Ford",
     1,
     {-0.003f, -0.317f, 2.883f},
     {-88.832f, 0, 180},
     {0.4682405f, 0.4356198f, 0.4800702f}},
    {"Ford", 2, {-0.013f, -0.325f, 2.695f}, {0, 0, 180}, {0.4793704f, 0.4230267f, 0.7790062f}},
    {"Ford", 3, {-0.013f, -0.294f, 2.81f}, {0, 0, 180}, {0.4690492f, 0.4579231f, 0.6577144f}},
    {"Mercedes", 1, {0, -0.188f, 2.679f}, {-88.832f, 0, 180}, {0.423035f, 0.3481652f, 0.4253614f}},
    {"Mercedes", 2, {0, -0.218f, 2.564f}, {0, 0, 180}, {0.423035f, 0.3481652f, 0.5323175f}},
    {"Mercedes", 3, {0, -0.219f, 2.546f}, {3.048f, 0, 180}, {0.423035f, 0.3481652f, 0.6155945f}},
    {"Scania", 1, {0, -0.241f, 2.834f}, {-90.715f, 0, 180}, {0.4314957f, 0.3551285f, 0.4338686f}},
    {"Scania", 2, {0, -0.276f, 2.686f}, {-1.599f, 0, 180}, {0.4409923f, 0.3481652f, 0.5686393f}},
    {"Scania", 3, {0, -0.254f, 2.676f}, {0, 0, 180}, {0.4360654f, 0.3481652f, 0.6155945f}},
};

}  // namespace

// With constinit the spans are set up at compile time, so code running during static
// initialisation can already read them. They point into the arrays above, which last for the whole
// run.
constinit const std::span<const Custom::UpgradePos> Custom::TopItemsPos{kTopItems};
constinit const std::span<const Custom::UpgradePos> Custom::MiddleItemsPos{kMiddleItems};
constinit const std::span<const Custom::UpgradePos> Custom::BottomItemsPos{kBottomItems};
// Scans from the top and compares the truck name exactly, case included. "Scania" with item 3
// finds a row in the bottom table but gives null in the top one, which ends at item 2. The
// returned pointer leads into the table itself, so it stays valid and must not be freed.
const Custom::UpgradePos* Custom::FindPlacement(std::span<const UpgradePos> table,
                                                std::string_view truck, int32_t item) {
    for (const auto& placement : table) {
        if (placement.truck == truck && placement.item == item) return &placement;
    }
    return nullptr;
}

// Pairs each name with the enumerator of the same index, in list order, starting with Berlin at 0.
EnumNames<Custom::Cities> Custom::CityEnumNames() {
    EnumNames<Cities> names{};
    for (int32_t value = 0; value < static_cast<int32_t>(kCityNames.size()); ++value) {
        names.names.emplace_back(std::string(kCityNames[static_cast<size_t>(value)]),
                                 static_cast<Cities>(value));
    }
    return names;
}

// A Cities variable can hold any int32_t, for instance -1 cast from a bad number, so the range is
// checked before indexing. The view points at static text and does not expire.
std::string_view Custom::CityName(Cities city) {
    const auto value = static_cast<int32_t>(city);
    return value >= 0 && value < kCityCount ? kCityNames[static_cast<size_t>(value)]
                                            : std::string_view();
}

// Compares the whole text without trimming or folding case: "berlin" or "Berlin " gives none. So
// does the empty text CityName returns for a bad value, which therefore never turns back into a
// city.
std::optional<Custom::Cities> Custom::CityFromName(std::string_view name) {
    for (int32_t value = 0; value < kCityCount; ++value) {
        if (kCityNames[static_cast<size_t>(value)] == name) return static_cast<Cities>(value);
    }
    return std::nullopt;
}

// The range test comes before the cast, so the result is always a listed city. kCityCount itself
// is already outside, as numbering starts at 0.
std::optional<Custom::Cities> Custom::CityFromValue(int32_t value) {
    if (value < 0 || value >= kCityCount) return std::nullopt;
    return static_cast<Cities>(value);
}

}  // namespace lh

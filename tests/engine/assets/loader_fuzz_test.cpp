// Random mutations of well-formed scene files fed to the loader: it must never crash (run
// under the asan preset to catch memory faults). LONGHAUL_FUZZ_ITERATIONS and
// LONGHAUL_FUZZ_SEED make a longer or different run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/log.hpp"
#include "tests/engine/assets/loader_fuzz_harness.hpp"
#include "tests/engine/assets/test_types.hpp"

namespace lh::test {
namespace {

// Both seeds must load without an error line, which the end of the test checks. The first uses the
// "objects" list and references across roots; the second is the form with a single root object.
constexpr const char* kSeeds[] = {
    R"({"objects": [
      {"name": "Truck", "tag": "Player", "layer": 8, "dontDestroyOnLoad": true,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "speed": 80.5, "count": -3, "flag": true,
         "label": "Volvo", "size": [4, 5], "offset": [1, 0, -1], "rect": [1, 2, 3, 4],
         "turn": [0, 0, 0, 1], "tint": "#ff000080", "gear": "Drive", "gears": ["Reverse"],
         "numbers": [1, 2.5], "names": ["a"], "switches": [true, false],
         "target": "Truck/Static/ConnectPoint", "partner": "Trailer",
         "targets": ["Truck", null, "Trailer"],
         "cargo": {"Name": "Milk", "weight": 12, "slots": [1, 2], "anchor": "Truck/Static"},
         "cargos": [{"Name": "A"}, {"Name": "B", "weight": 3, "anchor": "Trailer"}]},
         {"type": "Marker", "id": 3, "enabled": false}],
       "children": [{"name": "Static", "active": false,
                     "children": [{"name": "ConnectPoint",
                                   "components": [{"type": "BigMarker", "radius": 2}]}]}]},
      {"name": "Trailer", "components": [{"type": "Probe", "partner": "Truck"}]}]})",
    R"({"name": "ParkSpot",
        "components": [{"type": "Probe", "target": "ParkSpot/Marker"}],
        "children": [{"name": "Marker", "children": [{"name": "Light", "active": false}]}]})",
};

// Spliced into text as they are, or used as string values by RandomValue. Some are numbers at the
// edges: 1e309 is too large for a double, and 18446744073709551615 is the largest unsigned 64-bit
// value.
constexpr const char* kTokens[] = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    ",",
    ":",
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1e309",
    "3e38",
    "1.5",
    "18446744073709551615",
    "\"Probe\"",
    "\"Marker\"",
    "\"children\"",
    "\"components\"",
    "\"type\"",
    "\"target\"",
    "\"Truck/Static\"",
    "\"/\"",
    "\"\"",
    "\"name\"",
    "\"objects\"",
    "{\"name\":\"X\"}",
    "[[[[",
    "\\u0000",
    "\"#zz\"",
};

std::string MutateText(std::string text, std::mt19937& rng) {
    // Gives 0 to n - 1. n must not be 0, or n - 1 wraps round to the largest size_t.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const int edits = 1 + static_cast<int>(pick(4));
    // An erase can leave nothing, and pick(text.size()) needs at least one character, hence the
    // second condition.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = pick(text.size());
        switch (pick(5)) {
            case 0:
                text[at] = static_cast<char>(pick(256));
                break;
            case 1:
                // Removes 1 to 16 characters without passing the end: at position 95 of 100,
                // min(16, 5) is 5, so 1 to 5 go.
                text.erase(at, 1 + pick(std::min<size_t>(16, text.size() - at)));
                break;
            case 2:
                text.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            case 3: {
                const size_t len = 1 + pick(std::min<size_t>(64, text.size() - at));
                // substr makes its own copy before the insert moves the text.
                text.insert(pick(text.size()), text.substr(at, len));
                break;
            }
            default:
                // The string has eight characters, so pick(8) cannot reach the terminating null.
                text.insert(at, 1, "{}[],:\"/"[pick(8)]);
                break;
        }
    }
    return text;
}

Json RandomValue(std::mt19937& rng, int depth) {
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Below depth 2 only the six plain values can be picked, which ends the recursion: containers
    // occur at depths 0, 1 and 2.
    switch (pick(depth > 2 ? 6 : 8)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            // Shifts the 32-bit unsigned draw to the range -2^31 to 2^31 - 1.
            return static_cast<int64_t>(rng()) - (int64_t{1} << 31);
        case 3:
            // A factor of about -0.5 to 0.57 is scaled by up to 2^299, far beyond a float yet
            // finite as a double.
            return std::ldexp(static_cast<double>(rng()) / 4e9 - 0.5, static_cast<int>(pick(300)));
        case 4:
            return std::string(kTokens[pick(std::size(kTokens))]);
        case 5:
            // The path has 25 characters, so the cut runs from empty to whole; 12 gives
            // "Truck/Static", a path that exists in the first seed.
            return std::string("Truck/Static/ConnectPoint").substr(0, pick(26));
        case 6: {
            Json a = Json::array();
            for (size_t i = pick(5); i > 0; --i) a.push_back(RandomValue(rng, depth + 1));
            return a;
        }
        default: {
            static const char* keys[] = {"name",   "type",  "children",  "components", "speed",
                                         "target", "cargo", "transform", "position",   "active"};
            Json o = Json::object();
            for (size_t i = pick(4); i > 0; --i)
                o[keys[pick(std::size(keys))]] = RandomValue(rng, depth + 1);
            return o;
        }
    }
}

// Replaces one node of the document, anywhere in the tree, with a random value.
void MutateTree(Json& doc, std::mt19937& rng) {
    Json* node = &doc;
    for (int steps = 0; steps < 12; ++steps) {
        // The empty check also guards the modulo below against zero. The one-in-four chance of
        // stopping lets whole subtrees be replaced, not just leaves.
        if (!node->is_structured() || node->empty() || rng() % 4 == 0) break;
        const size_t index = rng() % node->size();
        auto it = node->begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        // For an object this is the member's value, so its key is kept.
        node = &*it;
    }
    *node = RandomValue(rng, 0);
}

uint64_t FromEnv(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    // Unset and empty both give the fallback; text that does not start with a number reads as 0.
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST(LoaderFuzz, MutatedFilesNeverCrashTheLoader) {
    ComponentRegistry registry;
    RegisterTestTypes(registry);
    size_t errorLines = 0;
    auto previous = Log::SetSink([&errorLines](Log::Level level, std::string_view) {
        if (level == Log::Level::Error) ++errorLines;
    });
    const uint64_t iterations = FromEnv("LONGHAUL_FUZZ_ITERATIONS", 1500);
    // With the fixed default the generator repeats its sequence, so a failing run can be repeated.
    std::mt19937 rng(static_cast<uint32_t>(FromEnv("LONGHAUL_FUZZ_SEED", 20261222)));
    for (uint64_t i = 0; i < iterations; ++i) {
        const std::string seed = kSeeds[i % std::size(kSeeds)];
        // Even rounds damage the raw text, which mostly tries the parser. Odd rounds change a
        // parsed document and dump it, so the text stays valid JSON and reaches the builder.
        if (i % 2 == 0) {
            LoadEverything(MutateText(seed, rng), registry);
        } else {
            Json doc = Json::parse(seed);
            for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) MutateTree(doc, rng);
            LoadEverything(doc.dump(), registry);
        }
    }
    // The sink refers to the local errorLines, so it must be taken out before the test returns.
    Log::SetSink(previous);
    for (const char* seed : kSeeds) {
        // Drops what the mutations, or the seed before, added to the count.
        errorLines = 0;
        previous = Log::SetSink([&errorLines](Log::Level level, std::string_view) {
            if (level == Log::Level::Error) ++errorLines;
        });
        LoadEverything(seed, registry, /*alsoAsPrefab=*/false);
        Log::SetSink(previous);
        // The seeds themselves are clean, so the mutations are what the errors came from.
        EXPECT_EQ(errorLines, 0u) << seed;
    }
}

}  // namespace
}  // namespace lh::test

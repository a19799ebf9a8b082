/*
 * Composes store keys from a fixed prefix and a variable ending, and seeds both paint keys of each
 * make with one colour.
 */
#include "game/save/store_keys.hpp"

#include "engine/store/store.hpp"
#include "game/common/fleet.hpp"

namespace lh::store_keys {

std::string RewardTimesKey(std::string_view tag) {
    std::string key("tovel_reward_times_");
    key += tag;
    return key;
}

void WriteTruckColorDefaults() {
    auto& store = Store::Instance();
    // One buffer serves every key, because assign drops the previous text first.
    std::string key;
    for (const fleet::TruckMake& make : fleet::kTruckMakes) {
        key.assign(kTruckTopColorPrefix).append(make.name);
        store.SetString(key, make.paint);
        key.assign(kTruckBottomColorPrefix).append(make.name);
        store.SetString(key, make.paint);
    }
}

}  // namespace lh::store_keys

#include "game/save/store_keys.hpp"

#include "engine/store/store.hpp"

namespace lh::store_keys {

std::string RewardTimesKey(std::string_view tag) {
    std::string key("tovel_reward_times_");
    key += tag;
    return key;
}

void WriteTruckColorDefaults() {
    auto& store = Store::Instance();
    std::string key;
    for (const auto& [truck, color] : kTruckColorDefaults) {
        key.assign(kTruckTopColorPrefix).append(truck);
        store.SetString(key, color);
        key.assign(kTruckBottomColorPrefix).append(truck);
        store.SetString(key, color);
    }
}

}  // namespace lh::store_keys

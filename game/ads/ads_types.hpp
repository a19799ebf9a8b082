#pragma once

namespace lh {

class ComponentRegistry;

// The advertising bridge, rewarded actions and the shop, with their authored fields.
void RegisterAdsTypes(ComponentRegistry& registry);

}  // namespace lh

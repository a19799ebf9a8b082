#pragma once

namespace lh {

class ComponentRegistry;

// The audio components with their authored fields.
void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace lh

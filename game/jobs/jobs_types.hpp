#pragma once

namespace lh {

class ComponentRegistry;

// The job board, city zones, delivery areas and map sections, with their authored fields.
void RegisterJobsTypes(ComponentRegistry& registry);

}  // namespace lh

#pragma once

namespace lh {

class ComponentRegistry;

// Damage, service stations and road assistance, with their authored fields.
void RegisterConditionTypes(ComponentRegistry& registry);

}  // namespace lh

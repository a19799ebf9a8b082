#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/registry.hpp"

namespace lh {

// The physics components with their authored fields, for scene and prefab files.
void RegisterPhysicsTypes(ComponentRegistry& registry);

// Components that keep their state behind setters (a change has to reach the simulation) have
// their fields read and written through a getter and setter pair, the registry's property
// fields, appended to the type's field list after registration so that reading, writing and
// copying treat them alike. The platform registrations use these too.
template <class Owner>
void Append(const FieldList<Owner>& list, std::unique_ptr<MemberField<Owner>> field) {
    auto& fields = const_cast<std::vector<std::unique_ptr<MemberField<Owner>>>&>(list.fields());
    fields.push_back(std::move(field));
}

// Appends a field read and written through a getter and a setter.
template <class Owner, class V, class... Extra>
void Property(const FieldList<Owner>& list, const ComponentRegistry& registry, std::string name,
              std::function<V(const Owner&)> get, std::function<void(Owner&, const V&)> set,
              Extra&&... extra) {
    Append(list, std::unique_ptr<MemberField<Owner>>(new assets_detail::PropertyField<Owner, V>(
                     std::move(name), std::move(get), std::move(set), registry,
                     std::forward<Extra>(extra)...)));
}

}  // namespace lh

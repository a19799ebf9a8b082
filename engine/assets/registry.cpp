#include "engine/assets/registry.hpp"

namespace lh {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Store(std::unique_ptr<ComponentTypeInfo> type) {
    // Registering a name again replaces the old entry, so registration can run more than once.
    if (auto it = byName_.find(type->name()); it != byName_.end()) {
        ComponentTypeInfo* old = it->second;
        byName_.erase(it);
        if (auto t = byType_.find(old->type()); t != byType_.end() && t->second == old) {
            byType_.erase(t);
        }
        std::erase_if(types_, [old](const auto& p) { return p.get() == old; });
    }
    if (auto t = byType_.find(type->type()); t != byType_.end()) {
        // The same C++ type under a new name: the old name goes.
        ComponentTypeInfo* old = t->second;
        byName_.erase(old->name());
        byType_.erase(t);
        std::erase_if(types_, [old](const auto& p) { return p.get() == old; });
    }
    byName_[type->name()] = type.get();
    byType_.emplace(type->type(), type.get());
    types_.push_back(std::move(type));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace lh

/*
 * Stores component types under both name and C++ type, and judges second registrations late. A
 * repeat's fields arrive through the builder after Add or AddRecord has returned, so it waits in a
 * pending slot until the next registration, Find or size call settles it. Lookups see first
 * registrations only, since a repeat never enters the maps.
 */
#include "engine/assets/registry.hpp"

#include "engine/core/log.hpp"

namespace lh {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// The maps hold plain pointers to objects owned by types_, so they are filled before the move
// empties `type`.
void ComponentRegistry::Store(std::unique_ptr<ComponentTypeInfo> type) {
    byName_[type->name()] = type.get();
    byType_.emplace(type->type(), type.get());
    types_.push_back(std::move(type));
}

namespace {

std::string FieldNames(const std::vector<FieldShape>& shapes) {
    std::string names;
    for (const auto& shape : shapes) {
        if (!names.empty()) names += ", ";
        names += shape.name;
    }
    return names.empty() ? "no fields" : names;
}

void RefuseRepeat(std::string_view kind, const std::string& name, std::string_view why) {
    Log::Error("registry: second registration of " + std::string(kind) + " \"" + name +
               "\" refused: " + std::string(why) + "; the first one stays");
}

}  // namespace

void ComponentRegistry::SettleRepeat() const {
    if (repeatType_) {
        const ComponentTypeInfo& repeat = *repeatType_;
        auto byName = byName_.find(repeat.name());
        const ComponentTypeInfo* first = byName != byName_.end() ? byName->second : nullptr;
        // Add sets a repeat aside when its name or its type is taken, so if the name is unknown
        // here, byType_ has the type.
        if (!first || first->type() != repeat.type()) {
            RefuseRepeat(
                "component", repeat.name(),
                first ? "the name belongs to another type"
                      : "the type is registered as \"" + byType_.at(repeat.type())->name() + "\"");
        } else if (first->FieldShapes() != repeat.FieldShapes()) {
            // Field order, C++ shape and the required flag count as well as names. With fields a
            // and b first and only a now, the line says "other fields (a instead of a, b)".
            RefuseRepeat("component", repeat.name(),
                         "other fields (" + FieldNames(repeat.FieldShapes()) + " instead of " +
                             FieldNames(first->FieldShapes()) + ")");
        }
        settledTypes_.push_back(std::move(repeatType_));
    }
    if (repeatRecord_) {
        // AddRecord fills this slot only when records_ already has the C++ type, so at() finds the
        // first record.
        const RecordTypeInfo& first = *records_.at(repeatRecordType_);
        const RecordTypeInfo& repeat = *repeatRecord_;
        if (first.name() != repeat.name()) {
            RefuseRepeat("record", repeat.name(),
                         "the type is registered as \"" + first.name() + "\"");
        } else if (first.FieldShapes() != repeat.FieldShapes()) {
            RefuseRepeat("record", repeat.name(),
                         "other fields (" + FieldNames(repeat.FieldShapes()) + " instead of " +
                             FieldNames(first.FieldShapes()) + ")");
        }
        settledRecords_.push_back(std::move(repeatRecord_));
    }
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    SettleRepeat();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    SettleRepeat();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace lh

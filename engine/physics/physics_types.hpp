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
// their fields read and written through a getter and setter pair. The platform registrations
// use these too.
template <class Owner, class V>
class AccessorField final : public MemberField<Owner> {
public:
    using Getter = std::function<V(const Owner&)>;
    using Setter = std::function<void(Owner&, const V&)>;

    template <class... Extra>
    AccessorField(std::string name, Getter get, Setter set, const ComponentRegistry& registry,
                  Extra&&... extra)
        : MemberField<Owner>(std::move(name)),
          get_(std::move(get)),
          set_(std::move(set)),
          codec_(registry, std::forward<Extra>(extra)...) {}

    void Read(Owner& owner, const Json& j, ReadContext& ctx) const override {
        V value = get_(owner);
        if (codec_.Read(j, value, ctx)) set_(owner, value);
    }
    Json Write(const Owner& owner, const WriteContext& ctx) const override {
        return codec_.Write(get_(owner), ctx);
    }
    void Copy(const Owner& from, Owner& to, const CopyContext&) const override {
        set_(to, get_(from));
    }

private:
    Getter get_;
    Setter set_;
    Codec<V> codec_;
};

// The registry's field list grows through member pointers only; accessor fields are appended
// to the same list so that reading, writing and copying treat them alike.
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
    Append(list, std::unique_ptr<MemberField<Owner>>(new AccessorField<Owner, V>(
                     std::move(name), std::move(get), std::move(set), registry,
                     std::forward<Extra>(extra)...)));
}

}  // namespace lh

#pragma once
// The component registry: every component type that scene and prefab files may name, with its
// authored fields, each named once through a member pointer:
//
//     registry.Add<VehicleController>("VehicleController")
//         .Field("maxspeed", &VehicleController::maxspeed)
//         .Field("mode", &VehicleController::mode, EnumNames<Mode>{{"Touch", Mode::Touch}})
//         .Field("target", &VehicleController::target).Required();
//
// Plain structs used inside components (catalogue rows, placement tables) are registered the
// same way with AddRecord<S>("Name") before the components that hold them.
// The same field list reads files, writes them and copies live components for Instantiate.
//
// A type is registered once. Registering it again with the same fields is harmless (start-up
// may run twice); a second registration with other fields, or the same C++ type under another
// name, is refused with an error line naming the type, and the first one stays.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

using Json = nlohmann::json;

// What a field reader can ask of the file being loaded.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    // One error line naming the file, the object path and the current field label.
    virtual void Error(std::string_view message) = 0;
    // The object at a slash path from a root of the same file, looked up once the whole file
    // is built. `assign` returns false when the object lacks what the field needs.
    virtual void DeferReference(std::string path, std::function<bool(GameObject*)> assign) = 0;
    // Lets a list that failed half-way drop the references its elements had asked for.
    virtual size_t DeferredCount() const = 0;
    virtual void DropDeferredFrom(size_t count) = 0;

    // "Type.field", "Type.list[2].member": grows while nested values are read.
    std::string label;
};

// Saving: turns a referenced object into a path of the file being written ("" if outside).
class WriteContext {
  public:
    virtual ~WriteContext() = default;
    virtual std::string PathOf(const GameObject* object) const = 0;
};

// Copying a subtree: a reference into the copied subtree is moved to the copy, one outside it
// keeps pointing where it did.
class CopyContext {
  public:
    virtual ~CopyContext() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

// Enumerators by name, for enum fields: EnumNames<Mode>{{"Touch", Mode::Touch}, ...}.
template <class E>
struct EnumNames {
    std::vector<std::pair<std::string, E>> names;
    EnumNames(std::initializer_list<std::pair<std::string, E>> list) : names(list) {}
};

// Plain values. Read leaves `out` untouched and logs through the context on a type mismatch.
bool ReadValue(const Json& j, float& out, ReadContext& ctx);
bool ReadValue(const Json& j, double& out, ReadContext& ctx);
bool ReadValue(const Json& j, int& out, ReadContext& ctx);
bool ReadValue(const Json& j, int64_t& out, ReadContext& ctx);
bool ReadValue(const Json& j, bool& out, ReadContext& ctx);
bool ReadValue(const Json& j, std::string& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector4& out, ReadContext& ctx);
// Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w].
bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx);
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool ReadValue(const Json& j, Color& out, ReadContext& ctx);
Json WriteValue(float v);
Json WriteValue(double v);
Json WriteValue(int v);
Json WriteValue(int64_t v);
Json WriteValue(bool v);
Json WriteValue(const std::string& v);
Json WriteValue(const Vector2& v);
Json WriteValue(const Vector3& v);
Json WriteValue(const Vector4& v);
Json WriteValue(const Quaternion& v);  // as Euler angles in degrees
Json WriteValue(const Color& v);
// A short description of what a JSON value is, for error lines ("a string", "an array").
std::string DescribeJson(const Json& j);

class ComponentRegistry;

namespace assets_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
concept PlainValue = requires(const Json& j, T& v, ReadContext& c) {
    { ReadValue(j, v, c) } -> std::same_as<bool>;
    { WriteValue(v) } -> std::same_as<Json>;
};
}  // namespace assets_detail

// Reads, writes and copies one value of type T. Made once per field at registration.
template <class T>
class Codec;

// One authored field of an owner type (a component or a record).
template <class Owner>
class MemberField {
  public:
    explicit MemberField(std::string fieldName) : name(std::move(fieldName)) {}
    virtual ~MemberField() = default;
    virtual void Read(Owner& owner, const Json& j, ReadContext& ctx) const = 0;
    virtual Json Write(const Owner& owner, const WriteContext& ctx) const = 0;
    virtual void Copy(const Owner& from, Owner& to, const CopyContext& ctx) const = 0;

    std::string name;
    bool required = false;
};

// What a second registration is compared by: a field's name, its C++ shape and whether it is
// required.
struct FieldShape {
    std::string name;
    std::type_index kind;
    bool required;
    bool operator==(const FieldShape&) const = default;
};

// The fields of one owner type, in registration order.
template <class Owner>
class FieldList {
  public:
    // Every field present in `fields` is read; unknown names and absent required fields give
    // one error line each. `typeName` starts the labels ("VehicleController.maxspeed").
    void ReadAll(Owner& owner, const Json& fields, std::string_view typeName, ReadContext& ctx,
                 std::string_view skipKey = {}) const;
    Json WriteAll(const Owner& owner, const WriteContext& ctx) const {
        Json out = Json::object();
        for (const auto& f : fields_) out[f->name] = f->Write(owner, ctx);
        return out;
    }
    void CopyAll(const Owner& from, Owner& to, const CopyContext& ctx) const {
        for (const auto& f : fields_) f->Copy(from, to, ctx);
    }
    const std::vector<std::unique_ptr<MemberField<Owner>>>& fields() const { return fields_; }
    std::vector<FieldShape> Shapes() const {
        std::vector<FieldShape> shapes;
        for (const auto& f : fields_) shapes.push_back({f->name, typeid(*f), f->required});
        return shapes;
    }

  protected:
    std::vector<std::unique_ptr<MemberField<Owner>>> fields_;
};

// The Field(...) calls shared by component and record types; each returns the type again so
// that calls chain.
template <class Owner, class Self>
class FieldBuilder : public FieldList<Owner> {
  public:
    explicit FieldBuilder(const ComponentRegistry& registry) : registry_(&registry) {}

    // A member of Owner or of one of its bases.
    template <class M, class B>
    requires(!std::is_enum_v<M>) Self& Field(std::string fieldName, M B::*member) {
        return Push<M>(std::move(fieldName), member);
    }
    template <class E, class B>
    requires std::is_enum_v<E> Self& Field(std::string fieldName, E B::*member,
                                           EnumNames<E> names) {
        return Push<E>(std::move(fieldName), member, std::move(names));
    }
    template <class E, class B>
    requires std::is_enum_v<E> Self& Field(std::string fieldName, std::vector<E> B::*member,
                                           EnumNames<E> names) {
        return Push<std::vector<E>>(std::move(fieldName), member, std::move(names));
    }
    // A field kept behind a getter and a setter, for state whose change has to reach
    // something else (a simulation, a cache). Enum values take EnumNames as `extra`.
    template <class V, class... Extra>
    Self& Property(std::string fieldName, std::function<V(const Owner&)> get,
                   std::function<void(Owner&, const V&)> set, Extra&&... extra);
    // A hand-written field, for a file shape of its own.
    Self& AddField(std::unique_ptr<MemberField<Owner>> field) {
        this->fields_.push_back(std::move(field));
        return static_cast<Self&>(*this);
    }
    // The field added last must be present in every file.
    Self& Required() {
        if (!this->fields_.empty()) this->fields_.back()->required = true;
        return static_cast<Self&>(*this);
    }

  private:
    template <class M, class B, class... Extra>
    Self& Push(std::string fieldName, M B::*member, Extra&&... extra);

    const ComponentRegistry* registry_;
};

// A registered record type, independent of its C++ type.
class RecordTypeInfo {
  public:
    explicit RecordTypeInfo(std::string name) : name_(std::move(name)) {}
    virtual ~RecordTypeInfo() = default;
    const std::string& name() const { return name_; }
    virtual std::vector<FieldShape> FieldShapes() const = 0;

  private:
    std::string name_;
};

// The registered description of a plain struct, used for fields of that struct type.
template <class S>
class RecordType final : public RecordTypeInfo, public FieldBuilder<S, RecordType<S>> {
  public:
    RecordType(const ComponentRegistry& registry, std::string name)
        : RecordTypeInfo(std::move(name)), FieldBuilder<S, RecordType<S>>(registry) {}
    std::vector<FieldShape> FieldShapes() const override { return this->Shapes(); }
};

// A registered component type, independent of its C++ type.
class ComponentTypeInfo {
  public:
    ComponentTypeInfo(std::string name, std::type_index type)
        : name_(std::move(name)), type_(type) {}
    virtual ~ComponentTypeInfo() = default;
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }

    virtual Component* AddTo(GameObject& object) const = 0;
    // `fields` is the component's JSON object; its "type" key is skipped.
    virtual void Read(Component& c, const Json& fields, ReadContext& ctx) const = 0;
    virtual Json Write(const Component& c, const WriteContext& ctx) const = 0;
    virtual void Copy(const Component& from, Component& to, const CopyContext& ctx) const = 0;
    virtual std::vector<FieldShape> FieldShapes() const = 0;

  private:
    std::string name_;
    std::type_index type_;
};

template <class C>
class ComponentType final : public ComponentTypeInfo, public FieldBuilder<C, ComponentType<C>> {
  public:
    ComponentType(const ComponentRegistry& registry, std::string name)
        : ComponentTypeInfo(std::move(name), typeid(C)),
          FieldBuilder<C, ComponentType<C>>(registry) {}

    Component* AddTo(GameObject& object) const override { return object.AddComponent<C>(); }
    void Read(Component& c, const Json& fields, ReadContext& ctx) const override {
        this->ReadAll(static_cast<C&>(c), fields, name(), ctx, "type");
    }
    Json Write(const Component& c, const WriteContext& ctx) const override {
        Json out = this->WriteAll(static_cast<const C&>(c), ctx);
        out["type"] = name();
        return out;
    }
    void Copy(const Component& from, Component& to, const CopyContext& ctx) const override {
        this->CopyAll(static_cast<const C&>(from), static_cast<C&>(to), ctx);
    }
    std::vector<FieldShape> FieldShapes() const override { return this->Shapes(); }
};

class ComponentRegistry {
  public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry that Resources and SceneManager use unless told otherwise. Filled
    // explicitly at start-up (RegisterEngineTypes and the game's own), never by static
    // initialisers.
    static ComponentRegistry& Global();

    // Registers a component type; its fields follow in the returned builder.
    template <class C>
    ComponentType<C>& Add(std::string name) {
        static_assert(std::is_base_of_v<Component, C>, "only components can be added");
        static_assert(std::is_default_constructible_v<C>, "a loaded component needs a default");
        SettleRepeat();
        auto type = std::make_unique<ComponentType<C>>(*this, name);
        auto* raw = type.get();
        if (byName_.contains(name) || byType_.contains(typeid(C))) {
            // Its fields are not known yet: compared with the first once they are in.
            repeatType_ = std::move(type);
        } else {
            Store(std::move(type));
        }
        return *raw;
    }
    // Registers a plain struct so that fields of that type (or lists of it) can be read.
    template <class S>
    RecordType<S>& AddRecord(std::string name) {
        static_assert(std::is_default_constructible_v<S>);
        SettleRepeat();
        auto record = std::make_unique<RecordType<S>>(*this, std::move(name));
        auto* raw = record.get();
        if (records_.contains(typeid(S))) {
            // Fields of other types point at the first record, which stays either way.
            repeatRecord_ = std::move(record);
            repeatRecordType_ = typeid(S);
        } else {
            records_.emplace(typeid(S), std::move(record));
        }
        return *raw;
    }

    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    const ComponentTypeInfo* TypeOf(const Component& c) const { return Find(typeid(c)); }
    // Not settling a repeat: codecs look records up while a type's fields are being added.
    template <class S>
    const RecordType<S>* FindRecord() const {
        auto it = records_.find(typeid(S));
        return it == records_.end() ? nullptr : static_cast<const RecordType<S>*>(it->second.get());
    }
    size_t size() const {
        SettleRepeat();
        return byName_.size();
    }

  private:
    void Store(std::unique_ptr<ComponentTypeInfo> type);
    // Compares a pending second registration with the first, now that its fields are in.
    void SettleRepeat() const;

    std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
    std::unordered_map<std::string, ComponentTypeInfo*> byName_;
    std::unordered_map<std::type_index, ComponentTypeInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordTypeInfo>> records_;
    // A second registration waiting for its fields, and the ones already settled: kept alive
    // because the caller may still hold the builder it was given.
    mutable std::unique_ptr<ComponentTypeInfo> repeatType_;
    mutable std::unique_ptr<RecordTypeInfo> repeatRecord_;
    mutable std::type_index repeatRecordType_ = typeid(void);
    mutable std::vector<std::unique_ptr<ComponentTypeInfo>> settledTypes_;
    mutable std::vector<std::unique_ptr<RecordTypeInfo>> settledRecords_;
};

// ---- codecs ----------------------------------------------------------------------------

template <class T>
requires assets_detail::PlainValue<T>
class Codec<T> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, T& out, ReadContext& ctx) const { return ReadValue(j, out, ctx); }
    Json Write(const T& v, const WriteContext&) const { return WriteValue(v); }
    void Copy(const T& from, T& to, const CopyContext&) const { to = from; }
};

// Enums by name; the number of a named value is taken as well.
template <class E>
requires std::is_enum_v<E>
class Codec<E> {
  public:
    Codec(const ComponentRegistry&, EnumNames<E> names) : names_(std::move(names)) {}
    bool Read(const Json& j, E& out, ReadContext& ctx) const {
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            for (const auto& [n, v] : names_.names) {
                if (n == s) {
                    out = v;
                    return true;
                }
            }
            ctx.Error("unknown value \"" + s + "\"");
            return false;
        }
        if (j.is_number_integer()) {
            // Only values the table names, so that no out-of-range enumerator appears.
            const int64_t n = j.get<int64_t>();
            for (const auto& [name, v] : names_.names) {
                if (static_cast<int64_t>(v) == n) {
                    out = v;
                    return true;
                }
            }
            ctx.Error("unknown value " + std::to_string(n));
            return false;
        }
        ctx.Error("expected a name, got " + DescribeJson(j));
        return false;
    }
    Json Write(const E& v, const WriteContext&) const {
        for (const auto& [n, value] : names_.names) {
            if (value == v) return n;
        }
        return static_cast<int64_t>(v);
    }
    void Copy(const E& from, E& to, const CopyContext&) const { to = from; }

  private:
    EnumNames<E> names_;
};

// A reference to an object of the same file by slash path, or to the first component of
// type T on it. null or "" is an empty reference.
template <class T>
class Codec<Ref<T>> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) const {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a path, got " + DescribeJson(j));
            return false;
        }
        const auto& path = j.get_ref<const std::string&>();
        if (path.empty()) {
            out.Reset();
            return true;
        }
        Ref<T>* slot = &out;
        ctx.DeferReference(path, [slot](GameObject* go) {
            T* target = nullptr;
            if constexpr (std::is_same_v<T, GameObject>) {
                target = go;
            } else {
                target = go->GetComponent<T>();
            }
            if (!target) return false;
            *slot = target;
            return true;
        });
        return true;
    }
    Json Write(const Ref<T>& v, const WriteContext& ctx) const {
        T* target = v.Get();
        if (!target) return nullptr;
        std::string path;
        if constexpr (std::is_same_v<T, GameObject>) {
            path = ctx.PathOf(target);
        } else {
            path = ctx.PathOf(&target->gameObject());
        }
        return path.empty() ? Json(nullptr) : Json(path);
    }
    void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) const {
        T* target = from.Get();
        if (!target) {
            to.Reset();
        } else if constexpr (std::is_same_v<T, GameObject>) {
            to = ctx.Map(target);
        } else {
            to = static_cast<T*>(ctx.Map(static_cast<Component*>(target)));
        }
    }
};

// Lists. A bad element leaves the whole list at its default, with one error line.
template <class T, class A>
class Codec<std::vector<T, A>> {
  public:
    template <class... Extra>
    explicit Codec(const ComponentRegistry& registry, Extra&&... extra)
        : element_(registry, std::forward<Extra>(extra)...) {}
    bool Read(const Json& j, std::vector<T, A>& out, ReadContext& ctx) const {
        if (!j.is_array()) {
            ctx.Error("expected a list, got " + DescribeJson(j));
            return false;
        }
        const size_t mark = ctx.DeferredCount();
        const std::string base = ctx.label;
        // Elements are read in place: deferred references point into this buffer, and the
        // buffer itself moves into `out` below.
        std::vector<T, A> items(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size() && ok; ++i) {
            ctx.label = base + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, bool>) {  // vector<bool> has no element references
                bool flag = false;
                ok = element_.Read(j[i], flag, ctx);
                items[i] = flag;
            } else {
                ok = element_.Read(j[i], items[i], ctx);
            }
        }
        ctx.label = base;
        if (!ok) {
            ctx.DropDeferredFrom(mark);
            return false;
        }
        out = std::move(items);
        return true;
    }
    Json Write(const std::vector<T, A>& v, const WriteContext& ctx) const {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(element_.Write(item, ctx));
        return out;
    }
    void Copy(const std::vector<T, A>& from, std::vector<T, A>& to, const CopyContext& ctx) const {
        if constexpr (std::is_same_v<T, bool>) {
            to = from;
        } else {
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i) element_.Copy(from[i], to[i], ctx);
        }
    }

  private:
    Codec<T> element_;
};

// Registered structs: a JSON object with the record's fields.
template <class S>
requires(std::is_class_v<S> && !assets_detail::PlainValue<S> &&
         !assets_detail::IsVector<S>::value && !assets_detail::IsRef<S>::value) class Codec<S> {
  public:
    explicit Codec(const ComponentRegistry& registry) : record_(registry.FindRecord<S>()) {}
    bool Read(const Json& j, S& out, ReadContext& ctx) const {
        if (!record_) {
            ctx.Error("no record type registered for this field");
            return false;
        }
        if (!j.is_object()) {
            ctx.Error("expected an object, got " + DescribeJson(j));
            return false;
        }
        const std::string base = ctx.label;
        record_->ReadAll(out, j, base, ctx);
        ctx.label = base;
        return true;
    }
    Json Write(const S& v, const WriteContext& ctx) const {
        return record_ ? record_->WriteAll(v, ctx) : Json::object();
    }
    void Copy(const S& from, S& to, const CopyContext& ctx) const {
        if constexpr (std::is_copy_assignable_v<S>) to = from;
        // Then again through the fields, so that references move with the copied tree.
        if (record_) record_->CopyAll(from, to, ctx);
    }

  private:
    const RecordType<S>* record_;
};

// ---- fields ----------------------------------------------------------------------------

namespace assets_detail {
template <class Owner, class M>
class TypedField final : public MemberField<Owner> {
  public:
    template <class... Extra>
    TypedField(std::string name, M Owner::*member, const ComponentRegistry& registry,
               Extra&&... extra)
        : MemberField<Owner>(std::move(name)),
          member_(member),
          codec_(registry, std::forward<Extra>(extra)...) {}
    void Read(Owner& owner, const Json& j, ReadContext& ctx) const override {
        codec_.Read(j, owner.*member_, ctx);
    }
    Json Write(const Owner& owner, const WriteContext& ctx) const override {
        return codec_.Write(owner.*member_, ctx);
    }
    void Copy(const Owner& from, Owner& to, const CopyContext& ctx) const override {
        codec_.Copy(from.*member_, to.*member_, ctx);
    }

  private:
    M Owner::*member_;
    Codec<M> codec_;
};

template <class Owner, class V>
class PropertyField final : public MemberField<Owner> {
  public:
    using Getter = std::function<V(const Owner&)>;
    using Setter = std::function<void(Owner&, const V&)>;
    template <class... Extra>
    PropertyField(std::string name, Getter get, Setter set, const ComponentRegistry& registry,
                  Extra&&... extra)
        : MemberField<Owner>(std::move(name)),
          get_(std::move(get)),
          set_(std::move(set)),
          codec_(registry, std::forward<Extra>(extra)...) {}
    void Read(Owner& owner, const Json& j, ReadContext& ctx) const override {
        // Read into a local first: a reference field resolves later, into this field's own
        // slot, so references cannot go through a setter.
        static_assert(!IsRef<V>::value, "references need a member field");
        V value = get_(owner);
        if (codec_.Read(j, value, ctx)) set_(owner, value);
    }
    Json Write(const Owner& owner, const WriteContext& ctx) const override {
        return codec_.Write(get_(owner), ctx);
    }
    void Copy(const Owner& from, Owner& to, const CopyContext& ctx) const override {
        V value = get_(to);
        codec_.Copy(get_(from), value, ctx);
        set_(to, value);
    }

  private:
    Getter get_;
    Setter set_;
    Codec<V> codec_;
};
}  // namespace assets_detail

template <class Owner, class Self>
template <class V, class... Extra>
Self& FieldBuilder<Owner, Self>::Property(std::string fieldName, std::function<V(const Owner&)> get,
                                          std::function<void(Owner&, const V&)> set,
                                          Extra&&... extra) {
    this->fields_.push_back(std::make_unique<assets_detail::PropertyField<Owner, V>>(
        std::move(fieldName), std::move(get), std::move(set), *registry_,
        std::forward<Extra>(extra)...));
    return static_cast<Self&>(*this);
}

template <class Owner>
void FieldList<Owner>::ReadAll(Owner& owner, const Json& fields, std::string_view typeName,
                               ReadContext& ctx, std::string_view skipKey) const {
    const std::string base(typeName);
    for (const auto& [key, value] : fields.items()) {
        if (key == skipKey) continue;
        const MemberField<Owner>* field = nullptr;
        for (const auto& f : fields_) {
            if (f->name == key) {
                field = f.get();
                break;
            }
        }
        ctx.label = base + "." + key;
        if (!field) {
            ctx.Error("no such field");
            continue;
        }
        field->Read(owner, value, ctx);
    }
    for (const auto& f : fields_) {
        if (f->required && !fields.contains(f->name)) {
            ctx.label = base + "." + f->name;
            ctx.Error("missing required field");
        }
    }
    ctx.label = base;
}

template <class Owner, class Self>
template <class M, class B, class... Extra>
Self& FieldBuilder<Owner, Self>::Push(std::string fieldName, M B::*member, Extra&&... extra) {
    static_assert(std::is_base_of_v<B, Owner>, "the member must belong to the type");
    M Owner::*own = member;
    this->fields_.push_back(std::make_unique<assets_detail::TypedField<Owner, M>>(
        std::move(fieldName), own, *registry_, std::forward<Extra>(extra)...));
    return static_cast<Self&>(*this);
}

}  // namespace lh

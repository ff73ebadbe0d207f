#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Material;
struct AudioClip;
struct Mesh;

/// How a reference filled from configured field `field` of `component` names itself in failed
/// steps: "field 'anim' of ButtonLockManager on Lock", or "element 2 of field 'eggs' of ..."
/// for an entry of a list.
std::shared_ptr<const std::string> configuredField(const Component& component, std::string_view field, int element = -1);

/// One configured field of a component type.
struct FieldSpec {
    std::string name;
    std::string kind;  ///< "bool", "float", "object", "Animator", ... for docs and `holdpoint check`
    std::function<void(Component&, FieldReader&)> read;
};

/// What a control passes to an operation: nothing, an object, or a whole number.
enum class ArgumentKind { None, Object, Int };

/// A public operation of a component type, callable from controls.
struct OperationSpec {
    ArgumentKind argument = ArgumentKind::None;
    /// Calls it on a component of the type: `object` for an object argument, `number` for an int one.
    std::function<void(Component&, SceneObject* object, int number)> call;
};

/// A registered component type: how to make one, its configured fields and its operations.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldSpec> fields;
    std::map<std::string, OperationSpec, std::less<>> operations;

    const FieldSpec* field(std::string_view fieldName) const;
};

namespace field_kinds {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
}  // namespace field_kinds

/// Declares the fields and operations of component type T; returned by `ComponentRegistry::add`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A configured field stored in `member`. Supported member types: bool, int, float,
    /// std::string, Vec3, Rgba, Ref<SceneObject>, Ref<C> for a component type C (the first C on
    /// the referenced object), std::vector<Ref<SceneObject>>, std::shared_ptr<Material>,
    /// std::shared_ptr<AudioClip>, std::shared_ptr<Mesh>, BoundCall, Curve.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member);
    /// As above, and `problem(value)` checks the value read: a non-empty text refuses the content
    /// with that text ("must be a layer from 0 to 31").
    template <class M, class Check>
    TypeBuilder& field(std::string name, M T::*member, Check problem);
    /// A public operation with no arguments, callable from controls.
    TypeBuilder& operation(std::string name, void (T::*fn)());
    /// A public operation with one object argument (empty when the control gives none).
    TypeBuilder& operation(std::string name, void (T::*fn)(Ref<SceneObject>));
    /// An operation with one int argument; controls give it as their `argument`, a whole number (default 0).
    TypeBuilder& operation(std::string name, void (T::*fn)(int));

private:
    ComponentType& type_;
};

/// Every component type that level content can name.
class ComponentRegistry {
public:
    /// Registers T under `name` (the class name as level content writes it).
    template <class T>
    TypeBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto& type = types_[name];
        type.name = name;
        type.make = [] { return std::make_unique<T>(); };
        return TypeBuilder<T>(type);
    }
    const ComponentType* find(std::string_view name) const;
    const std::map<std::string, ComponentType, std::less<>>& types() const { return types_; }

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member) {
    FieldSpec spec;
    spec.name = name;
    if constexpr (std::is_same_v<M, bool>) {
        spec.kind = "bool";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readBool(); };
    } else if constexpr (std::is_same_v<M, int>) {
        spec.kind = "int";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readInt(); };
    } else if constexpr (std::is_same_v<M, float>) {
        spec.kind = "float";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readFloat(); };
    } else if constexpr (std::is_same_v<M, std::string>) {
        spec.kind = "text";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readText(); };
    } else if constexpr (std::is_same_v<M, Vec3>) {
        spec.kind = "vector";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readVec3(); };
    } else if constexpr (std::is_same_v<M, Rgba>) {
        spec.kind = "colour";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readRgba(); };
    } else if constexpr (std::is_same_v<M, Curve>) {
        spec.kind = "curve";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readCurve(); };
    } else if constexpr (std::is_same_v<M, BoundCall>) {
        spec.kind = "call";
        spec.read = [member, name](Component& c, FieldReader& r) {
            BoundCall call = r.readCall();
            auto field = configuredField(c, name);
            call.target.setField(field);
            call.argument.setField(field);
            static_cast<T&>(c).*member = std::move(call);
        };
    } else if constexpr (std::is_same_v<M, std::vector<Ref<SceneObject>>>) {
        spec.kind = "object list";
        spec.read = [member, name](Component& c, FieldReader& r) {
            auto& list = static_cast<T&>(c).*member;
            list.clear();
            for (SceneObject* o : r.readObjects()) {
                const int element = static_cast<int>(list.size());
                list.emplace_back(o).setField(configuredField(c, name, element));
            }
        };
    } else if constexpr (field_kinds::IsRef<M>::value) {
        using Target = typename field_kinds::IsRef<M>::Target;
        if constexpr (std::is_same_v<Target, SceneObject>) {
            spec.kind = "object";
            spec.read = [member, name](Component& c, FieldReader& r) {
                static_cast<T&>(c).*member = Ref<SceneObject>(r.readObject()).setField(configuredField(c, name));
            };
        } else {
            spec.kind = typeNameOf(typeid(Target));
            spec.read = [member, name](Component& c, FieldReader& r) {
                SceneObject* o = r.readObject();
                Target* target = o ? o->template find<Target>() : nullptr;
                if (o && !target) r.fail("object '" + o->path() + "' has no " + typeNameOf(typeid(Target)));
                static_cast<T&>(c).*member = Ref<Target>(target).setField(configuredField(c, name));
            };
        }
    } else if constexpr (std::is_same_v<M, std::shared_ptr<Material>>) {
        spec.kind = "material";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readMaterial(); };
    } else if constexpr (std::is_same_v<M, std::shared_ptr<AudioClip>>) {
        spec.kind = "clip";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readClip(); };
    } else if constexpr (std::is_same_v<M, std::shared_ptr<Mesh>>) {
        spec.kind = "mesh";
        spec.read = [member](Component& c, FieldReader& r) { static_cast<T&>(c).*member = r.readMesh(); };
    } else {
        static_assert(sizeof(M) == 0, "unsupported field type");
    }
    type_.fields.push_back(std::move(spec));
    return *this;
}

template <class T>
template <class M, class Check>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member, Check problem) {
    field(std::move(name), member);
    auto read = std::move(type_.fields.back().read);
    type_.fields.back().read = [read = std::move(read), member, problem](Component& c, FieldReader& r) {
        read(c, r);
        std::string refusal = problem(static_cast<const T&>(c).*member);
        if (!refusal.empty()) r.fail(refusal);
    };
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::operation(std::string name, void (T::*fn)()) {
    type_.operations[std::move(name)] = {ArgumentKind::None, [fn](Component& c, SceneObject*, int) { (static_cast<T&>(c).*fn)(); }};
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::operation(std::string name, void (T::*fn)(Ref<SceneObject>)) {
    type_.operations[std::move(name)] = {ArgumentKind::Object, [fn](Component& c, SceneObject* arg, int) {
                                             (static_cast<T&>(c).*fn)(Ref<SceneObject>(arg));
                                         }};
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::operation(std::string name, void (T::*fn)(int)) {
    type_.operations[std::move(name)] = {ArgumentKind::Int,
                                         [fn](Component& c, SceneObject*, int number) { (static_cast<T&>(c).*fn)(number); }};
    return *this;
}

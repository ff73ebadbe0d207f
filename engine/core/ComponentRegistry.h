#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/ComponentArena.h"
#include "engine/core/FieldRange.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"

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
    /// For a reference field (an object or a component): the object it refers to now, or nullptr.
    std::function<const SceneObject*(const Component&)> referenced;
    /// For a plain value (bool, number, text, vector, colour): its value as JSON text, read from a
    /// fresh component to give the field's default in the schema and the docs.
    std::function<std::string(const Component&)> valueJson;
    /// What the field means, in one line, for the schema and the docs.
    std::string description;
    /// Its unit, one of `units`, or empty for a value without one.
    std::string unit;
    /// The range a `FieldRange` check holds the value to, for the schema.
    std::optional<double> minimum, maximum;
    bool minimumExcluded = false;
    /// An int whose bit n stands for layer n.
    bool layerMask = false;
};

/// The units fields are given in; `holdpoint check` warns of values implausible in theirs.
namespace units {
inline constexpr const char* seconds = "seconds";
inline constexpr const char* degrees = "degrees";
inline constexpr const char* length = "units";  ///< world units: a metre each
inline constexpr const char* speed = "units per second";
inline constexpr const char* acceleration = "units per second squared";
inline constexpr const char* turnSpeed = "degrees per second";
inline constexpr const char* mass = "kg";
inline constexpr const char* pixels = "pixels of a 1280 x 720 screen";
inline constexpr const char* fraction = "fraction, 0 to 1";
}  // namespace units

/// Plain values as JSON text, for `FieldSpec::valueJson`.
namespace json_text {
std::string of(bool value);
std::string of(int value);
std::string of(float value);
std::string of(const std::string& value);
std::string of(const Vec3& value);
std::string of(const Rgba& value);
}  // namespace json_text

/// One thing a need asks of an object, checked on a loaded scene before anyone plays it.
struct Requirement {
    std::string what;  ///< what must be there, as the fix names it: "a BoxCollider with isTrigger: true"
    /// Whether `object` has it; `self` is the component that needs it.
    std::function<bool(const Component& self, const SceneObject& object)> met;
};

/// What a component needs of the level for its behaviour to ever act, declared where its type is
/// registered beside its fields; `holdpoint check` reports every need a scene leaves unmet.
struct Need {
    enum class Place {
        Self,    ///< the component's own object
        Child,   ///< child `child` of its object
        Named,   ///< the active object called `name` in the scene
        Field,   ///< the object that the reference field `name` refers to (which must be set)
        Tagged,  ///< some object tagged `name`
        Anywhere,  ///< some active object of the scene that meets every requirement
    };
    Place place = Place::Self;
    std::string name;
    int child = 0;
    std::vector<Requirement> requirements;
    std::string why;  ///< what the component does with it: "the lid it opens"
    /// When set, the need holds only for the components it accepts (a prop tagged as the remote).
    std::function<bool(const Component&)> applies;
};

/// What a rule found wrong: the problem, the field it is about, and the object when the
/// problem sits on another object than the component's own (a scaled parent).
struct RuleFinding {
    std::string problem;  ///< what is wrong, and what to do
    std::string field;
    const SceneObject* object = nullptr;
};

/// A rule of a component type's content that goes beyond one field's value, declared where the
/// type is registered beside its needs and checked on a built scene before anyone plays it.
struct Rule {
    enum class Severity {
        Refusal,  ///< the loader refuses the content: nothing could run with it
        Error,    ///< the level cannot work as configured: a `holdpoint check` finding
        Warning,  ///< legal but implausible: `check` warns, and fails only under --strict
    };
    Severity severity = Severity::Error;
    std::function<std::vector<RuleFinding>(const Component& self)> check;
};

/// What a control passes to an operation: nothing, an object, or a whole number.
enum class ArgumentKind { None, Object, Int };

/// A public operation of a component type, callable from controls.
struct OperationSpec {
    ArgumentKind argument = ArgumentKind::None;
    /// Calls it on a component of the type: `object` for an object argument, `number` for an int one.
    std::function<void(Component&, SceneObject* object, int number)> call;
};

/// A name or a delay a type's code relies on, as the docs give it.
struct FixedValue {
    std::string what;     ///< "\"Part779\"", "3 s"
    std::string meaning;  ///< what the code does with it
};

/// A registered component type: how to make one, its configured fields and its operations.
struct ComponentType {
    std::string name;
    std::string description;  ///< one line: what it does, for the schema
    /// Makes one in `arenas` (a scene's, or a scratch set that outlives it).
    std::function<ComponentPtr<>(ComponentArenas& arenas)> make;
    std::vector<FieldSpec> fields;
    std::map<std::string, OperationSpec, std::less<>> operations;
    std::vector<Need> needs;
    std::vector<Rule> rules;
    /// Delays and other values the type's code relies on, declared with `relies`.
    std::vector<FixedValue> fixed;

    const FieldSpec* field(std::string_view fieldName) const;
    /// Every name and delay the type's code relies on, for the docs: the objects its needs look up
    /// by name, then what it declared with `relies`.
    std::vector<FixedValue> reliesOn() const;
};

/// Requirements that any component can ask of an object.
namespace has {
/// `count` components of type `type` (by registered name) on the object.
Requirement component(std::string type, int count = 1);
/// The object carries the tag `tag`.
Requirement tag(std::string tag);
/// The object starts inactive (revealed later by code).
Requirement startsInactive();
}  // namespace has

namespace field_kinds {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
/// Gives the schema the range a `FieldRange` check holds a field to.
template <class Check>
void noteRange(FieldSpec& spec, const Check& check) {
    if constexpr (std::is_same_v<Check, FieldRange>) {
        spec.minimum = check.min;
        spec.minimumExcluded = !check.minAllowed;
        if (check.max < 1e6) spec.maximum = check.max;
    }
}
/// The kind's name of a plain value type, as `FieldSpec::kind` gives it.
template <class M>
const char* plainKind() {
    if constexpr (std::is_same_v<M, bool>) return "bool";
    else if constexpr (std::is_same_v<M, int>) return "int";
    else if constexpr (std::is_same_v<M, float>) return "float";
    else if constexpr (std::is_same_v<M, std::string>) return "text";
    else if constexpr (std::is_same_v<M, Vec3>) return "vector";
    else if constexpr (std::is_same_v<M, Rgba>) return "colour";
    else static_assert(sizeof(M) == 0, "not a plain field type");
}
/// Reads a plain value, or a mesh.
template <class M>
M readPlain(FieldReader& r) {
    if constexpr (std::is_same_v<M, bool>) return r.readBool();
    else if constexpr (std::is_same_v<M, int>) return r.readInt();
    else if constexpr (std::is_same_v<M, float>) return r.readFloat();
    else if constexpr (std::is_same_v<M, std::string>) return r.readText();
    else if constexpr (std::is_same_v<M, Vec3>) return r.readVec3();
    else if constexpr (std::is_same_v<M, Rgba>) return r.readRgba();
    else if constexpr (std::is_same_v<M, std::shared_ptr<Mesh>>) return r.readMesh();
    else static_assert(sizeof(M) == 0, "not a plain field type");
}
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
        requires(!std::is_function_v<M>)
    TypeBuilder& field(std::string name, M T::*member);
    /// As above, and `problem(value)` checks the value read: a non-empty text refuses the content
    /// with that text ("must be a layer from 0 to 31").
    template <class M, class Check>
        requires(!std::is_function_v<M>)
    TypeBuilder& field(std::string name, M T::*member, Check problem);
    /// A configured field kept private by its type and read and written through its accessors
    /// (`get` a const member function, `set` one taking the value), so that content and scripts
    /// set it as code does and the component hears of it. Plain values: bool, int, float, text,
    /// Vec3, Rgba, or a mesh.
    template <class Get, class Set>
        requires std::is_member_function_pointer_v<Get>
    TypeBuilder& field(std::string name, Get get, Set set);
    /// As above, and `problem(value)` checks the value before it is set.
    template <class Get, class Set, class Check>
        requires std::is_member_function_pointer_v<Get>
    TypeBuilder& field(std::string name, Get get, Set set, Check problem);
    /// One line saying what the type does (the schema's documentation of it).
    TypeBuilder& describe(std::string description) {
        type_.description = std::move(description);
        return *this;
    }
    /// A public operation with no arguments, callable from controls.
    TypeBuilder& operation(std::string name, void (T::*fn)());
    /// A public operation with one object argument (empty when the control gives none).
    TypeBuilder& operation(std::string name, void (T::*fn)(Ref<SceneObject>));
    /// An operation with one int argument; controls give it as their `argument`, a whole number (default 0).
    TypeBuilder& operation(std::string name, void (T::*fn)(int));

    /// Needs of the level (see `Need`): of the component's own object, of child `index`, of the
    /// active object called `name`, of what the reference field `field` refers to (which must be
    /// set), and some object tagged `tag`. `why` says what the component does with it.
    TypeBuilder& needsOwn(std::vector<Requirement> requirements, std::string why);
    TypeBuilder& needsChild(int index, std::vector<Requirement> requirements, std::string why);
    TypeBuilder& needsObject(std::string name, std::vector<Requirement> requirements, std::string why);
    TypeBuilder& needsField(std::string field, std::vector<Requirement> requirements, std::string why);
    TypeBuilder& needsTagged(std::string tag, std::string why);
    /// Some active object of the scene that meets every requirement (a main camera for taps).
    TypeBuilder& needsSomewhere(std::vector<Requirement> requirements, std::string why);
    /// Limits the need declared last to the components of T that `applies` accepts.
    TypeBuilder& onlyWhen(std::function<bool(const T&)> applies);
    /// A rule (see `Rule`): `check` returns what is wrong with a component of T, if anything.
    TypeBuilder& rule(Rule::Severity severity, std::function<std::vector<RuleFinding>(const T&)> check);
    /// What the field declared last means, in one line, and its unit (one of `units`).
    TypeBuilder& about(std::string description, std::string unit = {}) {
        type_.fields.back().description = std::move(description);
        type_.fields.back().unit = std::move(unit);
        return *this;
    }
    /// The field declared last is a layer mask: bit n stands for layer n.
    TypeBuilder& layerMask() {
        type_.fields.back().layerMask = true;
        return *this;
    }
    /// A delay of `seconds` the type's code relies on, and what happens after it, for the docs.
    /// Objects it looks up by name are declared as needs (`needsObject`) and listed with these.
    TypeBuilder& relies(float seconds, std::string meaning) {
        type_.fixed.push_back({numberText(seconds) + " s", std::move(meaning)});
        return *this;
    }
    /// Another value the type's code relies on ("6 eggs"), and what it does with it.
    TypeBuilder& relies(std::string what, std::string meaning) {
        type_.fixed.push_back({std::move(what), std::move(meaning)});
        return *this;
    }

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
        type.make = [](ComponentArenas& arenas) -> ComponentPtr<> { return arenas.make<T>(); };
        return TypeBuilder<T>(type);
    }
    const ComponentType* find(std::string_view name) const;
    const std::map<std::string, ComponentType, std::less<>>& types() const { return types_; }
    /// Every registered type name, in name order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
template <class M>
    requires(!std::is_function_v<M>)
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
        spec.referenced = [member](const Component& c) -> const SceneObject* {
            const auto* target = (static_cast<const T&>(c).*member).get();
            if constexpr (std::is_same_v<Target, SceneObject>) return target;
            else return target ? &target->object() : nullptr;
        };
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
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float> ||
                  std::is_same_v<M, std::string> || std::is_same_v<M, Vec3> || std::is_same_v<M, Rgba>)
        spec.valueJson = [member](const Component& c) { return json_text::of(static_cast<const T&>(c).*member); };
    type_.fields.push_back(std::move(spec));
    return *this;
}

template <class T>
template <class M, class Check>
    requires(!std::is_function_v<M>)
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member, Check problem) {
    field(std::move(name), member);
    field_kinds::noteRange(type_.fields.back(), problem);
    auto read = std::move(type_.fields.back().read);
    type_.fields.back().read = [read = std::move(read), member, problem](Component& c, FieldReader& r) {
        read(c, r);
        std::string refusal = problem(static_cast<const T&>(c).*member);
        if (!refusal.empty()) r.fail(refusal);
    };
    return *this;
}

template <class T>
template <class Get, class Set>
    requires std::is_member_function_pointer_v<Get>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, Get get, Set set) {
    return field(std::move(name), get, set, [](const auto&) { return std::string(); });
}

template <class T>
template <class Get, class Set, class Check>
    requires std::is_member_function_pointer_v<Get>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, Get get, Set set, Check problem) {
    using M = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    FieldSpec spec;
    spec.name = std::move(name);
    spec.read = [set, problem](Component& c, FieldReader& r) {
        M value = field_kinds::readPlain<M>(r);
        std::string refusal = problem(std::as_const(value));
        if (!refusal.empty()) r.fail(refusal);
        std::invoke(set, static_cast<T&>(c), std::move(value));
    };
    field_kinds::noteRange(spec, problem);
    if constexpr (std::is_same_v<M, std::shared_ptr<Mesh>>) {
        spec.kind = "mesh";
    } else {
        spec.kind = field_kinds::plainKind<M>();
        spec.valueJson = [get](const Component& c) { return json_text::of(std::invoke(get, static_cast<const T&>(c))); };
    }
    type_.fields.push_back(std::move(spec));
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

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsOwn(std::vector<Requirement> requirements, std::string why) {
    type_.needs.push_back({Need::Place::Self, {}, 0, std::move(requirements), std::move(why)});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsChild(int index, std::vector<Requirement> requirements, std::string why) {
    type_.needs.push_back({Need::Place::Child, {}, index, std::move(requirements), std::move(why)});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsObject(std::string name, std::vector<Requirement> requirements, std::string why) {
    type_.needs.push_back({Need::Place::Named, std::move(name), 0, std::move(requirements), std::move(why)});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsField(std::string field, std::vector<Requirement> requirements, std::string why) {
    type_.needs.push_back({Need::Place::Field, std::move(field), 0, std::move(requirements), std::move(why)});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsTagged(std::string tag, std::string why) {
    type_.needs.push_back({Need::Place::Tagged, std::move(tag), 0, {}, std::move(why)});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::onlyWhen(std::function<bool(const T&)> applies) {
    type_.needs.back().applies = [applies = std::move(applies)](const Component& c) { return applies(static_cast<const T&>(c)); };
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::rule(Rule::Severity severity, std::function<std::vector<RuleFinding>(const T&)> check) {
    type_.rules.push_back({severity, [check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); }});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::needsSomewhere(std::vector<Requirement> requirements, std::string why) {
    type_.needs.push_back({Need::Place::Anywhere, {}, 0, std::move(requirements), std::move(why)});
    return *this;
}

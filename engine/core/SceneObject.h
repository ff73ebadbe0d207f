#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentArena.h"
#include "engine/core/Math.h"
#include "engine/core/StepFailure.h"

class Scene;

/// The neutral tag.
inline constexpr std::string_view kUntagged = "Untagged";

/// An object of a scene: name, one tag, a layer 0..31, an active flag, a transform and an ordered
/// list of components. Created and owned by its `Scene`.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The names from the root down to this object, joined by '/'.
    std::string path() const;
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    /// Layer 0..31; other values are clamped into that range.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active: only such objects run hooks and are found by name.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; the first activation in the hierarchy runs creation hooks.
    void setActive(bool active);

    // Transform. World values are derived from the parent chain.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    /// Both at once: what moves with the object hears of it once.
    void setPositionAndRotation(Vec3 world, Quat worldRotation);
    /// The same without telling the components: for the physics world writing back a pose it
    /// simulated, which brings its own records up to date and notes whatever else must follow.
    void setSimulatedPose(Vec3 world, Quat worldRotation);
    /// World rotation as Euler angles in degrees.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat local);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);
    /// Product of the local scales from the root down to this object.
    Vec3 worldScale() const;
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    /// Turns the object so its forward points at `target`; does nothing for its own position.
    void lookAt(Vec3 target);
    /// Turns the object so its forward points at `target`'s position, with world up; does nothing
    /// without a target.
    void lookAt(const SceneObject* target) {
        if (target) lookAt(target->position());
    }
    /// Maps a point from this object's local space to world space (scale included).
    Vec3 toWorld(Vec3 local) const;
    /// Counts changes of this object's own transform; physics uses it to notice moves by code.
    std::uint64_t transformVersion() const { return transformVersion_; }

    SceneObject* parent() const { return parent_; }
    /// Re-parents the object keeping its world position and rotation; nullptr makes it a root.
    /// A parent that is this object or one of its descendants is refused with StepFailure.
    void setParent(SceneObject* parent);
    /// As `setParent`, and keeps the world scale too: the local scale becomes the world scale
    /// divided by the new parent's (0 on an axis where the parent's scale is 0).
    void setParentKeepingScale(SceneObject* parent);
    std::size_t childCount() const { return children_.size(); }
    /// Child by index; throws StepFailure when there is no such child.
    SceneObject& child(std::size_t index) const;
    const std::vector<SceneObject*>& children() const { return children_; }

    /// Adds a component of type T at the end of the list. On an active object whose creation has
    /// run, its creation hook runs at once.
    template <class T, class... Args>
    T& add(Args&&... args);
    /// The index-th component of type T (0 = first), or nullptr.
    template <class T>
    T* find(std::size_t index = 0) const;
    /// The index-th component of type T; throws StepFailure when there is none.
    template <class T>
    T& get(std::size_t index = 0) const;
    /// Every component of type T, in component order.
    template <class T>
    std::vector<T*> all() const;
    const std::vector<ComponentPtr<>>& components() const { return components_; }
    /// Switches the component off and removes it at the end of the frame.
    void removeComponent(Component& component);
    /// Removes the object and its children at the end of the frame.
    void destroy();
    /// Removes the object and its children at the end of the frame in which `seconds` of scaled
    /// time have passed (none pass while the time scale is 0); 0 or less: at the end of this one.
    void destroy(double seconds);
    bool destroyed() const { return destroyed_; }

    /// The level editor's hide-in-hierarchy flag: kept for the editor and the debug view; it
    /// changes nothing in play.
    bool hiddenInHierarchy() const { return hiddenInHierarchy_; }
    void setHiddenInHierarchy(bool hidden) { hiddenInHierarchy_ = hidden; }

    Scene& scene() const { return *scene_; }
    /// A token that expires when this object is destroyed.
    std::weak_ptr<const void> lifetime() const {
        if (!life_) life_ = std::make_shared<int>(0);
        return life_;
    }

    /// Adds a component made in this scene's arenas (`Scene::arenas`); used by `add` and by the
    /// content loader.
    Component& attach(ComponentPtr<> component, const std::string& typeName);

private:
    friend class Scene;
    void refreshActive(bool parentActive);
    void touchTransform();
    void placeAt(Vec3 world);  // sets the local position only
    // Tells the components of this object and everything below it that they moved.
    void notifyMoved();
    void eraseRemovedComponents();
    ComponentArenas& arenas() const;
    [[noreturn]] void throwMissingComponent(std::size_t index, const std::type_info& type) const;

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool created_ = false;
    bool destroyed_ = false;
    bool hasRemovedComponents_ = false;
    bool hiddenInHierarchy_ = false;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    std::uint64_t transformVersion_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<ComponentPtr<>> components_;
    // Made when first asked for: most objects are never referred to.
    mutable std::shared_ptr<const void> life_;
};

/// The readable name of a C++ type, used when a component is added in code.
const std::string& typeNameOf(const std::type_info& type);

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static const std::string& typeName = typeNameOf(typeid(T));
    ComponentPtr<T> component = arenas().make<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), typeName);
    return ref;
}

template <class T>
T* SceneObject::find(std::size_t index) const {
    for (const auto& c : components_) {
        if (c->removed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (index == 0) return t;
            --index;
        }
    }
    return nullptr;
}

template <class T>
T& SceneObject::get(std::size_t index) const {
    if (T* t = find<T>(index)) return *t;
    throwMissingComponent(index, typeid(T));
}

template <class T>
std::vector<T*> SceneObject::all() const {
    std::vector<T*> result;
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    return result;
}

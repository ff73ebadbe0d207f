/*
 * Implements a scene object's transform, activity, parenting and component list. Only local
 * transform values are stored; world values are worked out up the parent chain on each call, and
 * world setters convert back to local. Changes to the transform, layer or activity are passed to
 * components through `objectChanged`, reaching down the children where they are affected too.
 * Creation hooks and the final removal are left to the scene, which this code notifies.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cxxabi.h>
#include <map>
#include <typeindex>

#include "engine/core/Scene.h"

namespace {
// Gives 0 for a zero divisor, so a parent flattened on an axis yields a local value of 0 there
// instead of infinity or NaN.
float safeDivide(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

// Each type is demangled once and cached. Map nodes do not move when others are inserted, so the
// returned reference stays valid, and `attach` relies on that when it keeps a pointer to the name.
const std::string& typeNameOf(const std::type_info& type) {
    static std::map<std::type_index, std::string> names;
    auto [it, inserted] = names.try_emplace(std::type_index(type));
    if (inserted) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it->second = status == 0 && demangled ? demangled : type.name();
        // The demangler allocates its result with malloc, so it is freed here; freeing null does
        // nothing.
        std::free(demangled);
    }
    return it->second;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void SceneObject::setLayer(int layer) {
    // Clamped before the comparison, so asking for 40 on layer 31 counts as no change and notifies
    // nobody.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    for (const auto& c : components_) c->objectChanged();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Runs after the whole branch has its new flags, so creation hooks see a consistent hierarchy.
    if (activeInHierarchy_) scene_->objectActivated(*this);
}

void SceneObject::refreshActive(bool parentActive) {
    bool active = activeSelf_ && parentActive;
    if (active == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = active;
    for (const auto& c : components_) {
        c->objectActive_ = active;
        c->refreshFrameHook();
        c->objectChanged();
    }
    for (SceneObject* c : children_) c->refreshActive(active);
}

// Only this object's version goes up. Objects below it are told that they moved, but their own
// versions stay as they are.
void SceneObject::touchTransform() {
    ++transformVersion_;
    notifyMoved();
}

void SceneObject::notifyMoved() {
    for (const auto& c : components_) c->objectChanged();
    for (SceneObject* c : children_) c->notifyMoved();
}

Vec3 SceneObject::worldScale() const { return parent_ ? scaled(parent_->worldScale(), localScale_) : localScale_; }

// Scale first, then rotation, then translation. With the object at (10, 0, 0), scale 2 and no
// rotation, local (1, 0, 0) becomes (12, 0, 0).
Vec3 SceneObject::toWorld(Vec3 local) const { return position() + rotation() * scaled(worldScale(), local); }

// Recurses with `toWorld` up to the root, so the cost grows with depth and nothing is cached.
Vec3 SceneObject::position() const { return parent_ ? parent_->toWorld(localPosition_) : localPosition_; }

void SceneObject::setPosition(Vec3 world) {
    placeAt(world);
    touchTransform();
}

void SceneObject::placeAt(Vec3 world) {
    if (parent_) {
        Vec3 s = parent_->worldScale();
        // Undoes `toWorld` in reverse order. For an unrotated parent at (10, 0, 0) with scale 2,
        // world (14, 0, 0) is 4 away and gives local x = 2.
        Vec3 p = parent_->rotation().inverse() * (world - parent_->position());
        localPosition_ = {safeDivide(p.x, s.x), safeDivide(p.y, s.y), safeDivide(p.z, s.z)};
    } else {
        localPosition_ = world;
    }
}

void SceneObject::setPositionAndRotation(Vec3 world, Quat worldRotation) {
    placeAt(world);
    localRotation_ = parent_ ? parent_->rotation().inverse() * worldRotation : worldRotation;
    touchTransform();
}

void SceneObject::setSimulatedPose(Vec3 world, Quat worldRotation) {
    placeAt(world);
    localRotation_ = parent_ ? parent_->rotation().inverse() * worldRotation : worldRotation;
    // The version still counts up, but `notifyMoved` is left out, which is the difference from
    // `setPositionAndRotation`.
    ++transformVersion_;
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(Quat world) {
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
    touchTransform();
}

void SceneObject::setLocalPosition(Vec3 local) {
    localPosition_ = local;
    touchTransform();
}

void SceneObject::setLocalRotation(Quat local) {
    localRotation_ = local;
    touchTransform();
}

void SceneObject::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    touchTransform();
}

void SceneObject::lookAt(Vec3 target) {
    Vec3 direction = target - position();
    if (length(direction) == 0) return;
    setRotation(Quat::lookRotation(direction));
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    // Climbs from the new parent to the root; meeting this object there would close a loop and
    // make the recursive world getters endless. It runs before anything is changed, so a refusal
    // leaves the object as it was.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) throw StepFailure("cannot make '" + path() + "' a child of itself or of its own child");
    // Taken before the links change, since both depend on the current parent chain. The local
    // scale is not converted, so the world scale may change.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    auto& oldSiblings = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(oldSiblings, this);
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    setPosition(worldPosition);
    setRotation(worldRotation);
    bool wasActive = activeInHierarchy_;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (activeInHierarchy_ && !wasActive) scene_->objectActivated(*this);
}

void SceneObject::setParentKeepingScale(SceneObject* parent) {
    Vec3 world = worldScale();
    setParent(parent);
    // Read after re-parenting, when `parent_` is the new one. A world scale of 6 under a parent of
    // scale 2 gives a local scale of 3.
    Vec3 s = parent_ ? parent_->worldScale() : Vec3::one();
    setLocalScale({safeDivide(world.x, s.x), safeDivide(world.y, s.y), safeDivide(world.z, s.z)});
}

SceneObject& SceneObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw StepFailure("'" + path() + "' has no child " + std::to_string(index) + " (it has " +
                          std::to_string(children_.size()) + ")");
    return *children_[index];
}

void SceneObject::throwMissingComponent(std::size_t index, const std::type_info& type) const {
    // The index is shown counting from one, and only when it is not 0: index 1 reads "component #2
    // of type".
    throw StepFailure("'" + path() + "' has no " +
                      (index == 0 ? std::string{} : "component #" + std::to_string(index + 1) + " of type ") +
                      typeNameOf(type));
}

Component& SceneObject::attach(ComponentPtr<> component, const std::string& typeName) {
    Component& c = *component;
    c.object_ = this;
    c.typeName_ = &typeName;
    c.objectActive_ = activeInHierarchy_;
    c.refreshFrameHook();
    // Read before the move below empties the pointer. The reference `c` stays good, as the move
    // passes on ownership and leaves the component in place.
    const bool frameHook = component.get_deleter().arena->frameHook();
    components_.push_back(std::move(component));
    // By now the component is in the list with its object and type name set; its creation hook can
    // only run in the next call.
    c.attached();
    scene_->componentAttached(c, frameHook);
    return c;
}

ComponentArenas& SceneObject::arenas() const { return scene_->arenas(); }

void SceneObject::removeComponent(Component& component) {
    if (component.object_ != this || component.removed_) return;
    // Marked before it is switched off, so lookups made during `setEnabled` already skip it. The
    // memory stays until `endFrame`, so a component may remove itself from its own hook.
    component.removed_ = true;
    component.setEnabled(false);
    hasRemovedComponents_ = true;
    scene_->componentRemoved();
}

void SceneObject::eraseRemovedComponents() {
    if (!hasRemovedComponents_) return;
    std::erase_if(components_, [](const auto& c) { return c->removed_; });
    hasRemovedComponents_ = false;
}

void SceneObject::destroy() {
    if (destroyed_) return;
    // Set before the children are visited, and repeated calls end at the check above. The object
    // stays linked to its parent and readable until `endFrame`.
    destroyed_ = true;
    for (SceneObject* c : children_) c->destroy();
    scene_->objectDestroyed(*this);
}

void SceneObject::destroy(double seconds) {
    if (seconds <= 0) {
        destroy();
        return;
    }
    scene_->destroyLater(*this, seconds);
}

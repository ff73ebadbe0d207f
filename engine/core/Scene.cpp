/*
 * Keeps a scene's objects alive and drives their components through creation, start, frame and
 * removal. A component attached here is queued for its start hook and, if its type has a frame
 * hook, listed for frames; its creation hook waits until loading is over and its object is active.
 * Hooks run through `guarded`, so one that throws is reported and the rest go on. Destruction only
 * sets marks during a frame: `endFrame` purges the raw pointer lists and then frees the objects,
 * which keeps pointers valid while hooks run.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Events.h"
#include "engine/core/Time.h"

Scene::Scene(SceneServices services, int buildIndex, std::string file)
    : services_(services),
      buildIndex_(buildIndex),
      file_(std::move(file)),
      scheduler_(services.time, [this](Component& c, std::exception_ptr e) { reportFailure(c, "routine", e); }) {}

// Routines are cleared while their owning components still exist, and the flag keeps
// `objectActivated` from running creation hooks during teardown.
Scene::~Scene() {
    tearingDown_ = true;
    scheduler_.clear();
    // Children before parents, so no component outlives the objects it may look at.
    while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto& object = *objects_.emplace_back(std::make_unique<SceneObject>(*this, std::move(name)));
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&object);
    object.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    // Even without components this matters: it sets `created_`, so components added later run
    // their creation hook at once. While loading it does nothing and `finishLoading` does it
    // instead.
    if (object.activeInHierarchy_) objectActivated(object);
    return object;
}

SceneObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject& Scene::require(std::string_view name) const {
    if (SceneObject* o = find(name)) return *o;
    throw StepFailure("no active object named '" + std::string(name) + "'");
}

SceneObject* Scene::findAnywhere(std::string_view pathOrName) const {
    if (pathOrName.find('/') == std::string_view::npos) {
        for (const auto& o : objects_)
            if (!o->destroyed_ && o->name_ == pathOrName) return o.get();
        return nullptr;
    }
    // Walks one level per path part: for "Canvas/WinPanel" it looks for "Canvas" among the roots,
    // then for "WinPanel" among its children. The first match on a level is final; a later sibling
    // of the same name is not tried.
    const std::vector<SceneObject*>* level = &roots_;
    SceneObject* found = nullptr;
    while (!pathOrName.empty()) {
        auto slash = pathOrName.find('/');
        std::string_view part = pathOrName.substr(0, slash);
        pathOrName = slash == std::string_view::npos ? std::string_view{} : pathOrName.substr(slash + 1);
        auto it = std::find_if(level->begin(), level->end(),
                               [&](SceneObject* o) { return !o->destroyed_ && o->name_ == part; });
        if (it == level->end()) return nullptr;
        found = *it;
        level = &found->children_;
    }
    return found;
}

std::vector<SceneObject*> Scene::objectsInOrder() const {
    std::vector<SceneObject*> result;
    result.reserve(objects_.size());
    auto visit = [&](auto& self, SceneObject* o) -> void {
        result.push_back(o);
        for (SceneObject* c : o->children_) self(self, c);
    };
    for (SceneObject* r : roots_) visit(visit, r);
    return result;
}

void Scene::reportFailure(Component& component, const char* hook, std::exception_ptr failure) {
    // The scene file first, so a level designer knows where to look.
    std::string where = file_ + ": " + component.describe() + "." + hook + ": ";
    // Rethrowing is how the type behind an exception_ptr is recovered, so each kind gets its own
    // wording.
    try {
        std::rethrow_exception(failure);
    } catch (const StepFailure& e) {
        diagnostic(where + "step failed: " + e.what());
    } catch (const std::exception& e) {
        diagnostic(where + "error: " + e.what());
    } catch (...) {
        diagnostic(where + "unknown error");
    }
}

void Scene::diagnostic(std::string_view line) const {
    services_.events.publish(EventKind::Diagnostic, std::string(line));
}

void Scene::finishLoading() {
    // Cleared first, since `objectActivated` returns at once while loading.
    loading_ = false;
    // Works on a copy because creation hooks may add or re-parent roots. A root made by such a
    // hook is not in the copy, but `createObject` activates it itself.
    for (SceneObject* root : std::vector<SceneObject*>(roots_))
        if (root->activeInHierarchy_) objectActivated(*root);
}

void Scene::componentAttached(Component& component, bool frameHook) {
    // An empty frame hook has nothing to do: calling it would only cost a walk over memory.
    if (frameHook) frameList_.push_back(&component);
    pendingStart_.push_back(&component);
    // Otherwise creation is left to `createComponents`, when the object is next activated or
    // loading finishes.
    if (!loading_ && component.object().created_ && component.object().activeInHierarchy_) runCreate(component);
}

void Scene::runCreate(Component& component) {
    // Set before the hook, so activation from inside it cannot run it twice, and a hook that
    // throws is not tried again.
    component.created_ = true;
    guarded(component, "onCreate", [&] { component.onCreate(); });
}

void Scene::createComponents(SceneObject& object) {
    // Set before the loop: a component added by a creation hook is then created at once by
    // `componentAttached`, and the loop skips it when it gets there.
    object.created_ = true;
    // A creation hook may add components: index, not iterators.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.created_ && !c.removed_) runCreate(c);
    }
}

// Creates an object's components before those of its children; an inactive child ends the walk for
// its whole branch.
void Scene::objectActivated(SceneObject& object) {
    if (loading_ || tearingDown_ || !object.activeInHierarchy_) return;
    // Also creates components added while the object was inactive after its first activation.
    createComponents(object);
    for (std::size_t i = 0; i < object.children_.size(); ++i) objectActivated(*object.children_[i]);
}

void Scene::objectDestroyed(SceneObject&) { pendingRemovals_ = true; }

void Scene::runStartHooks() {
    if (pendingStart_.empty()) return;
    // The queue is swapped out first, so components attached by a start hook wait for the next
    // call. Disabled or inactive ones go back in the queue; removed ones are dropped.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->removed_ || c->object_->destroyed_) continue;
        if (c->created_ && c->enabled_ && c->objectActive_) {
            c->started_ = true;
            c->refreshFrameHook();
            guarded(*c, "onStart", [c] { c->onStart(); });
        } else {
            pendingStart_.push_back(c);
        }
    }
}

void Scene::runFrameHooks() {
    // Index, not iterators: a hook may add components, which wait for the next frame.
    const std::size_t count = frameList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = frameList_[i];
        if (c->runsFrameHook_) guarded(*c, "onFrame", [c] { c->onFrame(); });
    }
}

namespace {
// The standard heap functions put the greatest element in front, so "later" counts as less and the
// earliest removal leads. With equal due times the lower order wins: (2.0, 5) goes before (2.0,
// 7).
constexpr auto laterRemoval = [](const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; };
}  // namespace

void Scene::destroyLater(SceneObject& object, double seconds) {
    // The lifetime token goes along because the object may be freed before its time comes, leaving
    // the raw pointer dangling.
    timedRemovals_.push_back({time().scaledTime() + seconds, nextRemovalOrder_++, &object, object.lifetime()});
    std::push_heap(timedRemovals_.begin(), timedRemovals_.end(), laterRemoval);
}

void Scene::destroyDueObjects() {
    const double now = time().scaledTime();
    while (!timedRemovals_.empty() && timedRemovals_.front().due <= now) {
        std::pop_heap(timedRemovals_.begin(), timedRemovals_.end(), laterRemoval);
        TimedRemoval due = std::move(timedRemovals_.back());
        timedRemovals_.pop_back();
        if (!due.life.expired()) due.object->destroy();
    }
}

void Scene::endFrame() {
    // Comes before the flag check: destroying a due object sets `pendingRemovals_`, so it is
    // removed in this same pass.
    if (!timedRemovals_.empty()) destroyDueObjects();
    if (!pendingRemovals_) return;
    pendingRemovals_ = false;
    // Reads through both the component and its object, so the two component lists must be purged
    // before either is freed.
    auto gone = [](Component* c) { return c->removed_ || c->object_->destroyed_; };
    std::erase_if(frameList_, gone);
    std::erase_if(pendingStart_, gone);
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        o->eraseRemovedComponents();
        std::erase_if(o->children_, [](SceneObject* c) { return c->destroyed_; });
    }
    std::erase_if(roots_, [](SceneObject* o) { return o->destroyed_; });
    // Last, because this frees the objects, and the steps above still read `destroyed_` through
    // pointers to them.
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

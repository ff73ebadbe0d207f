/*
 * Picks which of a character's states runs and turns input into movement directions. Trigger hooks
 * and `switchTo` only write `requested_`; the next `step` takes it up through `change` and then
 * updates whichever state is current. The latest request before a step wins. The initial state is
 * the exception: `onStart` enters it directly.
 */
#include "engine/motion/MovementController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/motion/MotionSystem.h"
#include "engine/motion/MovementStateBase.h"
#include "engine/physics/Collider.h"

namespace {
// Shortens long vectors and leaves short ones: input (1, 1) has length 1.41 and becomes length 1,
// while a half-pushed stick keeps its 0.5.
Vec3 clampedToUnit(Vec3 v) {
    float len = length(v);
    return len > 1 ? v / len : v;
}
}  // namespace

MovementController::~MovementController() {
    if (system_) system_->removeController(*this);
}

void MovementController::onCreate() {
    // A second call must not register the controller twice, or it would be stepped twice.
    if (system_) return;
    system_ = &scene().systems().require<MotionSystem>();
    system_->addController(*this);
}

void MovementController::onStart() {
    started_ = true;
    if (!reference) scene().diagnostic("motion: " + describe() + " has no reference; movement follows the world's axes");
    MovementStateBase* first = state(initialState);
    if (!first && !initialState.empty())
        scene().diagnostic("motion: " + describe() + " has no state '" + initialState + "' to start in");
    // An unknown name has been reported by now and falls back to the first state, like an empty
    // one.
    if (!first) {
        auto all = object().all<MovementStateBase>();
        if (all.empty()) return;
        first = all.front();
    }
    // Set before the hook runs, so `EnterState` already sees itself as current. `CanEnterState` is
    // not asked for the initial state.
    current_ = first;
    scene().guarded(*first, "EnterState", [&] { first->EnterState(system_->stepLength(), nullptr); });
}

MovementStateBase* MovementController::state(std::string_view stateType) const {
    if (stateType.empty()) return nullptr;
    for (MovementStateBase* s : object().all<MovementStateBase>())
        if (s->typeName() == stateType) return s;
    return nullptr;
}

void MovementController::switchTo(std::string_view stateType) {
    MovementStateBase* next = state(stateType);
    if (!next) {
        scene().diagnostic("motion: " + describe() + " has no state '" + std::string(stateType) + "'");
        return;
    }
    requested_ = next;
}

// The state the controller is heading for: a pending request counts before the current state, so
// triggers between two steps build on each other.
MovementStateBase* MovementController::target() const {
    if (MovementStateBase* r = requested_.get()) return r;
    return current_.get();
}

void MovementController::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    for (MovementStateBase* s : object().all<MovementStateBase>()) {
        if (s->triggerTag.empty() || s->triggerTag != tag) continue;
        auto zone = std::find_if(zones_.begin(), zones_.end(), [&](const Zone& z) { return z.state.get() == s; });
        if (zone == zones_.end()) zone = zones_.insert(zones_.end(), Zone{s, 0});
        // Overlapping volumes with one tag count as one zone: the first takes `inside` from 0 to 1
        // and requests the state, the second makes it 2 and changes nothing.
        if (zone->inside++ > 0) continue;
        // Must read `target()` before the request below overwrites it.
        if (MovementStateBase* now = target(); now != s) returnTo_ = now;
        requested_ = s;
    }
}

void MovementController::onTriggerExit(Collider& other) {
    const std::string& tag = other.object().tag();
    for (Zone& zone : zones_) {
        MovementStateBase* s = zone.state.get();
        if (!s || s->triggerTag != tag || zone.inside == 0) continue;
        // With two volumes, leaving one gives 1 and the state stays; leaving the other gives 0. If
        // something else has been requested or entered meanwhile, that choice stands.
        if (--zone.inside > 0 || target() != s) continue;
        MovementStateBase* back = returnTo_.get();
        if (!back) back = state(initialState);
        if (!back) {
            auto all = object().all<MovementStateBase>();
            back = all.empty() ? nullptr : all.front();
        }
        if (back && back != s) requested_ = back;
    }
}

void MovementController::step(float dt) {
    if (!started_) return;
    if (MovementStateBase* next = requested_.get()) {
        // Cleared before the change, so a request made inside its hooks survives to the next step
        // and a refused one isn't retried.
        requested_ = {};
        if (next != current_.get()) change(*next, dt);
    }
    MovementStateBase* s = current_.get();
    if (s && s->enabled()) scene().guarded(*s, "UpdateState", [&] { s->UpdateState(dt); });
}

void MovementController::change(MovementStateBase& next, float dt) {
    // Stays false if the check throws, so a failing check refuses the change.
    bool allowed = false;
    scene().guarded(next, "CanEnterState", [&] { allowed = next.CanEnterState(); });
    if (!allowed) return;
    MovementStateBase* old = current_.get();
    if (old) scene().guarded(*old, "ExitState", [&] { old->ExitState(dt, &next); });
    // Switched between the two hooks: `ExitState` still finds the old state current, `EnterState`
    // the new one.
    current_ = &next;
    scene().guarded(next, "EnterState", [&] { next.EnterState(dt, old); });
}

Vec3 MovementController::movementReference(const InputActions& input) const {
    const SceneObject* ref = reference.get();
    Vec3 right = ref ? ref->right() : Vec3::right();
    Vec3 forward = ref ? ref->forward() : Vec3::forward();
    return clampedToUnit(right * input.moveX + forward * input.moveY);
}

Vec3 MovementController::groundMovement(const InputActions& input, Vec3 up) const {
    const SceneObject* ref = reference.get();
    Vec3 right = ref ? ref->right() : Vec3::right();
    Vec3 forward = ref ? ref->forward() : Vec3::forward();
    // Drops the part along `up` and restores full length, so a tilted camera doesn't slow walking:
    // forward (0, -0.6, 0.8) becomes (0, 0, 1).
    auto flat = [&](Vec3 v) { return normalized(v - up * dot(v, up)); };
    Vec3 r = flat(right), f = flat(forward);
    // A reference looking straight down: its up is the way ahead on screen.
    if (length(f) == 0 && ref) f = flat(ref->up());
    // A reference rolled on its side has its right along `up`; the cross product rebuilds it, up y
    // and forward z giving x.
    if (length(r) == 0) r = normalized(cross(up, f));
    return clampedToUnit(r * input.moveX + f * input.moveY);
}

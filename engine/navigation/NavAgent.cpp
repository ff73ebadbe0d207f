#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/navigation/Navigation.h"

namespace {
// Corners looked ahead: enough to brake for the end of most ways in time.
constexpr int kLookAhead = 8;
// Closer than this to the end of the way counts as there.
constexpr float kArrived = 1e-3f;
// The object counts as moved by code when it is this far from where the agent put it.
constexpr float kMovedByCode = 1e-4f;

float moveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

float yawOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * 180 / std::numbers::pi_v<float>; }

// Length of the way from `from` through `corners`.
float lengthThrough(Vec3 from, const std::vector<Vec3>& corners) {
    float total = 0;
    for (Vec3 c : corners) {
        total += distance(from, c);
        from = c;
    }
    return total;
}
}  // namespace

NavAgent::NavAgent() = default;

NavAgent::~NavAgent() {
    if (navigation_) navigation_->removeAgent(*this);
}

void NavAgent::onCreate() {
    if (navigation_) return;
    navigation_ = &scene().systems().require<Navigation>();
    navigation_->addAgent(*this);
}

bool NavAgent::ensureRoute() {
    const std::shared_ptr<const NavMesh>* mesh = navigation_ ? &navigation_->mesh() : nullptr;
    if (!mesh || !*mesh) {
        route_.reset();
        walking_ = false;
        if (!reportedNoMesh_)
            scene().diagnostic("navigation: agent " + object().path() + " has no navigation mesh to walk on");
        reportedNoMesh_ = true;
        return false;
    }
    if (!route_ || &route_->mesh() != mesh->get()) {
        route_ = std::make_unique<NavRoute>(*mesh);
        route_->place(object().position() - Vec3::up() * baseOffset);
        lastWritten_ = object().position();
        walking_ = false;
    } else {
        takeUpObjectPosition();
    }
    return true;
}

void NavAgent::takeUpObjectPosition() {
    if (distance(object().position(), lastWritten_) <= kMovedByCode) return;
    route_->place(object().position() - Vec3::up() * baseOffset);
    lastWritten_ = object().position();
    if (walking_) route_->plan(target_);
}

bool NavAgent::setDestination(Vec3 target) {
    if (!ensureRoute()) return false;
    // The same destination again (a patrol sets it every frame) keeps the way already planned.
    if (hasTarget_ && target == target_) return true;
    target_ = target;
    hasTarget_ = true;
    route_->plan(target);
    walking_ = true;
    return true;
}

Vec3 NavAgent::destination() const {
    if (route_) return route_->end();
    return object().position() - Vec3::up() * baseOffset;
}

float NavAgent::remainingDistance() const {
    if (!walking_ || !route_) return 0;
    bool reachesEnd = false;
    return lengthThrough(route_->position(), route_->corners(kLookAhead, reachesEnd));
}

void NavAgent::warp(Vec3 position) {
    if (!ensureRoute()) return;
    route_->place(position - Vec3::up() * baseOffset);
    object().setPosition(route_->position() + Vec3::up() * baseOffset);
    lastWritten_ = object().position();
    walking_ = false;
    hasTarget_ = false;
    currentSpeed_ = 0;
    velocity_ = {};
}

void NavAgent::advance(float dt) {
    // Finding the route may end the walk: no mesh, or the mesh of a newly loaded scene.
    if (!walking_ || dt <= 0 || !ensureRoute() || !walking_) {
        velocity_ = {};
        return;
    }
    bool reachesEnd = false;
    std::vector<Vec3> corners = route_->corners(kLookAhead, reachesEnd);
    Vec3 from = route_->position();
    float left = lengthThrough(from, corners);
    float toStop = reachesEnd ? left - stoppingDistance : std::numeric_limits<float>::infinity();
    if (corners.empty() || toStop <= kArrived) {
        walking_ = false;
        currentSpeed_ = 0;
        velocity_ = {};
        return;
    }
    // Brake so as to come to rest at the stopping distance.
    float wanted = speed;
    if (acceleration > 0 && reachesEnd) wanted = std::min(wanted, std::sqrt(2 * acceleration * toStop));
    currentSpeed_ = acceleration > 0 ? moveTowards(currentSpeed_, wanted, acceleration * dt) : wanted;
    float step = std::min({currentSpeed_ * dt, toStop, left});

    Vec3 at = from;
    for (Vec3 corner : corners) {
        float d = distance(at, corner);
        if (step <= d) {
            if (d > 0) at += (corner - at) * (step / d);
            break;
        }
        step -= d;
        at = corner;
    }
    route_->moveTowards(at);
    Vec3 now = route_->position();
    velocity_ = (now - from) / dt;
    object().setPosition(now + Vec3::up() * baseOffset);
    lastWritten_ = object().position();
    turnTowards(now - from, dt);
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
    direction.y = 0;
    if (length(direction) < 1e-6f) return;
    float current = yawOf(object().forward());
    float turn = std::remainder(yawOf(direction) - current, 360.0f);
    if (angularSpeed > 0) turn = std::clamp(turn, -angularSpeed * dt, angularSpeed * dt);
    float yaw = (current + turn) * std::numbers::pi_v<float> / 180;
    object().setRotation(Quat::lookRotation({std::sin(yaw), 0, std::cos(yaw)}));
}

#include "engine/motion/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/motion/MotionSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// Moves shorter than this are not swept.
constexpr float kTinyMove = 1e-6f;
// A slide ends after this many contacts in one move (a corner takes two).
constexpr int kSlideContacts = 4;

Vec3 unitAxis(int axis) { return axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward(); }

// How far beyond its capsule a body still counts as walked into.
constexpr float kPushReach = 0.05f;

bool isWithin(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

Vec3 nearestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

Quat normalizedQuat(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat::identity();
}
}  // namespace

CharacterMotor::~CharacterMotor() {
    if (system_) system_->removeMotor(*this);
}

void CharacterMotor::onCreate() {
    if (system_) return;
    physics_ = &scene().systems().require<PhysicsWorld>();
    system_ = &scene().systems().require<MotionSystem>();
    collider_ = object().find<CapsuleCollider>();
    if (collider_)
        collider_->setCharacterBody(true);
    else
        scene().diagnostic("motion: " + describe() + " has no CapsuleCollider on its object, so it does not move");
    system_->addMotor(*this);
}

Vec3 CharacterMotor::verticalVelocity() const {
    Vec3 u = up();
    return u * dot(velocity_, u);
}

void CharacterMotor::setVerticalVelocity(Vec3 v) { velocity_ = velocity_ - verticalVelocity() + v; }

Vec3 CharacterMotor::up() const { return object().up(); }

Vec3 CharacterMotor::forward() const { return object().forward(); }

void CharacterMotor::setUp(Vec3 direction) {
    Vec3 to = normalized(direction);
    if (length(to) == 0) return;
    Vec3 from = up();
    Vec3 axis = cross(from, to);
    float sine = length(axis), cosine = dot(from, to);
    Quat turn;
    if (sine < 1e-6f) {
        if (cosine > 0) return;
        turn = Quat::angleAxis(180, object().right());  // upside down: over the forward direction
    } else {
        turn = Quat::angleAxis(std::atan2(sine, cosine) / kDegToRad, axis);
    }
    object().setRotation(normalizedQuat(turn * object().rotation()));
}

void CharacterMotor::setForward(Vec3 direction) {
    Vec3 u = up();
    Vec3 flat = direction - u * dot(direction, u);
    if (length(flat) < 1e-6f) return;
    object().setRotation(normalizedQuat(Quat::lookRotation(flat, u)));
}

std::optional<Capsule> CharacterMotor::capsule() const {
    if (!collider_) return std::nullopt;
    ColliderShape shape = collider_->shape();
    Vec3 scale = object().worldScale();
    GeometryResult result = makeGeometry(shape, scale);
    if (!result.geometry) return std::nullopt;
    Quat rotation = object().rotation();
    Vec3 centre = object().position() + rotation * scaledCenter(shape, scale);
    Vec3 half = rotation * unitAxis(result.geometry->axis) * result.geometry->halfSegment;
    return Capsule{centre - half, centre + half, result.geometry->radius};
}

bool CharacterMotor::standsOn(const SweepHit& hit) const {
    if (walkable(hit.normal)) return true;
    // The rounded bottom resting on an edge touches it at a slant; what counts is the surface
    // beyond the edge, straight below a point just past it.
    Vec3 u = up_;
    if (dot(hit.normal, u) <= 0) return false;
    Vec3 beyond = normalized(u * dot(hit.normal, u) - hit.normal);
    Vec3 from = hit.point + beyond * 0.02f + u * 0.05f;
    auto below = physics_->raycast({from, -u}, 0.1f, mask_);
    return below && below->collider == hit.collider && walkable(below->normal);
}

bool CharacterMotor::walkable(Vec3 normal) const { return dot(normal, up_) >= std::cos(slopeLimit * kDegToRad) - 1e-5f; }

int CharacterMotor::layerMask() const {
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (physics_->layersCollide(object().layer(), layer)) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void CharacterMotor::shift(Vec3 by) {
    at_ += by;
    body_.a += by;
    body_.b += by;
}

void CharacterMotor::move(float dt) {
    if (!enabled() || !collider_ || !collider_->enabled() || !object().activeInHierarchy()) return;
    if (constrainRotation) setUp(constrainedUp);
    auto placed = capsule();
    if (!placed) return;
    // The move only translates: the capsule and the up direction are taken once, and the
    // object is placed where the move ends.
    body_ = *placed;
    at_ = object().position();
    up_ = up();
    mask_ = layerMask();
    depenetrate();

    Vec3 u = up_;
    Vec3 motion = velocity_ * dt;
    Vec3 vertical = u * dot(motion, u);
    Vec3 lateral = motion - vertical;
    bool wasGrounded = grounded();
    Vec3 start = at_;
    Vec3 velocityBefore = velocity_;
    Slide plain = slide(lateral, true);
    if (plain.blocked && wasGrounded && stepHeight > 0) stepUp(start, lateral, plain, velocityBefore);
    push(velocityBefore - u * dot(velocityBefore, u));
    slide(vertical, false);
    probeGround(wasGrounded && dot(velocity_, u) <= 1e-4f);
    object().setPosition(at_);
}

CharacterMotor::Slide CharacterMotor::slide(Vec3 motion, bool lateral) {
    Slide s;
    Vec3 u = up_;
    Vec3 remaining = motion;
    for (int contact = 0; contact < kSlideContacts; ++contact) {
        float len = length(remaining);
        if (len < kTinyMove) break;
        Vec3 dir = remaining / len;
        auto hit = physics_->sweepCapsule(body_, dir, len + skinWidth, mask_, &object());
        if (!hit) {
            shift(remaining);
            s.moved += remaining;
            break;
        }
        float travel = std::clamp(hit->distance - skinWidth, 0.0f, len);
        shift(dir * travel);
        s.moved += dir * travel;
        Vec3 n = hit->normal;
        if (walkable(n)) {
            s.landed = true;
        } else if (lateral) {
            s.blocked = true;
            // Steep ground is a wall to walking: slide around it, never up it.
            Vec3 flat = n - u * dot(n, u);
            if (length(flat) > 1e-4f) n = normalized(flat);
        }
        remaining = dir * (len - travel);
        if (float into = dot(remaining, n); into < 0) remaining -= n * into;
        // Walking up ground it stands on turns the move, not the velocity: it would carry the
        // body on upward past the top of a slope.
        if (lateral && walkable(n)) continue;
        if (float into = dot(velocity_, n); into < 0) velocity_ -= n * into;
    }
    return s;
}

void CharacterMotor::stepUp(Vec3 start, Vec3 lateral, const Slide& plain, Vec3 velocityBefore) {
    Vec3 plainEnd = at_;
    Vec3 plainVelocity = velocity_;
    Vec3 u = up_;
    auto across = [&](Vec3 moved) { return length(moved - u * dot(moved, u)); };

    shift(start - at_);
    velocity_ = velocityBefore;
    Capsule before = body_;
    float base = std::min(dot(before.a, u), dot(before.b, u)) - before.radius;
    Slide raise = slide(u * stepHeight, false);
    Slide over = slide(lateral, true);
    float raised = dot(raise.moved, u);
    auto down = physics_->sweepCapsule(body_, -u, raised + 2 * skinWidth, mask_, &object());
    // What it lands on may stand no higher than a step above where its feet were: the rounded
    // bottom would otherwise roll up the edge of anything a little higher.
    bool low = down && dot(down->point, u) - base <= stepHeight + 2 * skinWidth;
    if (low && standsOn(*down) && across(over.moved) > across(plain.moved) + 1e-4f) {
        shift(-u * std::max(0.0f, down->distance - skinWidth));
        return;
    }
    shift(plainEnd - at_);
    velocity_ = plainVelocity;
}

void CharacterMotor::push(Vec3 walk) {
    float speed = length(walk);
    if (speed < kTinyMove) return;
    Vec3 along = normalized(walk);
    Vec3 u = up_;
    // Spheres strung along the capsule's core cover it, and a little more.
    Vec3 core = body_.b - body_.a;
    int spheres = 2 + static_cast<int>(length(core) / std::max(body_.radius, 0.05f));
    std::vector<RigidBody*> pushed;
    const float feet = std::min(dot(body_.a, u), dot(body_.b, u)) - body_.radius;
    for (int i = 0; i < spheres; ++i) {
        Vec3 centre = body_.a + core * (static_cast<float>(i) / static_cast<float>(spheres - 1));
        for (Collider* collider : physics_->overlapSphere(centre, body_.radius + kPushReach, mask_)) {
            RigidBody* body = collider->attachedBody();
            if (!body || body->isKinematic() || isWithin(&body->object(), object())) continue;
            if (std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
            // Only what lies ahead of the walk is pushed; what it backs away from stays.
            auto bounds = collider->worldBounds();
            // What is low enough to step over (a splinter of glass on the floor) is walked over,
            // not shoved along in front of the walk.
            if (bounds) {
                const Vec3 half = (bounds->max - bounds->min) * 0.5f;
                const float top = dot(bounds->centre(), u) + std::abs(half.x * u.x) + std::abs(half.y * u.y) + std::abs(half.z * u.z);
                if (top - feet <= stepHeight) continue;
            }
            Vec3 at = bounds ? bounds->centre() : body->position();
            Vec3 offset = at - nearestOnSegment(body_.a, body_.b, at);
            if (dot(offset - u * dot(offset, u), along) <= 0) continue;
            pushed.push_back(body);
            float missing = speed - dot(body->velocity(), along);
            if (missing > 0) body->addForce(along * (body->mass() * missing), ForceMode::Impulse);
        }
    }
}

void CharacterMotor::depenetrate() {
    // Something moved into the body (a door, a moving wall), or code put it down touching the
    // floor: step out the shortest way, to the skin's gap that sweeps along surfaces rely on.
    for (int pass = 0; pass < kSlideContacts; ++pass) {
        auto contacts = physics_->capsuleContacts(body_, skinWidth / 2, mask_, &object());
        const CapsuleContact* deepest = nullptr;
        for (const CapsuleContact& c : contacts)
            if (c.separation.gap < skinWidth / 2 && (!deepest || c.separation.gap < deepest->separation.gap)) deepest = &c;
        if (!deepest) return;
        Vec3 n = deepest->separation.normal;
        shift(n * (skinWidth - deepest->separation.gap));
        if (walkable(n)) {
            if (float down = dot(velocity_, up_); down < 0) velocity_ -= up_ * down;
        } else if (float into = dot(velocity_, n); into < 0) {
            velocity_ -= n * into;
        }
    }
}

void CharacterMotor::probeGround(bool snap) {
    Vec3 u = up_;
    float reach = 2 * skinWidth + (snap ? stepHeight : 0);
    auto hit = physics_->sweepCapsule(body_, -u, reach, mask_, &object());
    if (!hit || !standsOn(*hit)) {
        grounded_ = false;
        groundNormal_ = u;
        return;
    }
    grounded_ = true;
    groundNormal_ = hit->normal;
    if (hit->distance > skinWidth) shift(-u * (hit->distance - skinWidth));
    // Standing stops a fall; the way along the ground is the walk's own.
    if (float down = dot(velocity_, u); down < 0) velocity_ -= u * down;
}

#include "engine/physics/bullet/ContactEvents.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace {

// Contact points this close, or that took an impulse, count as touching.
constexpr float kTouchDistance = 0;

std::uint64_t keyOf(const ColliderRecord& a, const ColliderRecord& b, bool trigger) {
    return (std::uint64_t{a.serial} << 33) | (std::uint64_t{b.serial} << 1) | (trigger ? 1u : 0u);
}

}  // namespace

void ContactEvents::afterStep() {
    contacts_.clear();
    collect(contacts_);
    deliver(contacts_);
}

void ContactEvents::dropDead() {
    std::erase_if(touching_, [](const Contact& c) { return !c.a->alive || !c.b->alive; });
}

void ContactEvents::clear() {
    touching_.clear();
    contacts_.clear();
}

void ContactEvents::collect(std::vector<Contact>& out) const {
    const btCollisionDispatcher& dispatcher = state_.dispatcher();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const ProxyInfo* i0 = infoOf(m->getBody0());
        const ProxyInfo* i1 = infoOf(m->getBody1());
        if (!i0 || !i1) continue;
        std::size_t first = out.size();  // points of one manifold mostly share their pair
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance && p.getAppliedImpulse() <= 0) continue;
            ColliderRecord* c0 = colliderOf(*i0, p.m_index0);
            ColliderRecord* c1 = colliderOf(*i1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Vec3 impulse = fromBullet(p.m_normalWorldOnB) * p.getAppliedImpulse();  // onto body 0
            bool swap = c1->serial < c0->serial;
            Contact contact;
            contact.a = swap ? c1 : c0;
            contact.b = swap ? c0 : c1;
            contact.trigger = c0->trigger || c1->trigger;
            contact.key = keyOf(*contact.a, *contact.b, contact.trigger);
            contact.impulseOnA = swap ? -impulse : impulse;
            contact.strongest = p.getAppliedImpulse();
            contact.point = (fromBullet(p.getPositionWorldOnA()) + fromBullet(p.getPositionWorldOnB())) * 0.5f;
            auto same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                     [&](const Contact& c) { return c.key == contact.key; });
            if (same == out.end()) {
                out.push_back(contact);
                continue;
            }
            same->impulseOnA += contact.impulseOnA;
            if (contact.strongest > same->strongest) {
                same->strongest = contact.strongest;
                same->point = contact.point;
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    // One entry per pair of colliders, impulses summed.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].key == out[i].key) {
            Contact& c = out[kept - 1];
            c.impulseOnA += out[i].impulseOnA;
            if (out[i].strongest > c.strongest) {
                c.strongest = out[i].strongest;
                c.point = out[i].point;
            }
        } else {
            out[kept++] = out[i];
        }
    }
    out.resize(kept);
    std::erase_if(out, [this](const Contact& c) {
        const ColliderRecord& a = *c.a;
        const ColliderRecord& b = *c.b;
        if (a.body && a.body == b.body) return true;
        if (!state_.layersCollide(a.layer, b.layer)) return true;
        if (c.trigger) return !(a.body || a.character || b.body || b.character);
        return !((a.body && !a.body->kinematic) || (b.body && !b.body->kinematic));
    });
}

namespace {

enum class Hook { Exit, Enter, Collide };

const char* hookName(Hook hook) {
    switch (hook) {
        case Hook::Exit: return "onTriggerExit";
        case Hook::Enter: return "onTriggerEnter";
        case Hook::Collide: return "onCollision";
    }
    return "";
}

Vec3 velocityAt(const ColliderRecord& record, Vec3 point) {
    const BodyRecord* b = record.body;
    if (!b || !b->inWorld()) return {};
    if (b->kinematic) return fromBullet(b->body->getLinearVelocity());
    Vec3 arm = point - fromBullet(b->body->getCenterOfMassPosition());
    return b->preStepVelocity + cross(b->preStepAngular, arm);
}

}  // namespace

struct ContactEvents::Event {
    Hook hook;
    Contact contact;
};

void ContactEvents::forget(const Contact& contact) {
    auto at = std::lower_bound(touching_.begin(), touching_.end(), contact,
                               [](const Contact& x, const Contact& y) { return x.key < y.key; });
    if (at != touching_.end() && at->key == contact.key) touching_.erase(at);
}

void ContactEvents::deliver(std::vector<Contact>& current) {
    std::vector<Event> events;
    std::vector<Event> enters, collisions;
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < current.size()) {
        if (j == current.size() || (i < touching_.size() && touching_[i].key < current[j].key)) {
            if (touching_[i].trigger) events.push_back({Hook::Exit, touching_[i]});
            ++i;
        } else if (i == touching_.size() || current[j].key < touching_[i].key) {
            (current[j].trigger ? enters : collisions).push_back({current[j].trigger ? Hook::Enter : Hook::Collide, current[j]});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    std::swap(touching_, current);  // both keep their capacity for the next step
    if (events.empty() && enters.empty() && collisions.empty()) return;
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), collisions.begin(), collisions.end());

    state_.delivering = true;
    const std::uint64_t epoch = state_.epoch;
    auto sendTo = [&](SceneObject& target, Hook hook, auto&& call) {
        if (!target.activeInHierarchy() || target.destroyed()) return;
        for (Component* component : target.all<Component>()) {
            if (epoch != state_.epoch) return;
            target.scene().guarded(*component, hookName(hook), [&] { call(*component); });
        }
    };
    auto side = [&](const Event& e, const ColliderRecord& self, const ColliderRecord& other, Vec3 impulse) {
        Collision collision;
        if (e.hook == Hook::Collide) {
            collision.collider = other.collider;
            collision.object = &ownerObject(other);
            collision.impulse = impulse;
            collision.point = e.contact.point;
            collision.relativeVelocity = velocityAt(other, e.contact.point) - velocityAt(self, e.contact.point);
        }
        auto call = [&](Component& c) {
            if (e.hook == Hook::Exit)
                c.onTriggerExit(*other.collider);
            else if (e.hook == Hook::Enter)
                c.onTriggerEnter(*other.collider);
            else
                c.onCollision(collision);
        };
        SceneObject& own = self.collider->object();
        SceneObject* bodyObject = self.body ? &self.body->component->object() : nullptr;
        sendTo(own, e.hook, call);
        if (bodyObject && bodyObject != &own && epoch == state_.epoch) sendTo(*bodyObject, e.hook, call);
    };
    auto takingPart = [](const ColliderRecord& r) {
        return r.alive && r.collider->enabled() && r.collider->object().activeInHierarchy();
    };
    for (const Event& e : events) {
        if (epoch != state_.epoch) break;
        const ColliderRecord& a = *e.contact.a;
        const ColliderRecord& b = *e.contact.b;
        if (!a.alive || !b.alive) continue;
        // An earlier hook of this step switched one of them off: that contact never happened,
        // so it gets no hooks now and no exit later.
        if (e.hook != Hook::Exit && !(takingPart(a) && takingPart(b))) {
            if (e.hook == Hook::Enter) forget(e.contact);
            continue;
        }
        side(e, a, b, e.contact.impulseOnA);
        if (epoch == state_.epoch && a.alive && b.alive) side(e, b, a, -e.contact.impulseOnA);
    }
    state_.delivering = false;
    state_.graveyard.clear();
    state_.bodyGraveyard.clear();
}

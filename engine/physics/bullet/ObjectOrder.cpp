#include "engine/physics/bullet/ObjectOrder.h"

#include "engine/physics/bullet/BulletRecords.h"

namespace {

int& placeOf(btCollisionObject& object) { return static_cast<ProxyInfo*>(object.getUserPointer())->place; }

void put(btAlignedObjectArray<btCollisionObject*>& list, int at, btCollisionObject* object) {
    list[at] = object;
    object->setWorldArrayIndex(at);
}

}  // namespace

bool ObjectOrder::holds(const btAlignedObjectArray<btCollisionObject*>& list) const {
    int next = 0;
    for (std::size_t i = 0; i < all_.size(); ++i) {
        btCollisionObject* object = all_[i];
        if (static_cast<const ProxyInfo*>(object->getUserPointer())->place != static_cast<int>(i)) return false;
        if (object->getWorldArrayIndex() < 0) continue;
        if (next >= list.size() || list[next] != object || object->getWorldArrayIndex() != next) return false;
        ++next;
    }
    return next == list.size();
}

void ObjectOrder::entered(btCollisionObject& object) {
    placeOf(object) = static_cast<int>(all_.size());
    all_.push_back(&object);
}

void ObjectOrder::leave(btCollisionObject& object, btAlignedObjectArray<btCollisionObject*>& list) {
    int& place = placeOf(object);
    if (place < 0) return;
    const auto at = static_cast<std::size_t>(place);
    btCollisionObject* last = all_.back();
    const int listed = object.getWorldArrayIndex();
    place = -1;
    all_[at] = last;
    all_.pop_back();
    if (last != &object) placeOf(*last) = static_cast<int>(at);
    if (listed >= 0) object.setWorldArrayIndex(-1);
    const bool lastListed = last != &object && last->getWorldArrayIndex() >= 0;
    if (listed >= 0 && (lastListed || last == &object)) {
        // Bullet's own swap: the last of the full order is the last of its list too.
        const int end = list.size() - 1;
        if (listed < end) put(list, listed, list[end]);
        list.pop_back();
        return;
    }
    if (listed >= 0) {
        // A static object takes its place: the moving ones after it close up.
        for (int i = listed; i + 1 < list.size(); ++i) put(list, i, list[i + 1]);
        list.pop_back();
        return;
    }
    if (!lastListed) return;
    // A static object left and the last moving one takes its place in the full order: in
    // Bullet's list it goes before the first moving object that follows that place.
    int to = list.size() - 1;
    for (std::size_t i = at + 1; i < all_.size(); ++i)
        if (const int index = all_[i]->getWorldArrayIndex(); index >= 0) {
            to = index;
            break;
        }
    for (int i = list.size() - 1; i > to; --i) put(list, i, list[i - 1]);
    put(list, to, last);
}

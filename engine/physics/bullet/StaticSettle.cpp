#include "engine/physics/bullet/StaticSettle.h"

#include <algorithm>
#include <array>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace {

constexpr int kFixedStage = btDbvtBroadphase::STAGECOUNT;

// Bullet's stage lists: doubly linked through links[0] (previous) and links[1] (next).
void unlink(btDbvtProxy& proxy, btDbvtProxy*& list) {
    if (proxy.links[0])
        proxy.links[0]->links[1] = proxy.links[1];
    else
        list = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
}

void linkFirst(btDbvtProxy& proxy, btDbvtProxy*& list) {
    proxy.links[0] = nullptr;
    proxy.links[1] = list;
    if (list) list->links[0] = &proxy;
    list = &proxy;
}

btDbvtProxy& proxyOf(const btDbvtNode& leaf) { return *static_cast<btDbvtProxy*>(leaf.data); }

bool staticObject(const btDbvtProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return object && (object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
}

void toFixedStage(btDbvtBroadphase& broadphase, btDbvtProxy& proxy) {
    unlink(proxy, broadphase.m_stageRoots[proxy.stage]);
    linkFirst(proxy, broadphase.m_stageRoots[kFixedStage]);
    proxy.stage = kFixedStage;
}

// Bullet's own way of moving one leaf between the trees (it makes or frees the inner node).
void moveOne(btDbvtBroadphase& broadphase, btDbvtNode* leaf) {
    btDbvtProxy& proxy = proxyOf(*leaf);
    btDbvtVolume volume = leaf->volume;
    broadphase.m_sets[0].remove(leaf);
    proxy.leaf = broadphase.m_sets[1].insert(volume, &proxy);
    toFixedStage(broadphase, proxy);
}

void gather(const btDbvt& tree, std::vector<btDbvtNode*>& leaves, std::vector<btDbvtNode*>& inner) {
    if (!tree.m_root) return;
    std::vector<btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isleaf()) {
            leaves.push_back(node);
        } else {
            inner.push_back(node);
            stack.push_back(node->childs[1]);
            stack.push_back(node->childs[0]);
        }
    }
}

/// An axis-aligned box in plain floats, grown point by point.
struct Box {
    std::array<float, 3> min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    std::array<float, 3> max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};

    void grow(const std::array<float, 3>& low, const std::array<float, 3>& high) {
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], low[a]);
            max[a] = std::max(max[a], high[a]);
        }
    }
    void grow(const Box& other) { grow(other.min, other.max); }
    float halfArea() const {
        float x = max[0] - min[0], y = max[1] - min[1], z = max[2] - min[2];
        return x * y + y * z + z * x;
    }
    btDbvtVolume volume() const {
        return btDbvtVolume::FromMM(btVector3(min[0], min[1], min[2]), btVector3(max[0], max[1], max[2]));
    }
};

// A leaf's box and centre kept beside it: the splits read the items in order, never the
// scattered leaves.
struct Item {
    std::array<float, 3> centre, min, max;
    btDbvtNode* leaf;
};

Item itemOf(btDbvtNode* leaf) {
    const btVector3 &low = leaf->volume.Mins(), &high = leaf->volume.Maxs();
    Item item{{}, {low.x(), low.y(), low.z()}, {high.x(), high.y(), high.z()}, leaf};
    for (int a = 0; a < 3; ++a) item.centre[a] = (item.min[a] + item.max[a]) * 0.5f;
    return item;
}

/// A range of items still to be split: their bounds, the bounds of their centres, and where
/// the node made for them goes.
struct Task {
    std::size_t begin, end;
    Box bounds, centres;
    btDbvtNode* parent;
    int side;
};

void measure(const std::vector<Item>& items, Task& task) {
    task.bounds = task.centres = Box{};
    for (std::size_t i = task.begin; i < task.end; ++i) {
        task.bounds.grow(items[i].min, items[i].max);
        task.centres.grow(items[i].centre, items[i].centre);
    }
}

// Splits the task's items where the surface areas of the two sides, weighted by their counts,
// are least, over a few bins along the widest spread of centres; fills in both sides' bounds.
void split(std::vector<Item>& items, const Task& task, Task& left, Task& right) {
    left = {task.begin, task.end, {}, {}, nullptr, 0};
    right = {task.end, task.end, {}, {}, nullptr, 1};
    const Box& c = task.centres;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (c.max[a] - c.min[a] > c.max[axis] - c.min[axis]) axis = a;
    const float extent = c.max[axis] - c.min[axis];
    const std::size_t count = task.end - task.begin;
    if (count == 2 || !(extent > 0)) {  // every centre in one place: halve by count
        left.end = right.begin = task.begin + count / 2;
        measure(items, left);
        measure(items, right);
        return;
    }

    constexpr int kBins = 16;
    struct Bin {
        Box bounds, centres;
        std::size_t count = 0;
    };
    std::array<Bin, kBins> bins;
    const float scale = kBins / extent;
    auto binOf = [&](const Item& item) { return std::min(kBins - 1, static_cast<int>((item.centre[axis] - c.min[axis]) * scale)); };
    for (std::size_t i = task.begin; i < task.end; ++i) {
        Bin& bin = bins[binOf(items[i])];
        bin.bounds.grow(items[i].min, items[i].max);
        bin.centres.grow(items[i].centre, items[i].centre);
        ++bin.count;
    }
    // Cost of the right side from each bin on, then the best cut sweeping from the left.
    std::array<float, kBins> rightCost{};
    Box rightBounds;
    std::size_t rightCount = 0;
    for (int b = kBins - 1; b > 0; --b) {
        rightBounds.grow(bins[b].bounds);
        rightCount += bins[b].count;
        rightCost[b] = rightCount ? rightBounds.halfArea() * static_cast<float>(rightCount) : 0;
    }
    Box leftBounds;
    std::size_t leftCount = 0;
    int best = 0;
    float bestCost = 0;
    for (int b = 1; b < kBins; ++b) {
        leftBounds.grow(bins[b - 1].bounds);
        leftCount += bins[b - 1].count;
        if (leftCount == 0 || leftCount == count) continue;
        float cost = leftBounds.halfArea() * static_cast<float>(leftCount) + rightCost[b];
        if (best == 0 || cost < bestCost) {
            best = b;
            bestCost = cost;
        }
    }
    // The centres span the bins, so the first and last bins hold items and a cut exists.
    for (int b = 0; b < kBins; ++b) {
        Task& side = b < best ? left : right;
        side.bounds.grow(bins[b].bounds);
        side.centres.grow(bins[b].centres);
    }
    auto first = items.begin() + static_cast<std::ptrdiff_t>(task.begin);
    auto cut = std::partition(first, items.begin() + static_cast<std::ptrdiff_t>(task.end), [&](const Item& item) { return binOf(item) < best; });
    left.end = right.begin = task.begin + static_cast<std::size_t>(cut - first);
}

// Links the items' leaves under inner nodes taken from `pool` (one fewer than the leaves);
// returns the root. No recursion: a lopsided layout cannot run out of stack.
btDbvtNode* build(std::vector<Item>& items, std::vector<btDbvtNode*>& pool) {
    if (items.empty()) return nullptr;
    btDbvtNode* root = nullptr;
    Task whole{0, items.size(), {}, {}, nullptr, 0};
    measure(items, whole);
    std::vector<Task> tasks{whole};
    while (!tasks.empty()) {
        Task task = tasks.back();
        tasks.pop_back();
        btDbvtNode* node;
        if (task.end - task.begin == 1) {
            node = items[task.begin].leaf;
        } else {
            node = pool.back();
            pool.pop_back();
            node->volume = task.bounds.volume();
            Task left, right;
            split(items, task, left, right);
            left.parent = right.parent = node;
            tasks.push_back(right);
            tasks.push_back(left);
        }
        node->parent = task.parent;
        if (task.parent)
            task.parent->childs[task.side] = node;
        else
            root = node;
    }
    return root;
}

}  // namespace

void settleStatics(btDbvtBroadphase& broadphase) {
    btDbvt& dynamicSet = broadphase.m_sets[0];
    btDbvt& fixedSet = broadphase.m_sets[1];
    std::vector<btDbvtNode*> leaves, pool;
    gather(dynamicSet, leaves, pool);
    auto firstStatic = std::find_if(leaves.begin(), leaves.end(), [](btDbvtNode* l) { return staticObject(proxyOf(*l)); });
    if (firstStatic == leaves.end() && !fixedSet.m_root && pool.empty()) return;
    bool anyStays = std::any_of(leaves.begin(), leaves.end(), [](btDbvtNode* l) { return !staticObject(proxyOf(*l)); });

    // A tree of n leaves has n - 1 inner nodes, so the nodes at hand fit both trees unless the
    // fixed tree is empty and the dynamic one keeps some (one node short), or the dynamic tree
    // empties into a fixed one that has leaves (one over). Bullet moves that one leaf itself.
    btDbvtNode* movedFirst = nullptr;
    btDbvtNode* movedLast = nullptr;
    if (firstStatic != leaves.end() && !fixedSet.m_root && anyStays)
        movedFirst = *firstStatic;
    else if (firstStatic != leaves.end() && fixedSet.m_root && !anyStays)
        movedLast = *firstStatic;
    if (movedFirst) {
        moveOne(broadphase, movedFirst);
        leaves.clear();
        pool.clear();
        gather(dynamicSet, leaves, pool);
    }

    std::vector<btDbvtNode*> fixedLeaves;
    gather(fixedSet, fixedLeaves, pool);
    std::vector<Item> staying, fixed;
    fixed.reserve(fixedLeaves.size() + leaves.size());
    for (btDbvtNode* leaf : fixedLeaves) fixed.push_back(itemOf(leaf));
    for (btDbvtNode* leaf : leaves) {
        btDbvtProxy& proxy = proxyOf(*leaf);
        if (leaf == movedLast || !staticObject(proxy)) {
            staying.push_back(itemOf(leaf));
        } else {
            fixed.push_back(itemOf(leaf));
            toFixedStage(broadphase, proxy);
        }
    }
    dynamicSet.m_root = build(staying, pool);
    dynamicSet.m_leaves = static_cast<int>(staying.size());
    fixedSet.m_root = build(fixed, pool);
    fixedSet.m_leaves = static_cast<int>(fixed.size());
    if (movedLast) moveOne(broadphase, movedLast);
}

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

// A leaf's box kept beside it: the splits read the items in order, never the scattered leaves.
struct Item {
    btVector3 centre, min, max;
    btDbvtNode* leaf;
};

float halfArea(const btVector3& min, const btVector3& max) {
    btVector3 d = max - min;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}

// Splits [begin, end) where the surface areas of the two sides, weighted by their counts, are
// least, over a few bins along the widest spread of centres; returns the first of the right side.
std::size_t splitAt(std::vector<Item>& items, std::size_t begin, std::size_t end) {
    btVector3 low = items[begin].centre, high = low;
    for (std::size_t i = begin + 1; i < end; ++i) {
        low.setMin(items[i].centre);
        high.setMax(items[i].centre);
    }
    btVector3 spread = high - low;
    int axis = spread.maxAxis();
    float extent = spread[axis];
    std::size_t middle = begin + (end - begin) / 2;
    if (!(extent > 0)) return middle;  // every centre in one place: halve by count

    constexpr int kBins = 16;
    struct Bin {
        btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT}, max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
        std::size_t count = 0;
    };
    std::array<Bin, kBins> bins;
    const float scale = kBins / extent;
    auto binOf = [&](const Item& item) { return std::min(kBins - 1, static_cast<int>((item.centre[axis] - low[axis]) * scale)); };
    for (std::size_t i = begin; i < end; ++i) {
        Bin& bin = bins[binOf(items[i])];
        bin.min.setMin(items[i].min);
        bin.max.setMax(items[i].max);
        ++bin.count;
    }
    // Cost of the right side from each bin on, then the best cut sweeping from the left.
    std::array<float, kBins> rightCost{};
    Bin right;
    for (int b = kBins - 1; b > 0; --b) {
        right.min.setMin(bins[b].min);
        right.max.setMax(bins[b].max);
        right.count += bins[b].count;
        rightCost[b] = right.count ? halfArea(right.min, right.max) * static_cast<float>(right.count) : 0;
    }
    Bin left;
    int best = -1;
    float bestCost = 0;
    for (int b = 1; b < kBins; ++b) {
        left.min.setMin(bins[b - 1].min);
        left.max.setMax(bins[b - 1].max);
        left.count += bins[b - 1].count;
        std::size_t rightCount = (end - begin) - left.count;
        if (left.count == 0 || rightCount == 0) continue;
        float cost = halfArea(left.min, left.max) * static_cast<float>(left.count) + rightCost[b];
        if (best < 0 || cost < bestCost) {
            best = b;
            bestCost = cost;
        }
    }
    if (best < 0) return middle;
    auto cut = std::partition(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end),
                              [&](const Item& item) { return binOf(item) < best; });
    return static_cast<std::size_t>(cut - items.begin());
}

// Links the leaves under inner nodes taken from `pool` (one fewer than the leaves); returns the
// root. No recursion: a lopsided layout cannot run out of stack.
btDbvtNode* build(const std::vector<btDbvtNode*>& leaves, std::vector<btDbvtNode*>& pool) {
    if (leaves.empty()) return nullptr;
    std::vector<Item> items;
    items.reserve(leaves.size());
    for (btDbvtNode* leaf : leaves) items.push_back({leaf->volume.Center(), leaf->volume.Mins(), leaf->volume.Maxs(), leaf});

    struct Task {
        std::size_t begin, end;
        btDbvtNode* parent;
        int side;
    };
    btDbvtNode* root = nullptr;
    std::vector<btDbvtNode*> made;  // parents before their children
    made.reserve(leaves.size());
    std::vector<Task> tasks{{0, items.size(), nullptr, 0}};
    while (!tasks.empty()) {
        Task task = tasks.back();
        tasks.pop_back();
        btDbvtNode* node;
        if (task.end - task.begin == 1) {
            node = items[task.begin].leaf;
        } else {
            node = pool.back();
            pool.pop_back();
            made.push_back(node);
            std::size_t cut = splitAt(items, task.begin, task.end);
            tasks.push_back({cut, task.end, node, 1});
            tasks.push_back({task.begin, cut, node, 0});
        }
        node->parent = task.parent;
        if (task.parent)
            task.parent->childs[task.side] = node;
        else
            root = node;
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) Merge((*it)->childs[0]->volume, (*it)->childs[1]->volume, (*it)->volume);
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

    std::vector<btDbvtNode*> staying, fixed;
    gather(fixedSet, fixed, pool);
    for (btDbvtNode* leaf : leaves) {
        btDbvtProxy& proxy = proxyOf(*leaf);
        if (leaf == movedLast || !staticObject(proxy)) {
            staying.push_back(leaf);
        } else {
            fixed.push_back(leaf);
            toFixedStage(broadphase, proxy);
        }
    }
    dynamicSet.m_root = build(staying, pool);
    dynamicSet.m_leaves = static_cast<int>(staying.size());
    fixedSet.m_root = build(fixed, pool);
    fixedSet.m_leaves = static_cast<int>(fixed.size());
    if (movedLast) moveOne(broadphase, movedLast);
}

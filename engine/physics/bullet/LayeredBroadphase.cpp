#include "engine/physics/bullet/LayeredBroadphase.h"

#include <utility>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/BulletRecords.h"
#include "engine/physics/bullet/StaticSettle.h"

namespace {

ProxyInfo& infoOfProxy(const btBroadphaseProxy& proxy) {
    return *static_cast<ProxyInfo*>(static_cast<const btCollisionObject*>(proxy.m_clientObject)->getUserPointer());
}

btDbvtProxy& proxyOf(const btDbvtNode* leaf) { return *static_cast<btDbvtProxy*>(leaf->data); }

// Offers every leaf met to the pair cache, whose filter decides; as Bullet's own search does.
struct PairSearch : btDbvt::ICollide {
    btOverlappingPairCache& pairs;
    btDbvtProxy& proxy;
    int found = 0;
    PairSearch(btOverlappingPairCache& cache, btDbvtProxy& p) : pairs(cache), proxy(p) {}
    void Process(const btDbvtNode* leaf) override {
        btDbvtProxy& other = proxyOf(leaf);
        if (&other == &proxy) return;
        pairs.addOverlappingPair(&proxy, &other);
        ++found;
    }
};

}  // namespace

LayeredBroadphase::LayeredBroadphase(const std::array<std::uint32_t, 32>& layerMasks) : layerMasks_(layerMasks) {}

// Bullet's world lets go of the proxies of the objects in its list; the static colliders' are
// the broadphase's own to free (their pairs went with the moving objects they paired with).
LayeredBroadphase::~LayeredBroadphase() {
    for (int i = 0; i < usedCount_; ++i) {
        btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(used_[i])];
        for (btDbvtProxy*& stage : tree.m_stageRoots)
            for (btDbvtProxy* proxy = std::exchange(stage, nullptr); proxy;) {
                btDbvtProxy* following = proxy->links[1];
                proxy->~btDbvtProxy();
                btAlignedFree(proxy);
                proxy = following;
            }
    }
}

bool LayeredBroadphase::collide(int a, int b) const {
    if (a >= 32 || b >= 32) return false;
    return (layerMasks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

btDbvtBroadphase& LayeredBroadphase::treeFor(int index) {
    auto& slot = trees_[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<btDbvtBroadphase>(&pairs_);
        slot->m_deferedcollide = false;
        used_[usedCount_++] = index;
    }
    return *slot;
}

// Bullet's own search of the proxy's own trees, for a layer that collides with itself, has
// run already; the other layers' trees are searched here, in the order the trees were made.
void LayeredBroadphase::searchOthers(btDbvtProxy& proxy, int own) { search(proxy, own, false); }

void LayeredBroadphase::search(btDbvtProxy& proxy, int own, bool ownTrees) {
    PairSearch search(pairs_, proxy);
    const btDbvtVolume& volume = proxy.leaf->volume;
    for (int i = 0; i < usedCount_; ++i) {
        const int other = used_[i];
        if ((other == own && !ownTrees) || !collide(own, other)) continue;
        btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(other)];
        for (btDbvt& set : tree.m_sets)
            if (set.m_root) set.collideTV(set.m_root, volume, search);
    }
    if (search.found > 0) trees_[static_cast<std::size_t>(own)]->m_newpairs += search.found;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                                  int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) {
    ProxyInfo& info = *static_cast<ProxyInfo*>(static_cast<btCollisionObject*>(userPtr)->getUserPointer());
    const int own = treeOf(info.layer);
    info.tree = own;
    btDbvtBroadphase& tree = treeFor(own);
    if (bulk_) {
        btDbvtProxy* proxy = createQuietly(tree, aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
        if (!searchDeferred) bulkMade_.push_back(proxy);
        bulkTrees_ |= std::uint64_t{1} << own;
        return proxy;
    }
    // Ids must be unique over all trees: the pair cache tells pairs apart by them.
    tree.m_gid = nextId_;
    tree.m_deferedcollide = searchDeferred || !collide(own, own);
    auto* proxy = static_cast<btDbvtProxy*>(
        tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    tree.m_deferedcollide = false;
    nextId_ = tree.m_gid;
    if (!searchDeferred) searchOthers(*proxy, own);
    return proxy;
}

// What Bullet's createProxy does, but the leaf goes in above the root (the tree stays sound,
// if deep, until `endBulk` builds it again) and no pairs are looked for.
btDbvtProxy* LayeredBroadphase::createQuietly(btDbvtBroadphase& tree, const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr,
                                              int collisionFilterGroup, int collisionFilterMask) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = tree.m_stageCurrent;
    proxy->m_uniqueId = ++nextId_;
    auto* leaf = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    leaf->parent = nullptr;
    leaf->childs[1] = nullptr;
    leaf->data = proxy;
    btDbvt& set = tree.m_sets[0];
    if (set.m_root) {
        auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
        node->parent = nullptr;
        node->childs[0] = set.m_root;
        node->childs[1] = leaf;
        Merge(set.m_root->volume, leaf->volume, node->volume);
        set.m_root->parent = node;
        leaf->parent = node;
        set.m_root = node;
    } else {
        set.m_root = leaf;
    }
    ++set.m_leaves;
    proxy->leaf = leaf;
    btDbvtProxy*& stage = tree.m_stageRoots[tree.m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = stage;
    if (stage) stage->links[0] = proxy;
    stage = proxy;
    tree.m_needcleanup = true;
    return proxy;
}

std::uint64_t LayeredBroadphase::endBulk() {
    bulk_ = false;
    for (int i = 0; i < kTrees; ++i)
        if ((bulkTrees_ >> i) & 1u) settleStatics(*trees_[static_cast<std::size_t>(i)]);
    for (btDbvtProxy* proxy : bulkMade_) search(*proxy, infoOfProxy(*proxy).tree, true);
    bulkMade_.clear();
    return std::exchange(bulkTrees_, 0);
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!bulkMade_.empty()) std::erase(bulkMade_, proxy);
    trees_[static_cast<std::size_t>(infoOfProxy(*proxy).tree)]->destroyProxy(proxy, dispatcher);
}

void LayeredBroadphase::destroyProxyAlone(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Bullet's tree asks its pair cache to drop the proxy's pairs; a cache that holds none is
    // asked instead.
    btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(infoOfProxy(*proxy).tree)];
    tree.m_paircache = &noPairs_;
    destroyProxy(proxy, dispatcher);
    tree.m_paircache = &pairs_;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto& proxy = *static_cast<btDbvtProxy*>(absproxy);
    const int own = infoOfProxy(proxy).tree;
    btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(own)];
    const btDbvtNode* leafBefore = proxy.leaf;
    const btDbvtVolume volumeBefore = leafBefore->volume;
    tree.m_deferedcollide = searchDeferred || !collide(own, own);
    tree.m_prediction = leafReach;
    tree.setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    tree.m_prediction = 0;
    tree.m_deferedcollide = false;
    // Bullet searches for new pairs only when the leaf had to change; so do the other layers.
    if (!searchDeferred && (proxy.leaf != leafBefore || NotEqual(proxy.leaf->volume, volumeBefore))) searchOthers(proxy, own);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    for (int i = 0; i < usedCount_; ++i) trees_[static_cast<std::size_t>(used_[i])]->rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    for (int i = 0; i < usedCount_; ++i) trees_[static_cast<std::size_t>(used_[i])]->aabbTest(aabbMin, aabbMax, callback);
}

// Each tree moves its resting leaves to its fixed half, tidies itself and drops a share of the
// pairs whose leaves no longer meet.
void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (int i = 0; i < usedCount_; ++i) {
        btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(used_[i])];
        keepMovedLeaves(tree);
        tree.calculateOverlappingPairs(dispatcher);
    }
}

// Bullet moves a leaf left alone for two steps to the fixed half, and back at its next move:
// each a walk down the tree of every resting object, after which Bullet tidies that whole tree
// for a hundred steps. A wall that code moves pauses at its ends and moves again, so a static
// object once moved stays with the moving leaves: it is kept out of the stage Bullet is about
// to fix.
void LayeredBroadphase::keepMovedLeaves(btDbvtBroadphase& tree) {
    const int current = tree.m_stageCurrent;
    const int next = (current + 1) % btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy*& leaving = tree.m_stageRoots[next];
    btDbvtProxy*& staying = tree.m_stageRoots[current];
    for (btDbvtProxy* proxy = leaving; proxy;) {
        btDbvtProxy* following = proxy->links[1];
        if (infoOfProxy(*proxy).moved) {
            if (proxy->links[0]) proxy->links[0]->links[1] = following; else leaving = following;
            if (following) following->links[0] = proxy->links[0];
            proxy->links[0] = nullptr;
            proxy->links[1] = staying;
            if (staying) staying->links[0] = proxy;
            staying = proxy;
            proxy->stage = current;
        }
        proxy = following;
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    for (int i = 0; i < usedCount_; ++i) {
        btVector3 lo, hi;
        const btDbvtBroadphase& tree = *trees_[static_cast<std::size_t>(used_[i])];
        if (tree.m_sets[0].empty() && tree.m_sets[1].empty()) continue;
        tree.getBroadphaseAabb(lo, hi);
        if (!any) {
            aabbMin = lo;
            aabbMax = hi;
            any = true;
        } else {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        }
    }
    if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

void LayeredBroadphase::resetPool(btDispatcher* dispatcher) {
    for (int i = 0; i < usedCount_; ++i) trees_[static_cast<std::size_t>(used_[i])]->resetPool(dispatcher);
}

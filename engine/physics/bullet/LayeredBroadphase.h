#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

/// Bullet's broadphase with one Bullet tree pair (a `btDbvtBroadphase`) for each layer, all
/// filling one pair cache. A moved or new object looks for new pairs only in the trees of the
/// layers its own collides with, so a swarm of one layer that does not collide with itself (a
/// pane's splinters) never walks its own neighbours: each object's search costs what near it
/// may pair with it. With everything on one layer it does exactly what Bullet's own does.
///
/// Which tree an object's proxy is in is noted on its `ProxyInfo` (`broadphaseLayer`) when the
/// proxy is made; a proxy changes layer only by being made again.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    /// Layers 0..31; objects of any other layer share one more tree and pair with nothing.
    static constexpr int kTrees = 33;

    /// `layerMasks[a] >> b & 1`: whether layers a and b collide (read at every search).
    explicit LayeredBroadphase(const std::array<std::uint32_t, 32>& layerMasks);
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    /// `destroyProxy` for a proxy whose pairs are gone already: the pair cache is not walked.
    void destroyProxyAlone(btBroadphaseProxy* proxy, btDispatcher* dispatcher);
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    /// The trees of one layer (0..32); nullptr while no object of it was ever added.
    btDbvtBroadphase* tree(int layer) const { return trees_[static_cast<std::size_t>(layer)].get(); }
    /// Calls `visit(set)` for every Bullet tree with leaves (two a layer) until it returns false.
    template <class Visit>
    void forEachSet(Visit&& visit) const {
        for (int i = 0; i < usedCount_; ++i)
            for (const btDbvt& set : trees_[static_cast<std::size_t>(used_[i])]->m_sets)
                if (set.m_root && !visit(set)) return;
    }
    /// Which tree `layer` lives in.
    static int treeOf(int layer) { return layer >= 0 && layer < 32 ? layer : 32; }

    /// Between these, new objects go into their trees without Bullet's walk down for a place and
    /// look for no pairs; `endBulk` builds the trees they went into again from the top down and
    /// then looks for their pairs. Thousands of objects made at once side by side (a pane's
    /// splinters) would otherwise make a tree hundreds of levels deep, one walk down each.
    /// Returns the trees built again, a bit for each (`1 << tree`).
    void beginBulk() { bulk_ = true; }
    std::uint64_t endBulk();

    /// While set, new and moved objects look for no pairs at all (a bulk load of statics, or a
    /// static move whose pairs are found another way).
    bool searchDeferred = false;
    /// How far a moved object's leaf reaches ahead of its move, in its half extents.
    btScalar leafReach = 0;

private:
    bool collide(int a, int b) const;
    btDbvtBroadphase& treeFor(int index);
    void searchOthers(btDbvtProxy& proxy, int own);
    static void keepMovedLeaves(btDbvtBroadphase& tree);
    void search(btDbvtProxy& proxy, int own, bool ownTrees);
    btDbvtProxy* createQuietly(btDbvtBroadphase& tree, const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr,
                               int collisionFilterGroup, int collisionFilterMask);

    const std::array<std::uint32_t, 32>& layerMasks_;
    btHashedOverlappingPairCache pairs_;
    btNullPairCache noPairs_;  ///< what `destroyProxyAlone` hands a tree
    std::array<std::unique_ptr<btDbvtBroadphase>, kTrees> trees_;
    int used_[kTrees] = {};  ///< indices of the trees made so far, in order made
    int usedCount_ = 0;
    int nextId_ = 0;  ///< proxy ids, unique over all trees, as the pair cache needs
    bool bulk_ = false;
    std::vector<btDbvtProxy*> bulkMade_;
    std::uint64_t bulkTrees_ = 0;  ///< the trees `bulkMade_` went into
};

#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <vector>

#include <btBulletDynamicsCommon.h>

class LayeredBroadphase;
class ObjectOrder;

/// Takes many rigid bodies out of Bullet's world together. Bullet's own removal walks every
/// pair twice and the list of bodies once for each body it takes out, so thousands going in one
/// frame (a pane's splinters at the end of their life) would take seconds; here they cost one
/// walk over the pairs and one over the lists. The world's lists are left as Bullet's removals
/// one by one, in the same order, would leave them.
void removeBodies(btDiscreteDynamicsWorld& world, LayeredBroadphase& broadphase, ObjectOrder& order,
                  const std::vector<btRigidBody*>& bodies);

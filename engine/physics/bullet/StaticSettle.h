#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

/// After a bulk load: moves every static object of the broadphase into its fixed tree at once
/// (Bullet would move them one by one into a tree built by insertion, a step later) and builds
/// both trees again from the top down over their leaves. Proxies, leaves and pairs stay as
/// they are; only the inner nodes of the trees are arranged anew.
void settleStatics(btDbvtBroadphase& broadphase);

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

/// Shows the player the remote chain's way: a faint ring on the floor around the next box to bring
/// the remote to, as wide as the remote's reach (inside it, the box works), and a "done" sign over
/// each box that has counted, so a box that has counted no longer looks like one to go to. It reads
/// the boxes' tags (a box still to work carries its chain tag; a counted one has lost it).
class ChainGuide : public Component {
public:
    /// The chain's boxes in the order the player works them.
    std::vector<Ref<SceneObject>> boxes;
    /// How near the remote must be, in metres (the remote's `attackRange`).
    float reach = 1.5f;
    Rgba ringColor{1, 0.85f, 0.3f, 0.5f};

    void onStart() override;
    void onFrame() override;

private:
    Ref<SceneObject> ring_;
    std::vector<bool> seenTagged_;
    std::vector<Ref<SceneObject>> doneSigns_;
};

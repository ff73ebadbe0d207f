#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "engine/media/Material.h"
#include "game/puzzles/RemoteChain.h"

/// The remote control's opener. Every frame, carried or not, it looks for the chain's tagged boxes
/// within `attackRange` and works on each as its row of RemoteChain says: the box becomes the
/// current box and, after the row's delay, a routine turns the current box green, plays its sound
/// once, opens a door, starts "MovingWood" or hands the role of the next box on. Two indicator
/// animators show whether a box is in sight and whether one is within reach.
class Remot : public Component {
public:
    /// Radius of the sight check, in metres.
    float sightRange = 0;
    /// Radius of the reach check and of the overlap that finds the boxes to work on, in metres.
    float attackRange = 0;
    /// Written every frame: a collider on a layer of `Box` lies within `sightRange`.
    bool BoxInSightRange = false;
    /// Written every frame: a collider on a layer of `BoxOpen` lies within `attackRange`.
    bool BoxOpenRange = false;
    /// The "box in sight" indicator, driven through its bool "play".
    Ref<Animator> Animation1;
    /// The "box within reach" indicator, driven through its bool "play".
    Ref<Animator> Animation2;
    /// Marks the box that is to be opened next.
    std::shared_ptr<Material> red;
    /// Layer mask of the sight check (layer n is bit n).
    int Box = 0;
    /// Layer mask of the reach check.
    int BoxOpen = 0;

    void onFrame() override;
    void onDrawSelected(Gizmos& gizmos) override;

private:
    void workOn(SceneObject& box);
    void doStep(RemoteChain::Reach step, const RemoteChain::Box& row);
    void updateIndicators();
    Routine PaintRed(float time, std::string name);
    /// Sounds and opens `door` for the rows that open one.
    Routine OpenCurrentBox(float time, std::string door);

    std::vector<Collider*> overlapHits;
    /// The box the frame hook worked on last; routines read it when they resume.
    Ref<SceneObject> currentBox;
    /// Gates the open routines' sounds: the first routine through a sound step clears it, the
    /// frame hook arms it again whenever it works on a box.
    bool soundArmed = true;
};

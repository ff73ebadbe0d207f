#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "engine/media/Material.h"

/// The remote control's opener. Every frame, carried or not, it looks for the chain's tagged boxes
/// within `attackRange` and works on each: the box becomes the current box and, after a fixed
/// delay, a routine turns the current box green, plays its sound once, opens a door, starts
/// "MovingWood" or hands the role of the next box on. Two indicator animators show whether a box
/// is in sight and whether one is within reach.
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

    /// The delays of the chain, in seconds of game time: how long a box takes to finish once the
    /// remote reaches it, by the tag it has then, and how long until a box paints the next one red.
    struct Delays {
        static constexpr float Box = 3, Box1 = 2, Box2 = 9, Box3 = 2, Box4 = 2, Box5 = 2.3f, Box6 = 2;
        static constexpr float paintPart779 = 2, paintPart428 = 2, paintPart550 = 2.3f;
    };

    Remot();
    void onFrame() override;
    void onDrawSelected(Gizmos& gizmos) override;

private:
    void workOn(SceneObject& box);
    void updateIndicators();
    Routine PaintRed(float time, std::string name);
    Routine OpenCurrentBox(float time, std::string doorSound, std::string Door);

    std::vector<Collider*> overlapHits;
    /// The box the frame hook worked on last; routines read it when they resume.
    Ref<SceneObject> currentBox;
    /// Gates the open routines' sounds: the first routine through a sound step clears it, the
    /// frame hook arms it again whenever it works on a box.
    bool soundArmed;
};

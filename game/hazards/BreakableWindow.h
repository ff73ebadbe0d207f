#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

class RigidBody;

/// A glass pane that shatters into triangular splinters when a rigid body hits it hard enough or
/// a drone flies into its trigger. The pane is the unit square of its object's local x and y at
/// z = 0, sized by the object's scale; it may be turned about the vertical only.
class BreakableWindow : public Component {
public:
    /// Used as a layer number (0..31): the splinters' layer, and the layer whose collisions with
    /// itself are switched off, for every object and for good, when a pane breaks.
    int layer = 0;
    /// Grid cells across and up the pane; two splinters a cell.
    int partsX = 5;
    int partsY = 5;
    /// Make the splinters in the start hook, hidden, and only show them at the break.
    bool preCalculate = true;
    /// One random spin for every splinter at the break.
    bool addTorques = true;
    bool hideSplintersInHierarchy = true;
    /// Collisions wear the pane down; off, only a drone breaks it.
    bool useCollision = true;
    /// Collision impulse (N s) the pane still takes; a hit that takes it below 0 breaks it.
    float health = 0;
    /// Kept with the level; nothing reads them.
    float destroyPhysicsTime = 5;
    bool destroyColliderWithPhysics = true;
    /// Lifetime of each splinter in seconds from when it is made; 0 or less keeps them.
    float destroySplintersTime = 0;
    std::shared_ptr<AudioClip> breakingSound;
    bool isBroken = false;
    /// The splinters of the last build, in the order they were made.
    std::vector<Ref<SceneObject>> splinters;

    /// Breaks the pane once; every call plays the breaking sound (when set) and returns the
    /// current splinters.
    std::vector<Ref<SceneObject>> breakWindow();

    void onStart() override;
    void onCollision(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void generatePoints();
    void buildSplinters();
    void makeSplinter(std::array<int, 3> corners, SceneObject& holder);
    void addRandomTorque(RigidBody& body);

    std::vector<Vec3> gridPoints;
    std::vector<Vec3> gridNormals;
    bool splintersPrepared = false;
    Ref<SceneObject> splinterRoot;
};

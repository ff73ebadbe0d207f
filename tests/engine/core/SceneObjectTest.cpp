/*
 * Checks the scene object tree by building small hierarchies in an empty scene, changing them and
 * comparing poses, name lists or pointers. Removal works in two stages, which shapes several
 * tests: an object or component leaves the lookups as soon as it is removed, while its memory
 * lasts until the end of the frame, so they look once after the call and again after frames(1).
 * Plain references to removed things must not be used past that point; only a Ref may still be
 * asked. Misuse such as a parent cycle is expected to throw StepFailure.
 */
#include <gmock/gmock.h>

#include "engine/core/Ref.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"

using testing::ElementsAre;

namespace {

struct Collider1 : Component {};
struct Collider2 : Component {};


// Comparing names instead of pointers checks order and content together and makes a failed
// expectation readable. The pointers are followed unchecked, so the list may not hold a null.
std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name());
    return out;
}

class SceneObjectTest : public EngineFixture {
protected:
    SceneObjectTest() : s(emptyScene()) {}
    Scene& s;
};

TEST_F(SceneObjectTest, ReparentingKeepsWorldPositionAndRotation) {
    struct Case {
        std::string name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
    };
    // The last case scales each axis differently, which a conversion with a single factor for x, y
    // and z would get wrong.
    const Case cases[] = {
        {"moved parent", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
        {"turned parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {"moved, turned and scaled parent", {1, 2, 3}, {30, 45, 10}, {2, 2, 2}},
        {"unevenly scaled parent", {1, 0, 0}, {0, 0, 0}, {2, 0.5f, 4}},
    };
    for (const Case& c : cases) {
        // Objects of earlier cases stay in the scene under the same names, so the test works
        // through references and looks nothing up by name.
        SceneObject& grandparent = s.createObject("Grandparent");
        grandparent.setPosition({-1, 4, 0});
        grandparent.setEulerAngles({0, -30, 0});
        SceneObject& parent = s.createObject("Parent", &grandparent);
        parent.setPosition(c.parentPosition);
        parent.setEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        SceneObject& prop = s.createObject("Prop");
        prop.setPosition({0.5f, 1, -2});
        prop.setEulerAngles({10, 20, 30});
        const Vec3 position = prop.position();
        const Quat rotation = prop.rotation();

        prop.setParent(&parent);
        EXPECT_EQ(prop.parent(), &parent);
        expectNear(prop.position(), position, c.name + ": position as a child");
        expectSameRotation(prop.rotation(), rotation, c.name + ": rotation as a child");

        // The move is made two levels up: a world position stored at setParent would stay behind,
        // one worked out through the chain follows.
        grandparent.setPosition(grandparent.position() + Vec3{0, 1, 0});
        expectNear(prop.position(), position + Vec3{0, 1, 0}, c.name + ": the child moves with its parents");

        // The grandparent is still one unit higher, so reaching the old world position needs a new
        // local one.
        const Quat turned = Quat::euler({-15, 70, 5});
        prop.setPositionAndRotation(position, turned);
        expectNear(prop.position(), position, c.name + ": position set with the rotation");
        expectSameRotation(prop.rotation(), turned, c.name + ": rotation set with the position");
        prop.setPositionAndRotation(position + Vec3{0, 1, 0}, rotation);

        const Vec3 moved = prop.position();
        prop.setParent(nullptr);
        EXPECT_EQ(prop.parent(), nullptr);
        // The prop was a root before, but detaching adds it at the end of the roots, not at its
        // former place.
        EXPECT_EQ(s.roots().back(), &prop) << c.name;
        expectNear(prop.position(), moved, c.name + ": position after detaching");
        expectSameRotation(prop.rotation(), rotation, c.name + ": rotation after detaching");
        expectNear(prop.localPosition(), moved, c.name + ": a root's local position is its world position");
    }
}

TEST_F(SceneObjectTest, ChildrenKeepTheOrderTheyWereAddedIn) {
    SceneObject& door = s.createObject("Door");
    SceneObject& a = s.createObject("A", &door);
    s.createObject("B", &door);
    // C begins as a root, so it joins through setParent while A and B joined on creation; both
    // ways append.
    SceneObject& c = s.createObject("C");
    c.setParent(&door);
    EXPECT_THAT(names(door.children()), ElementsAre("A", "B", "C"));
    EXPECT_EQ(&door.child(2), &c);
    a.setParent(nullptr);
    EXPECT_THAT(names(door.children()), ElementsAre("B", "C"));
    EXPECT_THAT(names(s.roots()), ElementsAre("Door", "A"));
    EXPECT_THROW(door.child(2), StepFailure);
}

TEST_F(SceneObjectTest, AParentInsideItsOwnSubtreeIsRefusedAndNothingChanges) {
    SceneObject& root = s.createObject("Root");
    SceneObject& child = s.createObject("Child", &root);
    SceneObject& grandchild = s.createObject("Grandchild", &child);
    EXPECT_THROW(root.setParent(&root), StepFailure);
    EXPECT_THROW(root.setParent(&grandchild), StepFailure);
    // Parent link, root list and path are read separately, since a move refused halfway could
    // leave one of them changed.
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_THAT(names(s.roots()), ElementsAre("Root"));
    EXPECT_EQ(grandchild.path(), "Root/Child/Grandchild");
}

TEST_F(SceneObjectTest, LookupByNameFindsOnlyActiveObjectsByExactName) {
    SceneObject& hiddenParent = s.createObject("Panels");
    hiddenParent.setActive(false);
    // This Door is active itself and only its parent is off. It also comes first in the scene, so
    // a search that ignored parents would return it.
    s.createObject("Door", &hiddenParent);
    SceneObject& shownDoor = s.createObject("Door");
    s.createObject("door");
    SceneObject& gone = s.createObject("Gone");
    gone.destroy();

    EXPECT_EQ(s.find("Door"), &shownDoor) << "the inactive Door is skipped";
    EXPECT_EQ(s.find("DOOR"), nullptr);
    EXPECT_EQ(s.find("Doo"), nullptr);
    EXPECT_EQ(s.find("Gone"), nullptr) << "destroyed objects are not found even before the end of the frame";
    shownDoor.setActive(false);
    EXPECT_EQ(s.find("Door"), nullptr);
    EXPECT_THROW(s.require("Door"), StepFailure);
    hiddenParent.setActive(true);
    EXPECT_EQ(s.find("Door"), &hiddenParent.child(0));
}

TEST_F(SceneObjectTest, LookupByPathFindsInactiveObjectsButNotDestroyedOnes) {
    SceneObject& canvas = s.createObject("Canvas");
    SceneObject& win = s.createObject("WinPanel", &canvas);
    win.setActive(false);
    EXPECT_EQ(s.findAnywhere("Canvas/WinPanel"), &win);
    EXPECT_EQ(s.findAnywhere("WinPanel"), &win);
    EXPECT_EQ(s.findAnywhere("Canvas/LosePanel"), nullptr);
    win.destroy();
    EXPECT_EQ(s.findAnywhere("Canvas/WinPanel"), nullptr);
    EXPECT_EQ(s.findAnywhere("WinPanel"), nullptr);
}

TEST_F(SceneObjectTest, ComponentsOfOneKindKeepTheirOrder) {
    SceneObject& box = s.createObject("Box");
    Collider1& first = box.add<Collider1>();
    box.add<Collider2>();
    Collider1& second = box.add<Collider1>();
    EXPECT_EQ(box.find<Collider1>(0), &first);
    EXPECT_EQ(box.find<Collider1>(1), &second);
    EXPECT_EQ(box.find<Collider1>(2), nullptr);
    EXPECT_THAT(box.all<Collider1>(), ElementsAre(&first, &second));
    // Asked for the base type, the index counts every component, so 1 is the Collider2; for
    // Collider1 above, index 1 skipped it and gave the third component.
    EXPECT_EQ(&box.get<Component>(1), box.components()[1].get());
}

TEST_F(SceneObjectTest, ARemovedComponentIsGoneFromLookupsAtOnceAndFreedAtTheEndOfTheFrame) {
    SceneObject& box = s.createObject("Box");
    Collider1& first = box.add<Collider1>();
    Collider1& second = box.add<Collider1>();
    Ref<Collider1> ref(first);
    box.removeComponent(first);
    // Reading first is still allowed here; after frames(1) it dangles.
    EXPECT_FALSE(first.enabled());
    EXPECT_EQ(box.find<Collider1>(), &second);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    frames(1);
    EXPECT_EQ(box.components().size(), 1u);
    EXPECT_FALSE(ref);
    try {
        ref->setEnabled(true);
        ADD_FAILURE() << "a removed target must fail the step";
    } catch (const StepFailure& e) {
        EXPECT_STREQ(e.what(), "reference to a removed target");
    }
}

TEST_F(SceneObjectTest, ADestroyedObjectAndItsChildrenAreRemovedAtTheEndOfTheFrame) {
    SceneObject& door = s.createObject("Door");
    SceneObject& hinge = s.createObject("Hinge", &door);
    s.createObject("Wall");
    Ref<SceneObject> hingeRef(hinge);
    door.destroy();
    // The mark reaches the children at once, yet the count stays 3 until the frame ends.
    EXPECT_TRUE(hinge.destroyed());
    EXPECT_EQ(s.objectCount(), 3u);
    frames(1);
    EXPECT_EQ(s.objectCount(), 1u);
    EXPECT_THAT(names(s.roots()), ElementsAre("Wall"));
    EXPECT_FALSE(hingeRef);
}

TEST_F(SceneObjectTest, LayersOutsideZeroToThirtyOneAreClamped) {
    SceneObject& o = s.createObject("Box");
    EXPECT_EQ(o.tag(), "Untagged");
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {9, 9}, {31, 31}, {32, 31}};
    for (auto [given, kept] : cases) {
        o.setLayer(given);
        EXPECT_EQ(o.layer(), kept) << given;
    }
}

TEST_F(SceneObjectTest, LookAtTurnsForwardToTheTargetAndIgnoresItsOwnPosition) {
    SceneObject& head = s.createObject("Head");
    head.setPosition({1, 0, 1});
    head.lookAt({1, 0, 5});
    expectNear(head.forward(), Vec3::forward(), "ahead");
    head.lookAt({-3, 0, 1});
    expectNear(head.forward(), {-1, 0, 0}, "to the left");
    expectNear(head.up(), Vec3::up(), "up stays up");
    const Quat before = head.rotation();
    // The target is the head's own position, which gives no direction to turn to. The rotation
    // must stay exactly the same, hence no tolerance.
    head.lookAt({1, 0, 1});
    EXPECT_EQ(head.rotation(), before);
}

TEST_F(SceneObjectTest, ToWorldAppliesScaleRotationAndPositionOfTheWholeChain) {
    SceneObject& base = s.createObject("Base");
    base.setPosition({10, 0, 0});
    base.setEulerAngles({0, 90, 0});
    base.setLocalScale({2, 2, 2});
    SceneObject& arm = s.createObject("Arm", &base);
    arm.setLocalPosition({0, 0, 1});
    arm.setLocalScale({1, 3, 1});
    expectNear(arm.position(), {12, 0, 0}, "arm position");
    expectNear(arm.worldScale(), {2, 6, 2}, "arm scale");
    // From the inside out: (0, 1, 0) times the arm's scale is (0, 3, 0), plus its local position
    // (0, 3, 1), times the base's scale (0, 6, 2), turned 90 degrees about y (2, 6, 0), plus the
    // base's position (12, 6, 0).
    expectNear(arm.toWorld({0, 1, 0}), {12, 6, 0}, "a point on the arm");
}

}  // namespace

namespace {

class TimedRemovalTest : public EngineFixture {
protected:
    TimedRemovalTest() : s(emptyScene()) {}
    Scene& s;
};

TEST_F(TimedRemovalTest, AnObjectGoesWithItsChildrenOnceItsSecondsOfScaledTimeHavePassed) {
    SceneObject& splinter = s.createObject("Splinter");
    s.createObject("Child", &splinter);
    SceneObject& keeper = s.createObject("Keeper");
    splinter.destroy(0.5);
    keeper.destroy(10);

    frames(29);  // 0.483 s
    EXPECT_NE(s.find("Splinter"), nullptr);
    // If paused frames counted, these 120 would add 2 s, far more than the 0.017 s still to go.
    engine.time().setScale(0);
    frames(120);
    EXPECT_NE(s.find("Splinter"), nullptr) << "no time passes at time scale 0";
    engine.time().setScale(1);
    // The thirtieth counted frame brings the total to 30/60 = 0.5 s.
    frames(1);
    EXPECT_EQ(s.find("Splinter"), nullptr);
    EXPECT_EQ(s.find("Child"), nullptr);
    EXPECT_NE(s.find("Keeper"), nullptr);
}

TEST_F(TimedRemovalTest, ARemovalOfAnObjectAlreadyGoneOrInTheNextSceneDoesNothing) {
    SceneObject& early = s.createObject("Early");
    early.destroy(0.1);
    // The immediate removal overtakes the timed one, whose 0.1 s then run out during the ten
    // frames below (0.167 s) with nothing left to remove.
    early.destroy();
    frames(1);
    SceneObject& now = s.createObject("Now");
    now.destroy(0);
    frames(1);
    EXPECT_EQ(s.find("Now"), nullptr) << "0 seconds: at the end of this frame";
    frames(10);  // Early's time passes after it is gone
    EXPECT_EQ(s.objectCount(), 0u);
}

TEST_F(SceneObjectTest, ReparentingCanKeepTheWorldScale) {
    SceneObject& pane = s.createObject("Pane");
    pane.setLocalScale({2, 4, 0.05f});
    pane.setEulerAngles({0, 90, 0});
    SceneObject& holder = s.createObject("Holder");
    holder.setParentKeepingScale(&pane);
    expectNear(holder.worldScale(), Vec3::one(), "the holder keeps scale 1 under a scaled parent");
    expectNear(holder.position(), Vec3::zero(), "and its world position");
    SceneObject& piece = s.createObject("Piece");
    piece.setPosition({1, 2, 3});
    piece.setLocalScale({2, 2, 1});
    // A plain setParent is enough here: the holder's world scale is 1, so nothing of the pane's
    // scale reaches the piece.
    piece.setParent(&holder);
    expectNear(piece.worldScale(), {2, 2, 1}, "a child of the holder is not scaled by the pane");
    expectNear(piece.position(), {1, 2, 3}, "nor moved");
    EXPECT_FALSE(piece.hiddenInHierarchy());
    piece.setHiddenInHierarchy(true);
    EXPECT_TRUE(piece.hiddenInHierarchy()) << "the editor's flag is kept";
}

}  // namespace

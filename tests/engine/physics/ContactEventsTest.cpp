/*
 * Moves colliders into, out of and onto one another and compares the hooks that result with an
 * exact list, order included. Loggers attached by logHooks write to the shared `hooks` list; a
 * test places its objects, runs frames so that the hooks are delivered, and then compares. The
 * list keeps growing until it is cleared, so tests with several phases clear it between them, and
 * the table-driven ones also empty the scene for each case. Most visitors are kinematic, so their
 * positions come from the test and not from gravity or pushes.
 */
#include <gmock/gmock.h>

#include "engine/core/StepFailure.h"
#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Stands for a component whose hook fails: the error must end up in the diagnostics, under the
// component's and the hook's name, without stopping delivery to others.
struct FailingHook : Component {
    void onTriggerEnter(Collider&) override { throw StepFailure("no door here"); }
};

/// Runs `action` in its first trigger-enter hook.
struct OnEnter : Component {
    explicit OnEnter(std::function<void(Collider&)> action) : action_(std::move(action)) {}
    void onTriggerEnter(Collider& other) override {
        // The flag is set before the action runs, so a hook that arrives later, or while the
        // action is still running, does nothing.
        if (std::exchange(done_, true)) return;
        action_(other);
    }

private:
    std::function<void(Collider&)> action_;
    bool done_ = false;
};

class ContactEventsTest : public PhysicsFixture {
protected:
    /// A body moved only by code, so tests can place it exactly.
    SceneObject& mover(std::string name, Vec3 at) {
        SceneObject& o = crate(std::move(name), at, Vec3::one() * 0.5f);
        o.get<RigidBody>().setKinematic(true);
        return o;
    }
    void moveTo(SceneObject& o, Vec3 at) {
        // Setting the position delivers no hook by itself; the hooks come while the frames run.
        o.setPosition(at);
        frames(2);
    }
};

TEST_F(ContactEventsTest, TriggerHooksReachEveryComponentOfBothObjectsOncePerContact) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
    SceneObject& walker = mover("Walker", {0, 0, -5});
    logHooks(zone);
    // A disabled component still hears trigger hooks, which is why each Zone line is expected
    // twice.
    logHooks(zone).setEnabled(false);
    logHooks(walker);

    moveTo(walker, {0, 0, 0});
    // A move within the zone keeps the same contact, so it adds no line to the list.
    moveTo(walker, {0, 0.2f, 0});
    moveTo(walker, {0, 0, 5});

    EXPECT_THAT(hooks, ElementsAre("Zone enter Walker", "Zone enter Walker", "Walker enter Zone", "Zone exit Walker",
                                   "Zone exit Walker", "Walker exit Zone"));
}

TEST_F(ContactEventsTest, ExitsComeBeforeEntersWithinAStep) {
    SceneObject& a = volume("A", {0, 0, 0});
    SceneObject& b = volume("B", {0, 0, 3});
    SceneObject& walker = mover("Walker", {0, 0, 0});
    for (SceneObject* o : {&a, &b, &walker}) logHooks(*o);
    frames(2);
    hooks.clear();
    // One move leaves A and reaches B, so the ends and starts of contacts fall together; both exit
    // lines must precede both enter lines.
    moveTo(walker, {0, 0, 3});
    EXPECT_THAT(hooks, ElementsAre("A exit Walker", "Walker exit A", "B enter Walker", "Walker enter B"));
}

TEST_F(ContactEventsTest, ACollidersBodyObjectHearsItsHooksToo) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
    SceneObject& cart = object("Cart", {0, 0, -5});
    cart.add<RigidBody>().setKinematic(true);
    // The collider sits on the child and the body on its parent. The zone is told of the
    // collider's own object, Wheel, once; the cart hears the contact after the wheel, though it
    // has no collider of its own.
    SceneObject& wheel = wall("Wheel", {0, 0, -5}, Vec3::one() * 0.5f, &cart);
    logHooks(cart);
    logHooks(wheel);
    logHooks(zone);

    moveTo(cart, {0, 0, 0});

    EXPECT_THAT(hooks, ElementsAre("Zone enter Wheel", "Wheel enter Zone", "Cart enter Zone"));
}

TEST_F(ContactEventsTest, SwitchingAColliderOffOrDeactivatingItsObjectEndsItsContacts) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {4, 4, 4});
    SceneObject& walker = mover("Walker", {0, 0, 0});
    logHooks(zone);
    logHooks(walker);
    frames(2);
    ASSERT_THAT(hooks, ElementsAre("Zone enter Walker", "Walker enter Zone"));

    hooks.clear();
    // The object stays active when only its collider goes off, so it hears its exit along with the
    // zone. Switching the collider on again where it stands starts a new contact.
    walker.get<BoxCollider>().setEnabled(false);
    frames(2);
    walker.get<BoxCollider>().setEnabled(true);
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone exit Walker", "Walker exit Zone", "Zone enter Walker", "Walker enter Zone"));

    hooks.clear();
    // An inactive object gets no hooks, so here only the zone hears the exit.
    walker.setActive(false);
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone exit Walker"));
}

TEST_F(ContactEventsTest, ATriggerNeedsABodyKinematicOrNotOrACharacterOnOneSide) {
    struct Case {
        const char* visitor;
        std::function<void(SceneObject&)> make;
        bool reported;
    };
    std::vector<Case> cases = {
        {"static box", [](SceneObject&) {}, false},
        {"kinematic body", [](SceneObject& o) { o.add<RigidBody>().setKinematic(true); }, true},
        {"dynamic body", [](SceneObject& o) { o.add<RigidBody>().setUseGravity(false); }, true},
        {"character", [](SceneObject& o) { o.get<BoxCollider>().setCharacterBody(true); }, true},
    };
    for (const Case& c : cases) {
        emptyScene();
        hooks.clear();
        logHooks(volume("Zone", {0, 0, 0}, {2, 2, 2}));
        SceneObject& visitor = wall("Visitor", {0, 0, -5});
        c.make(visitor);
        frames(2);
        moveTo(visitor, {0, 0, 0});
        // Only the zone logs, so a reported contact is exactly one line. The static pair has
        // neither body nor character and gives none.
        EXPECT_EQ(hooks.size(), c.reported ? 1u : 0u) << c.visitor;
    }
}

// The other way round: a static trigger moved by code onto visitors that stand still, some of
// them asleep, and a static box moved onto a body's trigger.
TEST_F(ContactEventsTest, AStaticColliderMovedByCodeMeetsVisitorsThatStandStill) {
    struct Case {
        const char* visitor;
        std::function<void(SceneObject&)> make;
        // False swaps the roles: the visitor's own box is then the trigger, and a solid box is
        // moved onto it.
        bool movedIsTrigger;
        bool reported;
    };
    std::vector<Case> cases = {
        {"static box", [](SceneObject&) {}, true, false},
        {"kinematic body", [](SceneObject& o) { o.add<RigidBody>().setKinematic(true); }, true, true},
        {"dynamic body asleep", [](SceneObject& o) { o.add<RigidBody>().setUseGravity(false); }, true, true},
        {"character", [](SceneObject& o) { o.get<BoxCollider>().setCharacterBody(true); }, true, true},
        {"kinematic body's trigger",
         [](SceneObject& o) {
             o.add<RigidBody>().setKinematic(true);
             o.get<BoxCollider>().setTrigger(true);
         },
         false, true},
    };
    for (const Case& c : cases) {
        emptyScene();
        hooks.clear();
        SceneObject& visitor = wall("Visitor", {0, 0, 0});
        c.make(visitor);
        SceneObject& moved = c.movedIsTrigger ? volume("Zone", {0, 0, -5}, {2, 2, 2}) : wall("Zone", {0, 0, -5}, {2, 2, 2});
        logHooks(moved);
        step(3);  // long enough for a dynamic body to fall asleep
        // Without this check the case could pass with a body still awake. Visitors with no body,
        // or a kinematic one, are left out.
        if (RigidBody* body = visitor.find<RigidBody>(); body && !body->isKinematic()) ASSERT_TRUE(body->isSleeping());
        // Ten moves of 0.5 bring the box from z = -4.5 to 0. The overlap lasts over several of
        // them, yet only one enter may be logged.
        for (int i = 1; i <= 10; ++i) moveTo(moved, {0, 0, -5 + 0.5f * i});
        EXPECT_EQ(hooks.size(), c.reported ? 1u : 0u) << c.visitor;
    }
}

TEST_F(ContactEventsTest, EachColliderOfABodyReportsItsOwnContact) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {4, 4, 4});
    SceneObject& card = mover("Card", {0, 0, -8});
    // A second box on the same object makes a second contact, so the zone hears the same name
    // twice.
    card.add<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    logHooks(zone);
    moveTo(card, {0, 0, 0});
    EXPECT_THAT(hooks, ElementsAre("Zone enter Card", "Zone enter Card"));
    hooks.clear();
    // Index 1 is the box added last; the first one stays in the zone, so a single exit follows.
    card.get<BoxCollider>(1).setEnabled(false);
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone exit Card"));
}

TEST_F(ContactEventsTest, TheLayerTableAlsoSilencesTriggers) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
    zone.setLayer(4);
    SceneObject& walker = mover("Walker", {0, 0, -5});
    walker.setLayer(6);
    logHooks(zone);
    physics().setLayersCollide(4, 6, false);
    moveTo(walker, {0, 0, 0});
    EXPECT_THAT(hooks, IsEmpty());
    // The walker already stands in the zone and does not move: allowing the layers again must be
    // enough to find the pair.
    physics().setLayersCollide(4, 6, true);
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone enter Walker"));
}

TEST_F(ContactEventsTest, SwitchingLayersApartEndsTheirTouchingTriggersWithExits) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
    zone.setLayer(7);
    SceneObject& walker = mover("Walker", {0, 0, -5});
    walker.setLayer(7);
    // This one keeps its default layer, so its contact with the zone outlasts the switch below.
    SceneObject& other = mover("Other", {0, 0, -5});
    logHooks(zone);
    moveTo(walker, {0, 0, 0});
    moveTo(other, {0.5f, 0, 0});
    hooks.clear();
    physics().setLayersCollide(7, 7, false);
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone exit Walker")) << "only the pair on the switched-off layers ends";
    EXPECT_FALSE(physics().layersCollide(7, 7));
}

TEST_F(ContactEventsTest, AFailingHookIsReportedAndTheOthersStillRun) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
    // Added before the logger, so the logger's line shows that delivery went on after the throw.
    zone.add<FailingHook>();
    logHooks(zone);
    SceneObject& walker = mover("Walker", {0, 0, -5});
    moveTo(walker, {0, 0, 0});
    EXPECT_THAT(hooks, ElementsAre("Zone enter Walker"));
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr("FailingHook.onTriggerEnter: step failed: no door here")));
}

TEST_F(ContactEventsTest, HooksMayChangeTheSceneWhileEventsAreDelivered) {
    floor();
    SceneObject& zone = volume("Zone", {0, 1, 0}, {2, 2, 2});
    SceneObject& walker = mover("Walker", {0, 1, -5});
    SceneObject& other = mover("Other", {0.5f, 1, -5});
    zone.add<OnEnter>([&](Collider& visitor) {
        // Walker's contact comes first, and it is inactive before its own hook is due, so its
        // logger stays silent. The action runs only once, so Other stays active and is heard.
        visitor.object().setActive(false);  // the second walker's hooks still arrive
        for (int i = 0; i < 5; ++i) crate("Splinter", {0, 3.0f + i, 6}, Vec3::one() * 0.2f);
        EXPECT_TRUE(physics().checkSphere({0, 0, 0}, 0.1f));  // a query from inside a hook
        // Walker was at this point and no longer counts, the zone is a trigger, and Other's box
        // begins at x = 0.25, outside the radius of 0.1.
        EXPECT_FALSE(physics().checkSphere({0, 1, 0}, 0.1f));
    });
    logHooks(walker);
    logHooks(other);
    walker.setPosition({0, 1, 0});
    moveTo(other, {0.5f, 1, 0});
    EXPECT_THAT(hooks, ElementsAre("Other enter Zone"));
    step(2);
    int splinters = 0;
    for (SceneObject* s : scene().roots()) {
        if (s->name() != "Splinter") continue;
        ++splinters;
        // Bodies made inside a hook must take part in the simulation: they start at heights from 3
        // to 7 and have to fall.
        EXPECT_LT(s->position().y, 1.0f);
    }
    EXPECT_EQ(splinters, 5);
    EXPECT_THAT(hooks, ElementsAre("Other enter Zone"));
}

TEST_F(ContactEventsTest, AColliderSwitchedOffByAnEarlierHookOfTheStepGetsNoMoreHooks) {
    SceneObject& holder = volume("Holder", {0, 0, 0}, {2, 2, 2});
    SceneObject& egg = mover("Egg", {0, 0, -5});
    egg.add<BoxCollider>().size() = Vec3::one() * 0.5f;  // two colliders: two contacts
    logHooks(holder);
    // Added after the logger, so the first contact is logged before the egg is switched off. The
    // second contact's enter is then dropped.
    holder.add<OnEnter>([](Collider& visitor) { visitor.object().setActive(false); });
    moveTo(egg, {0, 0, 0});
    EXPECT_THAT(hooks, ElementsAre("Holder enter Egg"));
    frames(2);
    // One exit, not two: the contact whose enter was never delivered ends silently.
    EXPECT_THAT(hooks, ElementsAre("Holder enter Egg", "Holder exit Egg"));
}

TEST_F(ContactEventsTest, ABodyThatLandsAgainReportsANewCollision) {
    floor();
    SceneObject& prop = crate("Prop", {0, 1, 0});
    logHooks(prop);
    step(1.5);
    // Lifting the body off the floor ends the contact, so the second landing is a new one. Resting
    // for the remaining time adds no further hit.
    prop.setPosition({0, 1.5f, 0});
    step(1.5);
    EXPECT_THAT(hooks, ElementsAre("Prop hit Floor", "Prop hit Floor"));
}

TEST_F(ContactEventsTest, AColliderTurnedIntoATriggerUnderARestingBodyReportsItsEnterAndExit) {
    SceneObject& ledge = wall("Ledge", {0, -0.5f, 0}, {4, 1, 4});
    SceneObject& prop = crate("Prop", {0, 0.5f, 0});
    logHooks(ledge);
    logHooks(prop);
    step(1);
    ASSERT_THAT(hooks, ElementsAre("Ledge hit Prop", "Prop hit Ledge"));
    hooks.clear();
    // The two already touch, so the change itself brings the enter. The ledge no longer carries
    // the prop, which falls through it and leaves below, all within the second.
    ledge.get<BoxCollider>().setTrigger(true);
    step(1);
    EXPECT_THAT(hooks, ElementsAre("Ledge enter Prop", "Prop enter Ledge", "Ledge exit Prop", "Prop exit Ledge"));
}

TEST_F(ContactEventsTest, ManyVisitorsComingAndGoingEachHearOneEnterAndOneExitInRegistrationOrder) {
    SceneObject& zone = volume("Zone", {0, 0, 0}, {400, 2, 2});
    logHooks(zone);
    constexpr int kVisitors = 300;
    std::vector<SceneObject*> visitors;
    std::vector<bool> inside(kVisitors, false);
    // Visitors stand 1 apart and are 0.5 wide, so they never touch each other. Their x runs from
    // -150 to 149, within the zone's 400, so z alone decides who is inside: 0 is in, 10 is out.
    for (int i = 0; i < kVisitors; ++i) visitors.push_back(&mover("V" + std::to_string(i), {i - 150.0f, 0, 10}));
    frames(2);
    std::uint32_t seed = 7;
    for (int round = 0; round < 12; ++round) {
        hooks.clear();
        std::vector<std::string> exits, enters;
        for (int i = 0; i < kVisitors; ++i) {
            // A fixed seed and plain arithmetic give the same crossings on every run. The choice
            // uses the upper bits, as the low bits of such a generator repeat in short cycles.
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 16) % 3 != 0) continue;  // a third of them cross each round
            inside[i] = !inside[i];
            visitors[i]->setPosition({i - 150.0f, 0, inside[i] ? 0.0f : 10.0f});
            (inside[i] ? enters : exits).push_back("Zone " + std::string(inside[i] ? "enter " : "exit ") + visitors[i]->name());
        }
        frames(2);
        // Both lists were filled in the order the visitors were made, so this is the exact order
        // expected: all exits, then all enters.
        exits.insert(exits.end(), enters.begin(), enters.end());
        ASSERT_EQ(hooks, exits) << "round " << round;
    }
}

}  // namespace

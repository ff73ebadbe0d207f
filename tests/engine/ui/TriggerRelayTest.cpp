/*
 * Places a tagged body inside a trigger volume, steps a few frames and checks what the relay made
 * of the contact. Calls that get through are counted on the bound component; failed ones show up
 * as the recorder's diagnostics. Bindings and tags have to be in place before the first frame,
 * because the body enters in the first step.
 */
#include <gmock/gmock.h>

#include "engine/ui/TriggerRelay.h"
#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::EndsWith;

namespace {

// The component a relay calls: notes each call with its argument.
struct Doorbell : Component {
    // One entry per call: the argument's name, or "-" when it was null.
    std::vector<std::string> rings;
};

class TriggerRelayTest : public PhysicsFixture {
protected:
    /// A trigger volume at the origin with a relay calling the doorbell; a body of `tag` enters it
    /// in the first step.
    TriggerRelay& relayWithVisitor(const std::string& relayTag, const std::string& visitorTag) {
        SceneObject& zone = volume("Zone", {0, 0, 0}, {2, 2, 2});
        bell = &object("Bell", {5, 0, 0}).add<Doorbell>();
        auto& relay = zone.add<TriggerRelay>();
        relay.tag = relayTag;
        relay.onEnter = BoundCall{bell, [](Component& c, SceneObject* arg) {
                                      static_cast<Doorbell&>(c).rings.push_back(arg ? arg->name() : "-");
                                  },
                                  &zone, "Bell/Doorbell.Ring"};
        SceneObject& visitor = crate("Visitor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Keeps the body from falling out of the volume while frames run.
        visitor.get<RigidBody>().setUseGravity(false);
        visitor.setTag(visitorTag);
        return relay;
    }
    // Not owned; each relayWithVisitor call points it at a new component.
    Doorbell* bell = nullptr;
};

TEST_F(TriggerRelayTest, CallsItsOperationOnceForAnEnteringColliderWithTheTagItAsksFor) {
    struct Case {
        const char* relayTag;
        const char* visitorTag;
        std::size_t rings;
    };
    for (Case c : {Case{"", "Player", 1}, Case{"Player", "Player", 1}, Case{"Player", "Enemy", 0}}) {
        emptyScene();
        relayWithVisitor(c.relayTag, c.visitorTag);
        // More frames than the entry needs, so a relay that called again while the body stays
        // inside would be counted.
        frames(5);
        EXPECT_EQ(bell->rings.size(), c.rings) << c.relayTag << " / " << c.visitorTag;
        if (c.rings) {
            EXPECT_EQ(bell->rings.front(), "Zone") << "the bound argument";
        }
    }
    // Covers all three cases: a tag mismatch is silent, not a failed step.
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(TriggerRelayTest, AnUnboundRelayOrAGoneTargetIsAFailedStepOfTheTriggerHook) {
    relayWithVisitor("", "Player").onEnter = {};
    frames(2);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(EndsWith("Zone/TriggerRelay.onTriggerEnter: step failed: no operation is bound")));

    // ElementsAre wants exactly one diagnostic, so the first half's must go.
    recorder.clear();
    emptyScene();
    relayWithVisitor("", "Player");
    bell->object().destroy();
    frames(2);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(EndsWith("onTriggerEnter: step failed: reference to a removed target")));
}

}  // namespace

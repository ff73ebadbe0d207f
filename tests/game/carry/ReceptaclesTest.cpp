/*
 * Delivers props to the receptacles by calling their onTriggerEnter directly with the prop's
 * collider, then checks what changed in the level. Each handler recognises its prop, alters its
 * own surroundings and releases the prop, which the egg holder, card reader and USB port also take
 * out of play. Egg holders share one static count that is judged when a frame runs, so where a
 * test calls frames matters as much as how many eggs it sends.
 */
#include "support/PropFixture.h"

#include "game/carry/CardHolder.h"
#include "game/carry/PcUsb.h"
#include "game/carry/Wood.h"
#include "game/common/Colors.h"

namespace {

class Receptacles : public PropFixture {
protected:
    // Runs for the first set-up and again whenever a test restarts the level. The inactive Hidden
    // child is what the tests watch: it turns active when the key card is revealed.
    void freshLevel() override {
        PropFixture::freshLevel();
        SceneObject& keyCard = scene().createObject("KeyCard");
        scene().createObject("Card", &keyCard);
        scene().createObject("Hidden", &keyCard).setActive(false);
        red = std::make_shared<Material>("red", Rgba{1, 0, 0, 1});
    }

    EggHolder& eggHolder(const std::string& name) {
        SceneObject& o = scene().createObject(name);
        o.add<BoxCollider>().setTrigger(true);
        // The lid is the holder's first child, which lets tests reach its Animator as child(0).
        scene().createObject("Lid", &o).add<Animator>();
        return o.add<EggHolder>();
    }

    /// An egg entering `holder`, delivered as the physics would.
    void eggEnters(EggHolder& holder, const std::string& name) {
        SceneObject& egg = prop(name, "Egg", {0, 0.5f, 0});
        holder.onTriggerEnter(egg.get<BoxCollider>());
    }

    int completions() const {
        int n = 0;
        for (const auto& line : recorder.log()) n += line == "compleet";
        return n;
    }

    std::shared_ptr<Material> red;
};

TEST_F(Receptacles, SixEggsInAnyHoldersRevealTheKeyCardOnceAndASeventhChangesNothing) {
    EggHolder& left = eggHolder("Holder L");
    EggHolder& right = eggHolder("Holder R");
    // Odd eggs go left and even ones right, three each. A frame after every egg lets the holders
    // see each value of the count.
    for (int i = 0; i < 6; ++i) {
        eggEnters(i % 2 ? left : right, "Egg " + std::to_string(i));
        frames(1);
    }
    EXPECT_EQ(completions(), 1);
    // Six eggs bring the count to 6, and completing adds one more. At 7 the other holder no longer
    // sees 6, so only one of them completes.
    EXPECT_EQ(EggHolder::eggCount, 7);
    EXPECT_TRUE(scene().findAnywhere("KeyCard/Hidden")->activeSelf());
    int holdersOff = !left.object().get<BoxCollider>().enabled() + !right.object().get<BoxCollider>().enabled();
    EXPECT_EQ(holdersOff, 1) << "only the holder that completed switches its box off";
    // Calling the handler directly reaches the left holder even if its box is the one switched
    // off. Its lid has then played 3 + 1 = 4 times.
    eggEnters(left, "Egg 7");
    frames(3);
    EXPECT_EQ(EggHolder::eggCount, 8);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(left.object().child(0).get<Animator>().triggerCount("play"), 4);
}

TEST_F(Receptacles, TwoEggsInOneFramePastFiveNeverComplete) {
    EggHolder& holder = eggHolder("Holder");
    for (int i = 0; i < 5; ++i) eggEnters(holder, "Egg " + std::to_string(i));
    // No frame runs between these two eggs, so the count goes from 5 to 7 and no frame ever sees
    // the 6 that completes.
    eggEnters(holder, "Egg 5");
    eggEnters(holder, "Egg 6");
    frames(5);
    EXPECT_EQ(EggHolder::eggCount, 7);
    EXPECT_EQ(completions(), 0);
    EXPECT_FALSE(scene().findAnywhere("KeyCard/Hidden")->activeSelf());
}

TEST_F(Receptacles, TheEggCountSurvivesARestart) {
    // Every egg gets a holder of its own, which shows that the count belongs to all holders
    // together.
    for (int i = 0; i < 3; ++i) eggEnters(eggHolder("Holder " + std::to_string(i)), "Egg " + std::to_string(i));
    frames(1);
    freshLevel();
    EXPECT_EQ(EggHolder::eggCount, 3);
    EggHolder& holder = eggHolder("Holder");
    // Three more eggs on top of the surviving three make 6, so the new level completes with half
    // the eggs.
    for (int i = 0; i < 3; ++i) eggEnters(holder, "Egg again " + std::to_string(i));
    frames(1);
    EXPECT_EQ(completions(), 1);
}

TEST_F(Receptacles, EggsReleaseTheFlagEvenWhileAnotherEggIsHeld) {
    EggHolder& holder = eggHolder("Holder");
    SceneObject& carried = prop("Carried", "Egg", {1, 0.5f, 0});
    carried.get<PickUpEgg>().PickUpCake();
    eggEnters(holder, "Loose");
    // The loose egg's release frees the flag although the carried egg never left the hold point.
    EXPECT_TRUE(PickUpEgg::check);
    EXPECT_FALSE(scene().findAnywhere("Loose")->activeSelf());
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"teeest"}));
}

TEST_F(Receptacles, CardReaderTurnsGreenForTheFirstCardAndRedForTheSecond) {
    SceneObject& reader = scene().createObject("Reader");
    reader.add<AudioSource>();
    auto& screen = reader.add<MeshRenderer>();
    // The screen starts grey, so neither the green nor the red check can pass by itself.
    screen.material = std::make_shared<Material>("screen", Rgba{0.2f, 0.2f, 0.2f, 1});
    reader.add<CardHolder>().red = red;
    SceneObject& part = scene().createObject("Part779");
    part.add<MeshRenderer>();
    SceneObject& door = scene().createObject("BigDoor (2)");
    door.add<Animator>();
    door.add<AudioSource>();
    SceneObject& card = prop("Card", "Card", {0, 0.5f, 0});
    SceneObject& card2 = prop("Card2", "Card2", {0, 0.5f, 0});
    // Only the first card is carried; the second is taken without having been picked up.
    card.get<PickUpController>().PickUpCake();

    reader.get<CardHolder>().onTriggerEnter(card.get<BoxCollider>());
    EXPECT_EQ(screen.material->color(), kGreen);
    EXPECT_EQ(screen.material->color(kEmissionColor), kGreen);
    // The green goes into the renderer's own copy of the material, so others sharing the original
    // keep their colour.
    EXPECT_TRUE(screen.hasOwnInstance());
    EXPECT_EQ(part.get<MeshRenderer>().material, red);
    EXPECT_EQ(part.tag(), "Box2");
    EXPECT_EQ(part.layer(), 9);
    EXPECT_FALSE(card.activeSelf());
    EXPECT_EQ(card.parent(), nullptr);
    EXPECT_TRUE(recorder.log().empty());

    reader.get<CardHolder>().onTriggerEnter(card2.get<BoxCollider>());
    // The second card swaps in the shared red material itself in place of the tinted copy, hence
    // the pointer comparison.
    EXPECT_EQ(screen.material, red);
    EXPECT_TRUE(door.get<Animator>().getBool("play"));
    EXPECT_EQ(plays(door), 1);
    EXPECT_EQ(plays(reader), 2);
    EXPECT_FALSE(card2.activeSelf());
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"open"}));
}

TEST_F(Receptacles, UsbPortLightsItsChildrenAndTakesTheStick) {
    SceneObject& port = scene().createObject("Port");
    port.add<AudioSource>();
    port.add<PcUsb>();
    for (const char* light : {"Light A", "Light B"}) scene().createObject(light, &port).setActive(false);
    SceneObject& usb = prop("Usb", "Usb", {0, 0.5f, 0});
    SceneObject& hammer = prop("Hammer", "Hammer", {0, 0.5f, 0});
    // The hammer goes first to show that a wrong prop lights nothing; afterwards the lights could
    // no longer tell.
    port.get<PcUsb>().onTriggerEnter(hammer.get<BoxCollider>());
    EXPECT_FALSE(port.child(0).activeSelf());
    port.get<PcUsb>().onTriggerEnter(usb.get<BoxCollider>());
    EXPECT_TRUE(port.child(0).activeSelf());
    EXPECT_TRUE(port.child(1).activeSelf());
    EXPECT_EQ(plays(port), 1);
    EXPECT_FALSE(usb.activeSelf());
}

TEST_F(Receptacles, HammerBreaksTheBarrierAndStaysInTheLevel) {
    SceneObject& barrier = scene().createObject("Barrier");
    barrier.add<BoxCollider>();
    barrier.add<AudioSource>();
    barrier.add<Wood>();
    for (const char* half : {"Left", "Right"}) {
        auto& body = scene().createObject(half, &barrier).add<RigidBody>();
        // Gravity is on only after the blow, which lets the halves fall.
        body.setUseGravity(false);
    }
    SceneObject& hammer = prop("Hammer", "Hammer", {0, 0.5f, 0});
    hammer.get<PickUpController>().PickUpCake();
    barrier.get<Wood>().onTriggerEnter(hammer.get<BoxCollider>());
    EXPECT_FALSE(barrier.get<BoxCollider>().enabled());
    EXPECT_TRUE(barrier.child(0).get<RigidBody>().useGravity());
    EXPECT_TRUE(barrier.child(1).get<RigidBody>().useGravity());
    EXPECT_EQ(hammer.parent(), nullptr);
    // The hammer is detached but stays active, unlike the cards and the stick, which their
    // receptacles deactivate.
    EXPECT_TRUE(hammer.activeSelf());
    EXPECT_EQ(plays(barrier), 1);
}

TEST_F(Receptacles, PropWithoutItsCarryControllerKeepsTheLevelChangesMadeBeforeTheRelease) {
    SceneObject& port = scene().createObject("Port");
    port.add<AudioSource>();
    auto& usbPort = port.add<PcUsb>();
    scene().createObject("Light A", &port).setActive(false);
    scene().createObject("Light B", &port).setActive(false);
    // The stick carries the right tag and a box but no PickUpController, so the port accepts it
    // and fails only at the release. Both lights are on by then, and the stick stays active
    // because it is deactivated no earlier than that step.
    SceneObject& stick = scene().createObject("Bare stick");
    stick.setTag("Usb");
    auto& box = stick.add<BoxCollider>();
    scene().guarded(usbPort, "onTriggerEnter", [&] { usbPort.onTriggerEnter(box); });
    EXPECT_TRUE(port.child(1).activeSelf());
    EXPECT_TRUE(stick.activeSelf());
    EXPECT_EQ(recorder.diagnostics().size(), 1u);
}

}  // namespace

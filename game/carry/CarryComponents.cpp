/*
 * Describes the carrying side of the game to the registry: the props and eggs a player takes, and
 * the receivers they are brought to. The helpers at the top build requirements and conditions that
 * the descriptions below share. Needs on an object itself are kept apart from needs on its
 * children, on objects found by name and on tags somewhere in the level, which together spell out
 * what a component reaches for in play. A change in what a component looks up therefore has to be
 * matched in its description here.
 */
#include "game/carry/CarryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Scene.h"
#include "engine/media/MediaNeeds.h"
#include "engine/physics/PhysicsNeeds.h"
#include "game/carry/CardHolder.h"
#include "game/carry/EggHolder.h"
#include "game/carry/PcUsb.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"
#include "game/carry/TapHighlight.h"
#include "game/carry/Wood.h"
#include "game/common/Tags.h"
#include "game/common/Taps.h"

namespace {
// The tag alone decides which set of needs a PickUpController gets, so retagging a prop also
// changes what its object must carry.
bool isRemote(const PickUpController& prop) { return prop.object().tag() == Tags::Remote; }

// The tags a tap picks a prop up by.
Requirement propTag() {
    // A requirement pairs the words shown to the level's author with the test itself. The tags in
    // the words are typed by hand, so a tag added to the loop must be added there as well.
    return {"one of the tags 'Remot', 'Usb', 'Hammer', 'Card', 'Card2'", [](const Component&, const SceneObject& object) {
                for (std::string_view tag : {Tags::Remote, Tags::Usb, Tags::Hammer, Tags::Card, Tags::Card2})
                    if (object.tag() == tag) return true;
                return false;
            }};
}

// Stops at the first box of the chain it meets, and is false for an empty scene. It serves as a
// condition: a remote in a level with no such box isn't asked for an opener.
bool levelHasChainBox(const Scene& scene) {
    for (const SceneObject* o : scene.objectsInOrder())
        for (std::string_view tag : {Tags::Box, Tags::Box1, Tags::Box2, Tags::Box3, Tags::Box4, Tags::Box5, Tags::Box6})
            if (o->tag() == tag) return true;
    return false;
}

// A string isn't made from a string_view implicitly, so the conversion is spelled out once here.
std::string tagOf(std::string_view tag) { return std::string(tag); }

// Either controller will do. It is a single requirement because entries listed side by side in a
// need are each demanded, which would ask for both controllers at once.
Requirement carryController() {
    return {"a PickUpEgg or PickUpController", [](const Component&, const SceneObject& object) {
                return object.find<PickUpEgg>() != nullptr || object.find<PickUpController>() != nullptr;
            }};
}
}  // namespace

void registerCarryComponents(ComponentRegistry& registry) {
    // Each `onlyWhen` limits just the need before it, which is why it is repeated, and moving a
    // need away from its condition changes whom it applies to. A remote needs one box collider;
    // other props need two and a renderer. So one box collider is enough for a prop tagged 'Remot'
    // but too few for one tagged 'Usb'. The tag, body and sound are asked of both kinds.
    registry.add<PickUpController>("PickUpController").describe("a prop the player picks up with a tap and carries at the hold point")
        .field("theDest", &PickUpController::theDest).about("the hold point it is carried at")
        .operation("PickUpCake", &PickUpController::PickUpCake)
        .operation("DropCake", &PickUpController::DropCake)
        .needsOwn({propTag(), has::body(), has::component("AudioSource")}, "a tap finds the prop by its tag; it is carried and clicks")
        .needsField("theDest", {}, "the hold point it is carried at")
        .needsOwn({has::component("BoxCollider")}, "the remote's box collider, switched off while carried")
        .onlyWhen(isRemote)
        .needsOwn({has::component("Remot")}, "the remote's opener: carried, it opens the level's boxes it comes near")
        .onlyWhen([](const PickUpController& prop) { return isRemote(prop) && levelHasChainBox(prop.scene()); })
        .rule(Rule::Severity::Error, untappable)
        .needsOwn({has::component("BoxCollider", 2), has::component("MeshRenderer")},
                  "the first takes taps, the second is switched off and the prop hidden while carried")
        .onlyWhen([](const PickUpController& prop) { return !isRemote(prop); })
        .needsObject("Drone100 (1)", {has::component("Animator"), has::component("AudioSource")}, "switched on when the remote is picked up")
        .onlyWhen(isRemote)
        .needsObject("Sphere_1", {has::component("AutoRotate")}, "starts turning when the remote is picked up")
        .onlyWhen(isRemote)
        .needsObject("Sphere_2", {has::component("AutoRotate")}, "starts turning when the remote is picked up")
        .onlyWhen(isRemote);
    // The two box colliders have different jobs by their order on the object, so swapping them in
    // content swaps which one is switched off while the egg is carried.
    registry.add<PickUpEgg>("PickUpEgg").describe("an egg the player picks up with a tap, one at a time")
        .field("theDest", &PickUpEgg::theDest).about("the hold point it is carried at")
        .operation("PickUpCake", &PickUpEgg::PickUpCake)
        .operation("DropCake", &PickUpEgg::DropCake)
        .needsOwn({has::tag(tagOf(Tags::Egg)), has::body(), has::component("BoxCollider", 2), has::component("MeshRenderer"),
                   has::component("AudioSource")},
                  "only a prop tagged 'Egg' is picked up; the first collider takes taps, the second is switched off while carried")
        .needsField("theDest", {}, "the hold point it is carried at")
        .rule(Rule::Severity::Error, untappable);
    // The count is shared by all the holders: four eggs in one and two in another make the six.
    // The number in the `relies` text comes from the constant, while the "six" in the descriptions
    // is typed out and must be kept in step.
    registry.add<EggHolder>("EggHolder").describe("a receptacle for eggs: opens its lid for each, and six in all reveal the key card")
        .needsOwn({has::trigger()}, "eggs are dropped in when they enter it")
        .needsChild(0, {has::animatorParameter("play")}, "the lid it opens with the trigger 'play'")
        .needsObject("KeyCard", {}, "its child 1, the key card, is revealed when six eggs are in")
        .needsTagged(tagOf(Tags::Egg), "can never fill")
        .relies(std::to_string(EggHolder::kEggsToComplete) + " eggs", "taken in all, by every holder, across restarts, reveal the key card");
    // The object names and components repeat what `CardHolder::onTriggerEnter` fetches, so both
    // places must change together. The two card tags are separate needs because each drives its
    // own branch: a level with only the first card could never open the door.
    registry.add<CardHolder>("CardHolder").describe("the card reader: the first card turns it green and Part779 red, the second opens the big door")
        .field("red", &CardHolder::red).about("the material the first card turns \"Part779\"")
        .needsOwn({has::trigger(), has::component("AudioSource"), has::component("MeshRenderer")},
                  "the cards enter it; it sounds and turns green, then red")
        .needsObject("Part779", {has::component("MeshRenderer")}, "turned red by the first card")
        .needsObject("BigDoor (2)", {has::animatorParameter("play"), has::component("AudioSource")}, "opened by the second card")
        .needsTagged(tagOf(Tags::Card), "can never take the first card")
        .needsTagged(tagOf(Tags::Card2), "can never open the big door");
    // Works beside either kind of carry controller, hence the shared requirement rather than a
    // named component.
    registry.add<TapHighlight>("TapHighlight").describe("makes a prop pulse while a tap would pick it up")
        .field("glow", &TapHighlight::glow).about("the light of its own it pulses up to")
        .field("pulsesPerSecond", &TapHighlight::pulsesPerSecond, FieldRange{0, 20, false}).about("how often it pulses", "pulses per second")
        .needsOwn({carryController()}, "it asks the prop's carry controller whether a tap would take it");
    // The lights are found by position, as children 0 and 1, so the order of the port's children
    // matters in content.
    registry.add<PcUsb>("PcUsb").describe("the USB port: the stick lights its two lights")
        .needsOwn({has::trigger(), has::component("AudioSource")}, "the USB stick enters it, and it sounds")
        .needsChild(0, {}, "a light it switches on")
        .needsChild(1, {}, "a light it switches on")
        .needsTagged(tagOf(Tags::Usb), "can never light");
    // Both planks need a body of their own, since they are knocked loose and fall; they too are
    // found by child position.
    registry.add<Wood>("Wood").describe("the barrier: the hammer knocks its planks down")
        .needsOwn({has::trigger(), has::component("AudioSource")}, "the hammer enters it, and it sounds")
        .needsChild(0, {has::body()}, "a plank that falls")
        .needsChild(1, {has::body()}, "a plank that falls")
        .needsTagged(tagOf(Tags::Hammer), "can never break");
}

#include "game/puzzles/PuzzleComponents.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/Collider.h"
#include "engine/media/MediaNeeds.h"
#include "engine/physics/PhysicsNeeds.h"
#include "game/common/Tags.h"
#include "game/common/Taps.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/Remot.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"
#include "engine/core/FieldRange.h"

namespace {
// Whether the remote's level starts with a box of one of these tags, so the chain from it is there to check.
std::function<bool(const Remot&)> levelHasBox(std::vector<std::string_view> tags) {
    return [tags = std::move(tags)](const Remot& remote) {
        for (const SceneObject* o : remote.scene().objectsInOrder())
            if (std::find(tags.begin(), tags.end(), o->tag()) != tags.end()) return true;
        return false;
    };
}

// The boxes of the remote's chain by the tag they start with, and whether the remote lights
// their first child.
struct ChainTag {
    std::string_view tag;
    bool lightsChild;
};
constexpr ChainTag kChainTags[] = {{Tags::Box, true},   {Tags::Box1, false}, {Tags::Box2, true}, {Tags::Box3, false},
                                   {Tags::Box4, false}, {Tags::Box5, true},  {Tags::Box6, false}};

const ChainTag* chainTag(std::string_view tag) {
    for (const ChainTag& c : kChainTags)
        if (c.tag == tag) return &c;
    return nullptr;
}

Requirement firstChild() {
    return {"a first child that it lights", [](const Component&, const SceneObject& object) { return object.childCount() > 0; }};
}

// What the remote does to a box: turns it green, sounds it, and for some lights its first child.
std::vector<RuleFinding> chainBoxProblems(const Remot& remote) {
    std::vector<RuleFinding> found;
    const std::vector<Requirement> box{has::collider(), has::component("MeshRenderer"), has::component("AudioSource")};
    for (const SceneObject* o : remote.scene().objectsInOrder()) {
        const ChainTag* chain = chainTag(o->tag());
        const bool reached = o->layer() >= 0 && o->layer() < 32 && ((remote.BoxOpen >> o->layer()) & 1) && o->find<Collider>();
        if (!chain) {
            if (reached && o != &remote.object())
                found.push_back({"is on layer " + std::to_string(o->layer()) + ", which the remote reaches (its 'BoxOpen'), but carries "
                                 "no box tag ('Box', 'Box1', 'Box3', 'Box4', ...): the remote never opens it; tag it, or move it to another layer",
                                 "tag", o});
            continue;
        }
        std::string missing;
        for (const Requirement& r : box)
            if (!r.met(remote, *o)) missing += (missing.empty() ? "" : " and ") + r.what;
        if (chain->lightsChild && o->childCount() == 0) missing += (missing.empty() ? "" : " and ") + std::string("a first child to light");
        if (!missing.empty())
            found.push_back({"is a '" + std::string(chain->tag) + "' box of the remote's chain, which turns it green, sounds it" +
                                 (chain->lightsChild ? " and lights its first child" : "") + ": add " + missing,
                             "", o});
    }
    return found;
}

std::vector<RuleFinding> wheelLabelProblems(const DigitWheel& wheel) {
    const TextLabel3D* label = wheel.M_text.get();
    if (!label || parseWholeNumber(label->text)) return {};
    return {{"its label's text \"" + label->text + "\" is not a whole number: the wheel starts from the digit it shows", "M_text"}};
}

template <class Wheel>
void registerWheel(ComponentRegistry& registry, std::string name, std::string_view tag) {
    // The fields live in the shared base, so their member types are given explicitly.
    registry.add<Wheel>(std::move(name))
        .describe("a wheel of the code lock: each tap steps its digit")
        .template field<Ref<TextLabel3D>>("M_text", &Wheel::M_text).about("the label that shows its digit; its text is the first digit")
        .template field<std::shared_ptr<Material>>("grisMaterial", &Wheel::grisMaterial).about("the grey it turns once the lock opens")
        .needsOwn({has::tag(std::string(tag)), has::component("BoxCollider"), has::component("MeshRenderer"),
                   has::component("AudioSource")},
                  "a tap finds the wheel by its tag; it clicks, and greys out once the lock opens")
        .needsField("M_text", {}, "the label that shows its digit")
        .rule(Rule::Severity::Error, [](const Wheel& wheel) { return wheelLabelProblems(wheel); })
        .rule(Rule::Severity::Error, untappable);
}
}  // namespace

void registerPuzzleComponents(ComponentRegistry& registry) {
    registerWheel<buttonLock1>(registry, "buttonLock1", Tags::ButtonLock1);
    registerWheel<buttonLock2>(registry, "buttonLock2", Tags::ButtonLock2);
    registerWheel<buttonLock3>(registry, "buttonLock3", Tags::ButtonLock3);
    registry.add<ButtonLockManager>("ButtonLockManager").describe("the code lock's checker: opens on 7, 2, 8")
        .field("greenMaterial", &ButtonLockManager::greenMaterial).about("the green the indicator turns on unlock")
        .field("greenbtn", &ButtonLockManager::greenbtn).about("the lock's indicator")
        .field("unlockSound", &ButtonLockManager::unlockSound).about("the clip played on unlock")
        .field("audioSource", &ButtonLockManager::audioSource).about("the audio source that plays it")
        .field("anim", &ButtonLockManager::anim).about("the vault door, which gets \"play\" on unlock")
        .field("puzzlecodeDetec", &ButtonLockManager::puzzlecodeDetec).about("the lock zone, whose box colliders go off on unlock")
        .field("Maincam", &ButtonLockManager::Maincam).about("the main camera it switches back on")
        .field("codePuzzlecam", &ButtonLockManager::codePuzzlecam).about("the close-up camera it switches off")
        .field("coins", &ButtonLockManager::coins).about("what it reveals on unlock")
        .needsField("greenbtn", {has::component("MeshRenderer")}, "turned green when the lock opens")
        .needsField("audioSource", {}, "plays the unlock sound")
        .needsField("anim", {has::animatorParameter("play"), has::component("AudioSource")}, "the vault door it opens")
        .needsField("puzzlecodeDetec", {has::component("BoxCollider")}, "the lock zone it switches off")
        .needsField("Maincam", {}, "the camera it brings back")
        .needsField("codePuzzlecam", {}, "the close-up camera it switches off")
        .needsField("coins", {}, "revealed when the lock opens");
    // BoxInSightRange and BoxOpenRange are outputs, written every frame: not configured.
    registry.add<Remot>("Remot").describe("the remote: opens the boxes it comes near, one after another")
        .field("sightRange", &Remot::sightRange, kNonNegative).about("the radius of the \"box in sight\" check", units::length)
        .field("attackRange", &Remot::attackRange, kNonNegative).about("the radius within which it works on boxes", units::length)
        .field("Animation1", &Remot::Animation1).about("the \"box in sight\" indicator, driven by its bool \"play\"")
        .field("Animation2", &Remot::Animation2).about("the \"box within reach\" indicator, driven by its bool \"play\"")
        .field("red", &Remot::red).about("the material that marks the next box")
        .field("Box", &Remot::Box).about("the layers of the sight check").layerMask()
        .field("BoxOpen", &Remot::BoxOpen).about("the layers of the reach check").layerMask()
        .needsOwn({has::component("PickUpController"), has::tag(std::string(Tags::Remote))},
                  "the player carries it from box to box: a tap picks it up by its tag")
        .onlyWhen(levelHasBox({Tags::Box, Tags::Box1, Tags::Box2, Tags::Box3, Tags::Box4, Tags::Box5, Tags::Box6}))
        .rule(Rule::Severity::Error, chainBoxProblems)
        .needsField("Animation1", {has::animatorParameter("play")}, "the indicator of a box in sight")
        .needsField("Animation2", {has::animatorParameter("play")}, "the indicator of a box in reach")
        .needsObject("BigDoor (1)", {has::component("AudioSource"), has::animatorParameter("play")}, "the door a 'Box' or 'Box1' box opens")
        .onlyWhen(levelHasBox({Tags::Box, Tags::Box1}))
        .needsObject("Part779", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource"), firstChild()},
                     "the box a 'Box1' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box1}))
        .needsObject("Door", {has::component("AudioSource"), has::animatorParameter("play")}, "the door a 'Box2' box opens")
        .onlyWhen(levelHasBox({Tags::Box1, Tags::Box2}))
        .needsObject("MovingWood", {has::component("MovableObs")}, "the obstacle a 'Box3' box starts")
        .onlyWhen(levelHasBox({Tags::Box3}))
        .needsObject("Part428", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource"), firstChild()},
                     "the box a 'Box4' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box4}))
        .needsObject("Part550", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource")},
                     "the box a 'Box5' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5}))
        .needsObject("sansors", {has::animatorParameter("play")}, "set going by the last box of the chain")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5, Tags::Box6}))
        .needsObject("Drone100 (2)", {}, "must be active for the last box of the chain to finish")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5, Tags::Box6}));
    registry.add<codepuzzlecam>("codepuzzlecam").describe("the lock zone: the player inside switches to the close-up camera")
        .field("cam", &codepuzzlecam::cam).about("the close-up camera it switches on")
        .field("camMain", &codepuzzlecam::camMain).about("the main camera it switches off")
        .needsOwn({has::trigger()}, "the player walks into the lock zone")
        .needsField("cam", {}, "the close-up camera it switches on")
        .needsField("camMain", {}, "the main camera it switches off")
        .needsTagged(std::string(Tags::Player), "never switches: the player is known by the tag 'Player'");
}

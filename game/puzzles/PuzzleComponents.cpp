/*
 * Declares the puzzle components to the registry: their fields, what their objects must carry, and
 * the rules that check a level. The code lock and the camera zone are declared by hand. The
 * remote's needs of named objects and its delays are derived from the RemoteChain rows instead, so
 * they follow the table the chain runs on. The helpers first work out which boxes lead to which,
 * then merge what the rows use by object name, and attach each need only to levels holding a box
 * that leads to it.
 */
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
#include "game/puzzles/ChainGuide.h"
#include "game/puzzles/Remot.h"
#include "game/puzzles/RemoteChain.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"
#include "engine/core/FieldRange.h"

namespace {
// Whether the remote's level starts with a box of one of these tags, so the chain from it is there to check.
std::function<bool(const Remot&)> levelHasBox(std::vector<std::string_view> tags) {
    // The list is moved into the returned function, but its entries are views: the text behind
    // them must outlive that function. Tag constants and row tags fit; a view of a temporary
    // string would dangle. An empty list answers false for each level.
    return [tags = std::move(tags)](const Remot& remote) {
        for (const SceneObject* o : remote.scene().objectsInOrder())
            if (std::find(tags.begin(), tags.end(), o->tag()) != tags.end()) return true;
        return false;
    };
}

bool lightsChild(const RemoteChain::Box& box) {
    return std::find(box.inReach.begin(), box.inReach.end(), RemoteChain::Reach::ShowChild) != box.inReach.end();
}

// Met by a child of whatever kind, since only the count is looked at.
Requirement firstChild() {
    return {"a first child that it lights", [](const Component&, const SceneObject& object) { return object.childCount() > 0; }};
}

// What the remote does to a box: turns it green, sounds it, and for some lights its first child.
std::vector<RuleFinding> chainBoxProblems(const Remot& remote) {
    // Two kinds of finding come from one walk over the scene: an object the remote reaches that
    // has no chain tag, and a chain box lacking something the remote uses on it. Each finding
    // carries the object it is about, not the remote.
    std::vector<RuleFinding> found;
    const std::vector<Requirement> box{has::collider(), has::component("MeshRenderer"), has::component("AudioSource")};
    for (const SceneObject* o : remote.scene().objectsInOrder()) {
        const RemoteChain::Box* chain = RemoteChain::find(o->tag());
        // The range test must come before the shift, because shifting by a negative count or by
        // the full width of the mask is undefined. With BoxOpen at 256, layer 8 gives (256 >> 8) &
        // 1 = 1 and is reached, while layer 7 gives 2 & 1 = 0. Without a collider the object does
        // not count as reached.
        const bool reached = o->layer() >= 0 && o->layer() < 32 && ((remote.BoxOpen >> o->layer()) & 1) && o->find<Collider>();
        if (!chain) {
            // The remote itself may sit on a reached layer without being taken for an untagged
            // box.
            if (reached && o != &remote.object())
                found.push_back({"is on layer " + std::to_string(o->layer()) + ", which the remote reaches (its 'BoxOpen'), but carries "
                                 "no box tag ('Box', 'Box1', 'Box3', 'Box4', ...): the remote never opens it; tag it, or move it to another layer",
                                 "tag", o});
            continue;
        }
        // Everything missing goes into one finding per box, joined with "and". A chain box is
        // checked whatever its layer, since its tag alone makes it part of the chain.
        std::string missing;
        for (const Requirement& r : box)
            if (!r.met(remote, *o)) missing += (missing.empty() ? "" : " and ") + r.what;
        // The child is asked for apart from the shared list because only rows with ShowChild light
        // one. The std::string is needed here: two plain literals cannot be joined with +.
        if (lightsChild(*chain) && o->childCount() == 0) missing += (missing.empty() ? "" : " and ") + std::string("a first child to light");
        if (!missing.empty())
            found.push_back({"is a '" + std::string(chain->tag) + "' box of the remote's chain, which turns it green, sounds it" +
                                 (lightsChild(*chain) ? " and lights its first child" : "") + ": add " + missing,
                             "", o});
    }
    return found;
}

std::vector<RuleFinding> wheelLabelProblems(const DigitWheel& wheel) {
    const TextLabel3D* label = wheel.M_text.get();
    // An unset label yields no finding here, as the wheel's needsField on M_text covers it. The
    // parse is the one DigitWheel::onStart uses, where a failure throws. A whole number outside
    // 0..9 passes this check and is only reported at start.
    if (!label || parseWholeNumber(label->text)) return {};
    return {{"its label's text \"" + label->text + "\" is not a whole number: the wheel starts from the digit it shows", "M_text"}};
}

// Keeps the order of first entry, which quotedTags shows in the texts and from which the next-box
// case takes the front tag.
void addOnce(std::vector<std::string_view>& tags, std::string_view tag) {
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
}

// The tags whose boxes lead to a box of `tag`: its own, and those that hand their role on to it.
std::vector<std::string_view> leadingTo(std::string_view tag) {
    // The list is its own work queue: tags found are appended and later searched for in turn. With
    // rows A to B to C, asking for C gives C, then B, then A. The loop goes by index because
    // appending may move the storage, and addOnce makes it end even if the rows form a circle.
    std::vector<std::string_view> tags{tag};
    for (std::size_t i = 0; i < tags.size(); ++i)
        for (const RemoteChain::Box& box : RemoteChain::boxes())
            if (box.nextTag == tags[i]) addOnce(tags, box.tag);
    return tags;
}

// One tag gives 'A', two give 'A' or 'B', three give 'A', 'B' or 'C'. No tags give an empty text.
std::string quotedTags(const std::vector<std::string_view>& tags) {
    std::string text;
    for (std::size_t i = 0; i < tags.size(); ++i)
        text += (i == 0 ? "" : i + 1 == tags.size() ? " or " : ", ") + ("'" + std::string(tags[i]) + "'");
    return text;
}

// The named objects the chain's rows use, each needed when the level holds a box that leads to
// a row using it, and described by the rows that name it in its first role.
void declareChainNeeds(TypeBuilder<Remot>& remote) {
    enum class Role { Door, NextBox, Painted, Finished, Mover, Sensors, LastDrone };
    // One named object, however many rows use it. The tags in `naming` go into the description;
    // those in `when` decide which levels need the object, and include boxes further up the chain.
    struct Use {
        std::string_view name;
        Role role;  // the first, which says what it is
        std::vector<std::string_view> naming, when;
    };
    std::vector<Use> uses;
    auto use = [&](std::string_view name, Role role, const RemoteChain::Box& row) {
        auto it = std::find_if(uses.begin(), uses.end(), [&](const Use& u) { return u.name == name; });
        // Inserting may move the entries, so `it` is taken anew from insert before it is used
        // below.
        if (it == uses.end()) it = uses.insert(uses.end(), {name, role, {}, {}});
        // A box painted or finished by another row is still that box.
        if (it->role == Role::Painted && role == Role::NextBox) {
            // Being the next box asks for more than being painted, so the stronger role takes
            // over. The tags gathered so far named rows that paint it and would be wrong in the
            // new description, hence the clearing. `when` is kept, since those rows still need the
            // object.
            it->role = role;
            it->naming.clear();
        }
        // A row that uses the object in another role adds nothing to the description, yet the next
        // line still lets it widen the levels that need the object.
        if (it->role == role) addOnce(it->naming, row.tag);
        for (std::string_view tag : leadingTo(row.tag)) addOnce(it->when, tag);
    };
    // Row order matters, because the first use of a name fixes its role, apart from the change
    // from painted to next box. An object first met as a next box stays one when a later row
    // finishes it, and so keeps the stricter needs.
    for (const RemoteChain::Box& row : RemoteChain::boxes()) {
        if (!row.door.empty()) use(row.door, Role::Door, row);
        if (!row.paint.empty()) use(row.paint, Role::Painted, row);
        if (!row.next.empty()) use(row.next, Role::NextBox, row);
        // The object's name is not a field of the row here: handedOn works it out from the row's
        // tag.
        if (row.opening == RemoteChain::Opening::DoorSound) use(RemoteChain::handedOn(row.tag), Role::Finished, row);
        if (row.opening == RemoteChain::Opening::Mover) use(RemoteChain::kMover, Role::Mover, row);
        if (std::find(row.inReach.begin(), row.inReach.end(), RemoteChain::Reach::Alarm) != row.inReach.end()) {
            use(RemoteChain::kSensors, Role::Sensors, row);
            use(RemoteChain::kLastDrone, Role::LastDrone, row);
        }
        // kDrone is the carry controller's need of the remote already.
    }
    const std::vector<Requirement> door{has::component("AudioSource"), has::animatorParameter("play")};
    for (const Use& u : uses) {
        // With `naming` holding Box1 and Box3, a door's reason reads: the door a 'Box1' or 'Box3'
        // box opens.
        const std::string by = quotedTags(u.naming);
        std::vector<Requirement> needs;
        std::string why;
        switch (u.role) {
            case Role::Door: needs = door, why = "the door a " + by + " box opens"; break;
            case Role::NextBox: {
                needs = {has::collider(), has::component("MeshRenderer"), has::component("AudioSource")};
                // `naming` is not empty here, since a row taking this role adds its tag at once.
                // The first such row stands for the others: its nextTag leads to the row the next
                // box will play, and that row tells whether a first child is needed. If no row has
                // that tag, the child is not asked for.
                const RemoteChain::Box* next = RemoteChain::find(RemoteChain::find(u.naming.front())->nextTag);
                if (next && lightsChild(*next)) needs.push_back(firstChild());
                why = "the box a " + by + " box marks as the next one";
                break;
            }
            case Role::Painted: needs = {has::component("MeshRenderer")}, why = "painted red by a " + by + " box"; break;
            case Role::Finished: why = "finished with a " + by + " box"; break;
            case Role::Mover: needs = {has::component("MovableObs")}, why = "the obstacle a " + by + " box starts"; break;
            case Role::Sensors: needs = {has::animatorParameter("play")}, why = "set going by a " + by + " box"; break;
            case Role::LastDrone: why = "must be active for a " + by + " box to finish"; break;
        }
        // Take rows A to B to C with a door on A and another on C. A level that starts with only a
        // C box needs C's door but not A's; a level with an A box needs both, as the chain can get
        // from A to C.
        remote.needsObject(std::string(u.name), std::move(needs), std::move(why)).onlyWhen(levelHasBox(u.when));
    }
}

// The chain's delays, for the docs, from the same rows the remote runs.
void declareChainDelays(TypeBuilder<Remot>& remote) {
    // Both times run from the moment the box comes within reach, so paintAfter is not added to the
    // delay. A row without a door or paint leaves out the words about it.
    for (const RemoteChain::Box& row : RemoteChain::boxes()) {
        const std::string box = "a '" + std::string(row.tag) + "' box";
        remote.relies(row.delay, "from " + box + " coming within reach to its opening" +
                                     (row.door.empty() ? std::string() : ", which opens \"" + std::string(row.door) + "\""));
        if (!row.paint.empty())
            remote.relies(row.paintAfter, "from " + box + " coming within reach to \"" + std::string(row.paint) + "\" painted red");
    }
}

// The tag given here is what the wheel's object must carry, while DigitWheel::tappedThisFrame
// compares with the tag in its WheelConstants. The two must agree, or a level that meets this need
// would still have a wheel that ignores taps.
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
    // The three wheels differ in type, registered name and tag; what they need and the rules they
    // must meet come from the one template.
    registerWheel<buttonLock1>(registry, "buttonLock1", Tags::ButtonLock1);
    registerWheel<buttonLock2>(registry, "buttonLock2", Tags::ButtonLock2);
    registerWheel<buttonLock3>(registry, "buttonLock3", Tags::ButtonLock3);
    // The numbers in this description are only text for the reader; changing them does not change
    // the code that opens the lock. The camera swap undoes the one codepuzzlecam makes when the
    // player enters the zone, so both components should be given the same two cameras.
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
    registry.add<ChainGuide>("ChainGuide").describe("the remote chain's way: a ring of the remote's reach around the next box, the seconds a reached box has still to wait, and a green \"done\" box over each box that counted")
        .field("boxes", &ChainGuide::boxes).about("the chain's boxes in the order they are worked")
        .field("remote", &ChainGuide::remote).about("the remote whose reach (its Remot's attackRange, at the height it is) the ring shows")
        .field("ringColor", &ChainGuide::ringColor).about("the colour of the ring")
        .field("workingColor", &ChainGuide::workingColor).about("the colour of the ring while the remote is inside it")
        .needsField("remote", {has::component("Remot")}, "the remote whose reach the ring shows");
    // The builder is kept in a variable, unlike the others, because the two chain functions add to
    // it afterwards. The pick-up part and the tag are asked for only in levels with one of the
    // listed box tags, so a remote without a chain may go without them.
    TypeBuilder<Remot> remote = registry.add<Remot>("Remot");
    remote.describe("the remote: opens the boxes it comes near, one after another")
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
        .needsField("Animation2", {has::animatorParameter("play")}, "the indicator of a box in reach");
    // Both calls read the rows, so a new row built from known openings and reaches needs no edit
    // here. A new kind that uses a named object needs its own role in declareChainNeeds.
    declareChainNeeds(remote);
    declareChainDelays(remote);
    // The player's tag is needed as well as the trigger: without an object so tagged, the zone
    // never switches cameras.
    registry.add<codepuzzlecam>("codepuzzlecam").describe("the lock zone: the player inside switches to the close-up camera")
        .field("cam", &codepuzzlecam::cam).about("the close-up camera it switches on")
        .field("camMain", &codepuzzlecam::camMain).about("the main camera it switches off")
        .needsOwn({has::trigger()}, "the player walks into the lock zone")
        .needsField("cam", {}, "the close-up camera it switches on")
        .needsField("camMain", {}, "the main camera it switches off")
        .needsTagged(std::string(Tags::Player), "never switches: the player is known by the tag 'Player'");
}

#include "game/puzzles/Remot.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Gizmos.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/Colors.h"
#include "game/common/Tags.h"
#include "game/hazards/MovableObs.h"

namespace {
constexpr const char* kPlay = "play";

// A finished box: nothing checks it again.
void finish(SceneObject& box) {
    box.setLayer(Layers::Default);
    box.setTag(std::string(Tags::Untagged));
}

// The next box of the chain: the remote works on it by its new tag, the indicators see its layer.
void makeReady(SceneObject& box, std::string_view tag) {
    box.setTag(std::string(tag));
    box.setLayer(Layers::ReadyBox);
}
}  // namespace

void Remot::onFrame() {
    PhysicsWorld& physics = scene().systems().require<PhysicsWorld>();
    const Vec3 at = object().position();
    BoxInSightRange = physics.checkSphere(at, sightRange, Box);
    BoxOpenRange = physics.checkSphere(at, attackRange, BoxOpen);
    overlapHits = physics.overlapSphere(at, attackRange);
    for (Collider* hit : overlapHits) workOn(hit->object());
    updateIndicators();
}

void Remot::workOn(SceneObject& box) {
    // Not alternatives: each row reads the tag anew, so a step that retags the box is seen by
    // the rows after it.
    for (const RemoteChain::Box& row : RemoteChain::boxes()) {
        if (box.tag() != row.tag) continue;
        engine().log(box.name());
        currentBox = box;
        for (RemoteChain::Reach step : row.inReach) doStep(step, row);
        soundArmed = true;
    }
}

void Remot::doStep(RemoteChain::Reach step, const RemoteChain::Box& row) {
    using Reach = RemoteChain::Reach;
    switch (step) {
        case Reach::None: return;
        case Reach::Open: startRoutine(OpenCurrentBox(row.delay, std::string(row.door))); return;
        case Reach::Paint: startRoutine(PaintRed(row.paintAfter, std::string(row.paint))); return;
        case Reach::HandOn: makeReady(scene().require(row.next), row.nextTag); return;
        case Reach::ShowChild: currentBox->child(0).setActive(true); return;
        case Reach::HideDrone: scene().require(RemoteChain::kDrone).setActive(false); return;
        case Reach::Alarm:
            scene().require(RemoteChain::kSensors).get<Animator>().setBool(kPlay, true);
            scene().require(RemoteChain::kLastDrone).setActive(true);
            return;
        case Reach::Finish: finish(*currentBox); return;
    }
}

void Remot::updateIndicators() {
    // The steps run on copies of the two "play" values, which are then set once, so an indicator
    // changes at most once a frame instead of flickering through the steps. An empty indicator
    // still ends the update at the step that needs it, keeping what the steps before it wrote.
    std::optional<bool> sight, reach;
    auto apply = [&] {
        if (sight) Animation1->setBool(kPlay, *sight);
        if (reach) Animation2->setBool(kPlay, *reach);
    };
    auto write = [&](std::optional<bool>& value, const Ref<Animator>& indicator, const char* field, bool play) {
        if (!indicator) {
            apply();
            indicator.require(field);
        }
        value = play;
    };
    if (BoxInSightRange) {
        write(sight, Animation1, "Animation1", true);
        write(reach, Animation2, "Animation2", false);
    }
    if (BoxOpenRange) {
        write(reach, Animation2, "Animation2", true);
        write(sight, Animation1, "Animation1", false);
        engine().log("Opened");
    }
    if (!BoxInSightRange) write(sight, Animation1, "Animation1", false);
    if (!BoxOpenRange) write(reach, Animation2, "Animation2", false);
    apply();
}

Routine Remot::PaintRed(float time, std::string name) {
    co_await seconds(time);
    if (!red) throw StepFailure("field 'red' is empty");
    scene().require(name).get<MeshRenderer>().setMaterial(red);
}

Routine Remot::OpenCurrentBox(float time, std::string door) {
    using Opening = RemoteChain::Opening;
    co_await seconds(time);
    SceneObject& box = currentBox.require("currentBox");
    Material& own = box.get<MeshRenderer>().ownMaterial();
    own.setColor(kGreen);
    own.setColor(kEmissionColor, kGreen);
    const RemoteChain::Box* row = RemoteChain::find(box.tag());
    const Opening opening = row ? row->opening : Opening::Door;
    if (soundArmed) {
        soundArmed = false;
        box.get<AudioSource>().play();
        if (opening == Opening::Door || opening == Opening::DoorSound) scene().require(door).get<AudioSource>().play();
        if (opening == Opening::Mover) scene().require(RemoteChain::kMover).get<MovableObs>().setEnabled(true);
    }
    switch (opening) {
        case Opening::Door:
            scene().require(door).get<Animator>().setBool(kPlay, true);
            finish(box);
            break;
        case Opening::DoorSound:
            finish(box);
            finish(scene().require(RemoteChain::handedOn(row->tag)));
            break;
        case Opening::Mover: finish(box); break;
        case Opening::HandOn:
            finish(box);
            makeReady(scene().require(row->next), row->nextTag);
            break;
        case Opening::Quiet: break;
    }
}

void Remot::onDrawSelected(Gizmos& gizmos) {
    gizmos.drawWireSphere(object().position(), attackRange, kGizmoRed);
    gizmos.drawWireSphere(object().position(), sightRange, kGizmoYellow);
}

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

Remot::Remot() : soundArmed(true) {}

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
    // Not alternatives: each check reads the tag anew, so a step that retags the box is seen by
    // the checks after it.
    if (box.tag() == Tags::Box) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box, "BigDoor (1)", "BigDoor (1)"));
        scene().require("Drone100 (1)").setActive(false);
        currentBox->child(0).setActive(true);
        soundArmed = true;
    }
    if (box.tag() == Tags::Box1) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box1, "BigDoor (1)", "BigDoor (1)"));
        startRoutine(PaintRed(Delays::paintPart779, "Part779"));
        scene().require("Part779").setTag(std::string(Tags::Box2));
        scene().require("Part779").setLayer(Layers::ReadyBox);
        soundArmed = true;
    }
    if (box.tag() == Tags::Box2) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box2, "Door", "Door"));
        currentBox->child(0).setActive(true);
        scene().require("Drone100 (1)").setActive(false);
        soundArmed = true;
    }
    if (box.tag() == Tags::Box3) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box3, "", ""));
        soundArmed = true;
    }
    if (box.tag() == Tags::Box4) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box4, "", ""));
        startRoutine(PaintRed(Delays::paintPart428, "Part428"));
        soundArmed = true;
    }
    if (box.tag() == Tags::Box5) {
        engine().log(box.name());
        currentBox = box;
        currentBox->child(0).setActive(true);
        startRoutine(OpenCurrentBox(Delays::Box5, "", ""));
        startRoutine(PaintRed(Delays::paintPart550, "Part550"));
        soundArmed = true;
    }
    if (box.tag() == Tags::Box6) {
        engine().log(box.name());
        currentBox = box;
        startRoutine(OpenCurrentBox(Delays::Box6, "", ""));
        startRoutine(PaintRed(Delays::paintPart550, "Part550"));
        scene().require("sansors").get<Animator>().setBool(kPlay, true);
        scene().require("Drone100 (2)").setActive(true);
        finish(*currentBox);
        soundArmed = true;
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

Routine Remot::OpenCurrentBox(float time, std::string doorSound, std::string Door) {
    co_await seconds(time);
    SceneObject& box = currentBox.require("currentBox");
    Material& own = box.get<MeshRenderer>().ownMaterial();
    own.setColor(kGreen);
    own.setColor(kEmissionColor, kGreen);
    // Plays the box's sound, and what follows it, for the first routine since the frame hook armed.
    auto soundStep = [&](auto&& thenAlso) {
        if (!soundArmed) return;
        soundArmed = false;
        box.get<AudioSource>().play();
        thenAlso();
    };
    auto nothingElse = [] {};
    auto doorSoundToo = [&] { scene().require(doorSound).get<AudioSource>().play(); };
    const std::string tag = box.tag();
    if (tag == Tags::Box2) {
        // Plays the door's sound but leaves the door to this box's later routines.
        soundStep(doorSoundToo);
        finish(box);
        SceneObject& part779 = scene().require("Part779");
        part779.setTag(std::string(Tags::Untagged));
        part779.setLayer(Layers::Default);
    } else if (tag == Tags::Box3) {
        soundStep([&] { scene().require("MovingWood").get<MovableObs>().setEnabled(true); });
        finish(box);
    } else if (tag == Tags::Box4) {
        soundStep(nothingElse);
        finish(box);
        makeReady(scene().require("Part428"), Tags::Box5);
    } else if (tag == Tags::Box5) {
        soundStep(nothingElse);
        finish(box);
        makeReady(scene().require("Part550"), Tags::Box6);
    } else if (tag == Tags::Box6) {
        soundStep(nothingElse);
    } else {
        soundStep(doorSoundToo);
        scene().require(Door).get<Animator>().setBool(kPlay, true);
        finish(box);
    }
}

void Remot::onDrawSelected(Gizmos& gizmos) {
    gizmos.drawWireSphere(object().position(), attackRange, kGizmoRed);
    gizmos.drawWireSphere(object().position(), sightRange, kGizmoYellow);
}

#pragma once

#include "support/EngineFixture.h"

#include "engine/effects/AutoRotate.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/carry/EggHolder.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"

/// A scene with a hold point, the remote's drone and spheres, and helpers that make props as the
/// level content does: a rigid body, box colliders, a sound, a renderer and a carry controller.
class PropFixture : public EngineFixture {
protected:
    void SetUp() override {
        PickUpController::check = true;
        PickUpEgg::check = true;
        EggHolder::eggCount = 0;
        freshLevel();
    }
    /// A new scene, as a restart gives; the game's statics keep their values.
    virtual void freshLevel() {
        emptyScene(2);
        holdPoint = &scene().createObject("HoldPoint");
        holdPoint->setPosition({0, 1.5f, 2});
        SceneObject& drone = scene().createObject("Drone100 (1)");
        drone.add<Animator>().setEnabled(false);
        drone.add<AudioSource>().setEnabled(false);
        for (const char* name : {"Sphere_1", "Sphere_2"}) scene().createObject(name).add<AutoRotate>().setEnabled(false);
    }
    void TearDown() override {
        PickUpController::check = true;
        PickUpEgg::check = true;
        EggHolder::eggCount = 0;
    }

    /// A prop lying at `at`, with `boxes` box colliders and the carry controller its tag calls for.
    SceneObject& prop(const std::string& name, const std::string& tag, Vec3 at, int boxes = 2) {
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        o.add<RigidBody>();
        for (int i = 0; i < boxes; ++i) o.add<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        o.add<AudioSource>();
        o.add<MeshRenderer>();
        if (tag == "Egg")
            o.add<PickUpEgg>().theDest = holdPoint;
        else
            o.add<PickUpController>().theDest = holdPoint;
        return o;
    }

    int plays(const SceneObject& o) const { return recorder.plays(o); }

    SceneObject* holdPoint = nullptr;
};

/*
 * Builds a complete code lock scene for tests and gives them helpers to press wheels and read the
 * outcome. A test calls build() first, with a changed Layout if needed, then tap() or tapAt(),
 * each press running one frame, and then looks at the labels, the stored digits, the active
 * objects or the recorded sounds. The helpers find objects by the names that build() gives them,
 * so a renamed object has to be renamed in both places. The digits and the opened state are read
 * from the engine's store, not from the components.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "support/EngineFixture.h"

#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"

/// A code lock level built in code: two cameras at the origin looking along +z (the close-up one
/// on, as while the player stands at the lock), three wheels in front of them, the checker with
/// its indicator, animated door, coins and a camera zone that is also its detector, and a player
/// body outside the zone.
class CodeLockFixture : public EngineFixture {
protected:
    struct Layout {
        std::array<std::string, 3> labels{"1", "1", "1"};
        /// How far in front of the cameras each wheel's front face lies.
        std::array<float, 3> reach{10, 10, 10};
        // When false, the door still has its Animator, but the checker is not given it.
        bool withAnimator = true;
        // When false, both camera objects still exist and stay wired to the zone and the checker;
        // they just carry no Camera, and tapAt() falls back to the middle of the screen.
        bool withCameras = true;
    };

    void build() { build(Layout()); }
    void build(const Layout& layout) {
        engine.activate([&](Scene& s) {
            SceneObject& mainCam = s.createObject("Main Camera");
            SceneObject& closeUp = s.createObject("CloseUp");
            if (layout.withCameras) {
                mainCam.add<Camera>();
                closeUp.add<Camera>();
            }
            mainCam.setActive(false);

            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                SceneObject& wheel = s.createObject("Wheel" + n);
                wheel.setTag("ButtonLock" + n);
                // The centre lies half a unit behind the front face of the unit box, so a reach of
                // 10 puts it at z = 10.5.
                wheel.setPosition({wheelX(i), 0, layout.reach[i] + 0.5f});
                wheel.add<BoxCollider>();
                wheel.add<MeshRenderer>().material = wheelMaterial;
                wheel.add<AudioSource>().clip = std::make_shared<AudioClip>(AudioClip{"click"});
                // label() reads the text from child 0 of the wheel, so this must stay the first
                // child.
                auto& label = s.createObject("Label" + n, &wheel).add<TextLabel3D>();
                label.text = layout.labels[i];
                // The three wheels have different component types; the shared base pointer lets
                // the label and material be assigned once for all of them.
                DigitWheel* component = nullptr;
                if (i == 0) component = &wheel.add<buttonLock1>();
                if (i == 1) component = &wheel.add<buttonLock2>();
                if (i == 2) component = &wheel.add<buttonLock3>();
                component->M_text = &label;
                component->grisMaterial = gris;
            }

            SceneObject& indicator = s.createObject("Indicator");
            indicator.add<MeshRenderer>().material = wheelMaterial;
            SceneObject& door = s.createObject("LockDoor");
            Animator* animator = &door.add<Animator>();
            door.add<AudioSource>().clip = std::make_shared<AudioClip>(AudioClip{"creak"});
            SceneObject& coins = s.createObject("Coins");
            coins.setActive(false);

            SceneObject& zone = s.createObject("Zone");
            zone.setPosition({0, 0, -20});
            // Both trigger boxes cover the same space, z from -22 to -18, so a body that comes in
            // meets two colliders of one object. The player at z = -40 starts well clear of them.
            for (int i = 0; i < 2; ++i) {
                auto& box = zone.add<BoxCollider>();
                box.setTrigger(true);
                box.setSize({4, 4, 4});
            }
            auto& cameraZone = zone.add<codepuzzlecam>();
            cameraZone.cam = &closeUp;
            cameraZone.camMain = &mainCam;

            SceneObject& player = s.createObject("Player");
            player.setTag("Player");
            player.setPosition({0, 0, -40});
            player.add<BoxCollider>();
            player.add<RigidBody>().setKinematic(true);

            // The lock comes last because the checker takes pointers to objects made above:
            // indicator, door animator, zone, cameras and coins.
            SceneObject& lock = s.createObject("Lock");
            auto& checker = lock.add<ButtonLockManager>();
            checker.greenMaterial = green;
            checker.greenbtn = &indicator;
            checker.unlockSound = std::make_shared<AudioClip>(AudioClip{"unlock"});
            checker.audioSource = &lock.add<AudioSource>();
            if (layout.withAnimator) checker.anim = animator;
            checker.puzzlecodeDetec = &zone;
            checker.Maincam = &mainCam;
            checker.codePuzzlecam = &closeUp;
            checker.coins = &coins;
        });
    }

    // Gives x = -3, 0 and 3, which leaves a gap of 2 units between neighbouring wheels one unit
    // wide.
    static float wheelX(int i) { return 3.0f * static_cast<float>(i - 1); }
    SceneObject& wheel(int i) { return *scene().findAnywhere("Wheel" + std::to_string(i)); }
    std::string label(int i) { return wheel(i).child(0).get<TextLabel3D>().text; }
    // False means either switched off or not there at all, since find() returns null for both.
    bool active(const char* name) { return scene().find(name) != nullptr; }
    bool opened() { return engine.store().getText("unlockbtnlock") == "true"; }
    std::array<int, 3> stored() {
        auto& store = engine.store();
        return {store.getInt("buttonlock1"), store.getInt("buttonlock2"), store.getInt("buttonlock3")};
    }
    void store(std::array<int, 3> digits) {
        engine.store().setInt("buttonlock1", digits[0]);
        engine.store().setInt("buttonlock2", digits[1]);
        engine.store().setInt("buttonlock3", digits[2]);
    }

    /// One press of the pointer over `world`, seen through the main camera, and its frame.
    void tapAt(Vec3 world) {
        Camera* camera = Camera::main(scene());
        ScreenPoint point{engine.screen().width / 2, engine.screen().height / 2};
        // The point must be one that the camera can project, because the result is unwrapped with
        // no fallback.
        if (camera) point = camera->worldToScreen(world, engine.screen()).value();
        engine.pointer().press(point);
        frames(1);
        // The pointer is held down while the frame runs and let go only afterwards, so the next
        // call is a new press and not one long hold.
        engine.pointer().release();
    }
    void tap(int i, int times = 1) {
        for (int t = 0; t < times; ++t) tapAt(wheel(i).position());
    }
    std::vector<std::string> sounds() { return recorder.sounds(); }
    // Counts lines equal to the whole text, whereas anyContains() accepts a match anywhere within
    // a line.
    int count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // The wheels and the indicator share this one object, so changing it would recolour all of
    // them. The fixture keeps its own pointers to the three materials, which lets a test compare
    // them with what a renderer holds.
    std::shared_ptr<Material> wheelMaterial = std::make_shared<Material>("red");
    std::shared_ptr<Material> gris = std::make_shared<Material>("gris");
    std::shared_ptr<Material> green = std::make_shared<Material>("green");
};

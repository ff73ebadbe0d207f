#include "engine/media/ViewBlend.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/EngineFixture.h"
#include "engine/media/Camera.h"
#include "engine/media/DrawList.h"

namespace {

class ViewBlendTest : public EngineFixture {
protected:
    Camera& camera(const std::string& name, Vec3 at, float blendSeconds) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        Camera& c = o.add<Camera>();
        c.blendSeconds = blendSeconds;
        return c;
    }
    Vec3 drawnEye() {
        list.build(scene(), {1280, 720});
        return list.view().eye;
    }

    DrawList list;
};

// The close-up takes over from the room's camera and hands back: the picture glides both ways,
// eased, and taps go through the new camera at once.
TEST_F(ViewBlendTest, ThePictureGlidesToANewMainCameraAndBackOverItsBlendTime) {
    emptyScene();
    Camera& room = camera("Room", {0, 10, 0}, 0.5f);
    Camera& close = camera("Close", {0, 2, 8}, 0.5f);
    close.object().setActive(false);
    frames(2);
    EXPECT_EQ(drawnEye(), (Vec3{0, 10, 0}));

    room.object().setActive(false);
    close.object().setActive(true);
    frames(1);
    EXPECT_EQ(Camera::main(scene()), &close);
    EXPECT_EQ(drawnEye(), (Vec3{0, 10, 0}));
    step(0.25);
    Vec3 halfway = drawnEye();
    EXPECT_NEAR(halfway.y, 6, 0.3f);
    EXPECT_NEAR(halfway.z, 4, 0.15f);
    step(0.1);
    EXPECT_GT(drawnEye().z, halfway.z);
    step(0.2);
    EXPECT_EQ(drawnEye(), (Vec3{0, 2, 8}));

    // Back before nothing is left to glide: it starts from where the picture stands.
    close.object().setActive(false);
    room.object().setActive(true);
    frames(1);
    EXPECT_EQ(drawnEye(), (Vec3{0, 2, 8}));
    step(0.6);
    EXPECT_EQ(drawnEye(), (Vec3{0, 10, 0}));
}

TEST_F(ViewBlendTest, ACameraWithoutABlendTimeCutsAndANewSceneStartsOnItsOwnCamera) {
    emptyScene();
    Camera& room = camera("Room", {0, 10, 0}, 0);
    Camera& close = camera("Close", {0, 2, 8}, 0);
    close.object().setActive(false);
    frames(2);
    room.object().setActive(false);
    close.object().setActive(true);
    frames(1);
    EXPECT_EQ(drawnEye(), (Vec3{0, 2, 8}));

    emptyScene();
    camera("Next", {5, 5, 5}, 2);
    frames(1);
    EXPECT_EQ(drawnEye(), (Vec3{5, 5, 5}));
}

// A paused game (time scale 0) still finishes the glide: it runs on real time.
TEST_F(ViewBlendTest, TheGlideRunsWhileTheGameIsPaused) {
    emptyScene();
    Camera& room = camera("Room", {0, 10, 0}, 0.5f);
    Camera& close = camera("Close", {0, 2, 8}, 0.5f);
    close.object().setActive(false);
    frames(2);
    engine.time().setScale(0);
    room.object().setActive(false);
    close.object().setActive(true);
    step(0.6);
    EXPECT_EQ(drawnEye(), (Vec3{0, 2, 8}));
}

// The scene walk the view used to make every frame: the main camera must stay the one it chose.
Camera* walkedMain(const Scene& scene) {
    for (SceneObject* o : scene.objectsInOrder()) {
        if (!o->activeInHierarchy()) continue;
        for (Camera* c : o->all<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

// Every change that can move the choice: activation, switching, re-parenting, removal, several
// cameras on one object, a camera made between frames, objects destroyed, a new scene.
TEST_F(ViewBlendTest, TheListedMainCameraIsTheOneTheSceneWalkFinds) {
    emptyScene();
    SceneObject& a = scene().createObject("A");
    Camera& onA = a.add<Camera>();
    a.setActive(false);
    SceneObject& b = scene().createObject("B");
    SceneObject& b1 = scene().createObject("B1", &b);
    Camera& onB1 = b1.add<Camera>();
    SceneObject& b2 = scene().createObject("B2", &b);
    Camera& first = b2.add<Camera>();
    first.setEnabled(false);
    Camera& second = b2.add<Camera>();
    SceneObject& c = scene().createObject("C");
    Camera& onC = c.add<Camera>();
    Camera* made = nullptr;

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<Camera*()> expected;
    };
    const std::vector<Change> changes = {
        {"an inactive object's camera is passed over", [] {}, [&] { return &onB1; }},
        {"the object comes on", [&] { a.setActive(true); }, [&] { return &onA; }},
        {"its camera is switched off", [&] { onA.setEnabled(false); }, [&] { return &onB1; }},
        {"a camera moves behind its sibling", [&] { b1.setParent(&c); }, [&] { return &second; }},
        {"an object's earlier camera comes on", [&] { first.setEnabled(true); }, [&] { return &first; }},
        {"a parent comes before its child",
         [&] {
             b2.removeComponent(first);
             second.setEnabled(false);
         },
         [&] { return &onC; }},
        {"a removed camera switched back on stays out", [&] { first.setEnabled(true); }, [&] { return &onC; }},
        {"a camera made in between",
         [&] { made = &scene().createObject("Late", &b).add<Camera>(); },
         [&] { return made; }},
        {"a destroyed object counts until the frame ends", [&] { b.destroy(); }, [&] { return made; }},
        {"and not after", [&] { frames(1); }, [&] { return &onC; }},
        {"the last switched on camera goes off", [&] { onC.setEnabled(false); }, [&] { return &onB1; }},
        {"none left", [&] { c.setActive(false); }, [] { return nullptr; }},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_EQ(Camera::main(scene()), walkedMain(scene())) << change.what;
        EXPECT_EQ(Camera::main(scene()), change.expected()) << change.what;
    }

    // A new scene sees none of the old one's cameras, and its own at once.
    emptyScene();
    EXPECT_EQ(Camera::main(scene()), nullptr);
    Camera& fresh = scene().createObject("Fresh").add<Camera>();
    EXPECT_EQ(Camera::main(scene()), &fresh);
}

}  // namespace

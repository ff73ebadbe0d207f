#include "engine/media/ViewBlend.h"

#include <gtest/gtest.h>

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

}  // namespace

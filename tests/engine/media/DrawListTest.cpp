/*
 * Checks the list of things to draw that is built from a scene: mesh items in scene order, labels,
 * blob shadows and the view with its camera, sky and light. The tests set up objects, call build()
 * and read items(), labels() and view(). The list is a snapshot, so build() has to be called again
 * after a change to the scene. The view's matrices are compared with the camera's own
 * worldToScreen() and screenRay(), so that picture and taps agree.
 */
#include "engine/media/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"
#include "engine/media/BlobShadow.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"

namespace {

class DrawListTest : public EngineFixture {
protected:
    SceneObject& camera(const std::string& name, Vec3 at, Vec3 euler, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setPosition(at);
        o.setEulerAngles(euler);
        o.add<Camera>();
        return o;
    }
    // Each object gets a material of its own but shares one cube mesh, and the shadow test tells a
    // shadow from its owner by that mesh. The position is in world space, also under a parent.
    MeshRenderer& drawn(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setPosition(at);
        auto& renderer = o.add<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = std::make_shared<Material>("paint", Rgba{0.2f, 0.4f, 0.6f, 1});
        return renderer;
    }
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> names;
        for (const DrawItem& i : list.items()) names.push_back(i.object->name());
        return names;
    }

    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(Mesh::cube());
    DrawList list;
    ScreenSize screen{1280, 720};
};

// Where the picture shows a point must be where taps find it: the same projection both ways, on
// a landscape screen and on a portrait one.
TEST_F(DrawListTest, PointsAppearWhereTheCameraProjectsTaps) {
    emptyScene();
    Camera& cam = camera("Main Camera", {0, 24, -20}, {50, 10, 0}).get<Camera>();
    cam.fieldOfView = 55;
    drawn("Prop", {0, 0, 0});
    for (const ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{405, 720}}) {
        list.build(scene(), screen);
        ASSERT_TRUE(list.view().hasCamera);
        const Matrix4 clip = list.view().projection * list.view().view;
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-9, 0.25f, -6}, Vec3{10, 1, 3}, Vec3{3, 4, 11}}) {
            const Vec3 c = clip.transformPoint(p);
            // transformPoint leaves out the division by w, so the fourth row is worked out by
            // hand.
            const float w = clip.at(3, 0) * p.x + clip.at(3, 1) * p.y + clip.at(3, 2) * p.z + clip.at(3, 3);
            // Behind the camera w would be negative and the division would mirror the point.
            ASSERT_GT(w, 0);
            const ScreenPoint expected = *cam.worldToScreen(p, screen);
            // From -1..1 to pixels: 0 lands on 640 of 1280. For y the sign is turned, because
            // screen y grows downwards while clip y grows upwards.
            EXPECT_NEAR((c.x / w + 1) * 0.5f * screen.width, expected.x, 0.05f) << screen.width;
            EXPECT_NEAR((1 - c.y / w) * 0.5f * screen.height, expected.y, 0.05f) << screen.width;
            EXPECT_GT(c.z / w, -1);
            EXPECT_LT(c.z / w, 1);
            // The cross product of parallel directions is zero, so the tap's ray passes through
            // the point it was projected from.
            const Ray tap = cam.screenRay(expected, screen);
            EXPECT_NEAR(length(cross(tap.direction, normalized(p - tap.origin))), 0, 1e-4f) << screen.width;
        }
    }
}

// A level framed for landscape keeps its width in view in portrait: a point sits at the same
// fraction across both screens, and the portrait one sees more above and below instead.
TEST_F(DrawListTest, APortraitScreenShowsTheWidthALandscapeOneShows) {
    emptyScene();
    Camera& cam = camera("Main Camera", {0, 24, -20}, {50, 10, 0}).get<Camera>();
    const ScreenSize wide{1280, 720}, tall{405, 720}, wider{1680, 720};
    EXPECT_FLOAT_EQ(cam.verticalFieldOfView(wide.width / wide.height), 60);
    EXPECT_FLOAT_EQ(cam.verticalFieldOfView(wider.width / wider.height), 60);
    // Keeping the width means tan(half angle) grows by the ratio of the aspects: 0.577 * 1.778 /
    // 0.5625 = 1.825, a full angle of about 122.6 degrees.
    EXPECT_GT(cam.verticalFieldOfView(tall.width / tall.height), 100);
    for (Vec3 p : {Vec3{-9, 0.25f, -6}, Vec3{10, 1, 3}, Vec3{3, 4, 11}}) {
        const ScreenPoint a = *cam.worldToScreen(p, wide), b = *cam.worldToScreen(p, tall);
        EXPECT_NEAR(a.x / wide.width, b.x / tall.width, 1e-4f);
        // With more height in view, the same point sits nearer the middle line.
        EXPECT_LT(std::abs(b.y / tall.height - 0.5f), std::abs(a.y / wide.height - 0.5f));
    }
}

TEST_F(DrawListTest, OnlySwitchedOnRenderersWithAMeshOnActiveObjectsAreDrawnInSceneOrder) {
    emptyScene();
    camera("Main Camera", {0, 0, -10}, {});
    drawn("First", {0, 0, 0});
    // The objects that must be left out each miss one condition: an active parent, a switched-on
    // renderer or a mesh.
    SceneObject& hidden = scene().createObject("Hidden");
    drawn("Child of hidden", {0, 0, 0}, &hidden);
    hidden.setActive(false);
    drawn("Switched off", {0, 0, 0}).setEnabled(false);
    drawn("No mesh", {0, 0, 0}).mesh = nullptr;
    SceneObject& parent = scene().createObject("Parent");
    drawn("Child", {0, 0, 0}, &parent);
    MeshRenderer& glowing = drawn("Glowing", {0, 0, 0});
    glowing.ownMaterial().setColor("_EmissionColor", {0, 1, 0, 1});

    list.build(scene(), screen);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"First", "Child", "Glowing"}));
    EXPECT_EQ(list.items()[0].color, (Rgba{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(list.items()[0].emission, (Rgba{0, 0, 0, 1}));
    EXPECT_EQ(list.items()[2].emission, (Rgba{0, 1, 0, 1}));

    hidden.setActive(true);
    list.build(scene(), screen);
    EXPECT_EQ(list.items().size(), 4u);
}

TEST_F(DrawListTest, ARendererWithoutAMeshDrawsItsObjectsMeshHolderUntilTheHolderIsRemoved) {
    emptyScene();
    camera("Main Camera", {0, 0, -10}, {});
    MeshRenderer& splinter = drawn("Splinter", {0, 0, 0});
    splinter.mesh = nullptr;
    auto triangle = std::make_shared<Mesh>();
    triangle->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The same three corners in both windings, one face for each side.
    triangle->triangles = {0, 1, 2, 2, 1, 0};
    MeshHolder& holder = splinter.object().add<MeshHolder>();
    holder.mesh = triangle;
    list.build(scene(), screen);
    ASSERT_EQ(list.items().size(), 1u);
    // The item holds a plain pointer to the mesh, so the mesh has to outlive the use of the list.
    EXPECT_EQ(list.items()[0].mesh, triangle.get());
    splinter.object().removeComponent(holder);
    list.build(scene(), screen);
    EXPECT_TRUE(list.items().empty()) << "a removed holder shows nothing, even before the end of the frame";
}

TEST_F(DrawListTest, ObjectsAreDrawnWithTheirWholeTransformThroughTheirParents) {
    emptyScene();
    SceneObject& parent = scene().createObject("Parent");
    parent.setPosition({1, 2, 3});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    MeshRenderer& child = drawn("Child", {0, 0, 0}, &parent);
    // Replaces the world position given to drawn(): one unit along the parent's z, scaled by 2 and
    // turned to x, puts the child at (3, 2, 3).
    child.object().setLocalPosition({0, 0, 1});
    list.build(scene(), screen);
    ASSERT_EQ(list.items().size(), 1u);
    const Matrix4& model = list.items()[0].model;
    for (Vec3 local : {Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0, 0.5f}}) {
        Vec3 expected = child.object().toWorld(local);
        Vec3 seen = model.transformPoint(local);
        EXPECT_NEAR(seen.x, expected.x, 1e-4f);
        EXPECT_NEAR(seen.y, expected.y, 1e-4f);
        EXPECT_NEAR(seen.z, expected.z, 1e-4f);
    }
}

TEST_F(DrawListTest, TheCloseUpCameraTakesOverWhileItIsOnAndTheSkyIsItsBackground) {
    emptyScene();
    SceneObject& closeUp = camera("Lock Camera", {0, 2.5f, -4}, {12, 0, 0});
    closeUp.get<Camera>().background = {0.1f, 0.1f, 0.1f, 1};
    // With both cameras on, this one is used, so it has to be off for the main camera's view to
    // show.
    closeUp.setActive(false);
    camera("Main Camera", {0, 24, -20}, {50, 0, 0});
    list.build(scene(), screen);
    EXPECT_NEAR(list.view().eye.y, 24, 1e-4f);
    EXPECT_EQ(list.view().sky, Camera{}.background);

    closeUp.setActive(true);
    list.build(scene(), screen);
    EXPECT_NEAR(list.view().eye.y, 2.5f, 1e-4f);
    EXPECT_EQ(list.view().sky, (Rgba{0.1f, 0.1f, 0.1f, 1}));
}

TEST_F(DrawListTest, WithoutACameraNothingIsLookedThrough) {
    emptyScene();
    drawn("Prop", {0, 0, 0});
    list.build(scene(), screen);
    EXPECT_FALSE(list.view().hasCamera);
}

TEST_F(DrawListTest, TheFirstSwitchedOnLightShinesAlongItsForwardElseADefaultFromAbove) {
    emptyScene();
    list.build(scene(), screen);
    EXPECT_LT(list.view().lightDirection.y, -0.5f);

    SceneObject& off = scene().createObject("Off");
    // It comes before the sun in the scene, so a search that ignored the switch would pick it.
    off.add<Light>().setEnabled(false);
    SceneObject& sun = scene().createObject("Sun");
    sun.setEulerAngles({90, 0, 0});  // forward turned to straight down
    Light& light = sun.add<Light>();
    light.color = {1, 0.5f, 0.5f, 1};
    light.intensity = 2;
    list.build(scene(), screen);
    EXPECT_NEAR(list.view().lightDirection.y, -1, 1e-4f);
    // Colour times intensity: (1, 0.5, 0.5) * 2 = (2, 1, 1). Values above 1 are kept and alpha is
    // not multiplied.
    EXPECT_EQ(list.view().lightColor, (Rgba{2, 1, 1, 1}));
}

TEST_F(DrawListTest, LabelsWithTextAreListedWithTheirColourAndSize) {
    emptyScene();
    SceneObject& digit = scene().createObject("Digit");
    auto& label = digit.add<TextLabel3D>();
    label.text = "7";
    label.color = {1, 0, 0, 1};
    // Never given a text, so it must not appear in the list.
    scene().createObject("Blank").add<TextLabel3D>();
    list.build(scene(), screen);
    ASSERT_EQ(list.labels().size(), 1u);
    EXPECT_EQ(*list.labels()[0].text, "7");
    EXPECT_EQ(list.labels()[0].color, (Rgba{1, 0, 0, 1}));
}

// A shadow lands on the nearest surface below its owner, also a tilted one, never on the owner's
// own parts, and none falls where nothing is below.
TEST_F(DrawListTest, BlobShadowsLieOnTheFirstSurfaceBelowTheirObject) {
    emptyScene();
    // Centre at -0.5 and height 1 put the top at 0, and width 20 makes it end at 10 on either
    // side. The shelf's top is 1 + 0.1 = 1.1.
    drawn("Floor", {0, -0.5f, 0}).object().setLocalScale({20, 1, 20});
    drawn("Shelf", {5, 1, 0}).object().setLocalScale({2, 0.2f, 2});
    SceneObject& ramp = drawn("Ramp", {-5, 0, 0}).object();
    ramp.setLocalScale({4, 1, 4});
    ramp.setEulerAngles({0, 0, 30});
    // The height of the ramp's top face above a point, from its plane.
    const Vec3 top = ramp.toWorld({0, 0.5f, 0}), n = ramp.rotation() * Vec3::up();
    // Solves the plane equation, n dot (p - top) = 0, for y; n.y is not zero, as the ramp leans
    // only 30 degrees.
    auto rampTop = [&](float x, float z) { return top.y + (n.x * (top.x - x) + n.z * (top.z - z)) / n.y; };
    MeshRenderer& glass = drawn("Glass", {0, 3, 5});
    // Alpha 0.3 lets the shadow pass through to the floor, as the third case expects.
    glass.ownMaterial().setColor(Rgba{1, 1, 1, 0.3f});
    glass.object().setLocalScale({4, 0.1f, 4});

    struct Case {
        const char* name;
        Vec3 at;
        bool shadowed;
        float groundY;
    } cases[] = {
        {"on the floor", {0, 0.25f, 0}, true, 0},
        {"on the shelf, not the floor", {5, 3, 0}, true, 1.1f},
        {"under the glass, on the floor", {0, 4, 5}, true, 0},
        {"on the ramp", {-5.5f, 4, 0}, true, rampTop(-5.5f, 0)},
        {"too high above the floor", {-8, 20, 0}, false, 0},
        {"off the floor's edge", {30, 1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SceneObject& prop = drawn(c.name, c.at).object();
        prop.add<BlobShadow>().size = 0.8f;
        list.build(scene(), screen);
        const DrawItem* shadow = nullptr;
        // The prop's own cube and its shadow carry the same object and differ by mesh.
        for (const DrawItem& i : list.items())
            if (i.object == &prop && i.mesh != mesh.get()) shadow = &i;
        ASSERT_EQ(shadow != nullptr, c.shadowed) << c.name;
        if (shadow) {
            // Entry (1, 3) is the height, 0.02 above the ground, so 1.12 on the shelf. Entry (0,
            // 0) stays at the size on the ramp too: the tilt does not narrow the shadow along x.
            EXPECT_NEAR(shadow->model.at(1, 3), c.groundY + 0.02f, 1e-3f) << c.name;
            EXPECT_NEAR(shadow->model.at(0, 0), 0.8f, 1e-5f);
            EXPECT_LT(shadow->color.a, 0.36f);
            EXPECT_GT(shadow->color.a, 0);
        }
        // Without this the prop would stay in the scene, its cube one more surface for the shadows
        // of later cases. destroy() only marks it; endFrame() takes it out.
        prop.destroy();
        scene().endFrame();
    }
}

}  // namespace

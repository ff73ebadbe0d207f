/*
 * Replaces a glass pane with triangular splinters when it breaks. A jittered grid of points is
 * laid over the pane and each cell becomes two splinters, either in onStart, kept hidden, or at
 * the moment of the break. Collisions wear health down, while a drone's trigger contact breaks the
 * pane directly; both end in breakWindow. That method shows or builds the splinters first and
 * strips the pane afterwards, because makeSplinter reads the pane's material.
 */
#include "game/hazards/BreakableWindow.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Tags.h"

namespace {
constexpr float kTorque = 50;
// Every splinter gets this scale: it matches a pane of scale 2 and ignores the pane's own.
constexpr Vec3 kSplinterScale{2, 2, 1};
const Vec3 kPaneNormal{0, 0, -1};
}  // namespace

std::vector<Ref<SceneObject>> BreakableWindow::breakWindow() {
    if (!isBroken) {
        if (splintersPrepared) {
            splinterRoot.require("splinterRoot").setActive(true);
            if (addTorques) {
                // A splinter whose lifetime ran out before the break has nothing left to spin.
                for (const Ref<SceneObject>& splinter : splinters)
                    if (SceneObject* s = splinter.get())
                        if (auto* body = s->find<RigidBody>()) addRandomTorque(*body);
            }
        } else {
            generatePoints();
            buildSplinters();
        }
        // Neighbouring splinters start edge to edge and would push each other apart. The setting
        // covers the whole layer, not just this pane's splinters.
        engine().physics().setLayersCollide(layer, layer, false);
        SceneObject& pane = object();
        pane.removeComponent(pane.get<Collider>());
        pane.removeComponent(pane.get<MeshRenderer>());
        pane.removeComponent(pane.get<MeshHolder>());
        // Guards the block above, so a second call neither rebuilds the splinters nor publishes
        // the event again.
        isBroken = true;
        engine().events().publish(EventKind::PaneBroken, pane.path());
    }
    // Outside the guard: each further call on a broken window plays the sound again.
    if (breakingSound) {
        AudioSource& source = object().get<AudioSource>();
        source.clip = breakingSound;
        source.play();
    }
    return splinters;
}

void BreakableWindow::onStart() {
    if (preCalculate && !splintersPrepared) {
        generatePoints();
        buildSplinters();
        splintersPrepared = true;
    }
    const Vec3 angles = object().eulerAngles();
    if (angles.x != 0 || angles.z != 0) engine().warn("Warning: Window must not be rotated around x and z!");
}

void BreakableWindow::onCollision(const Collision& collision) {
    if (!useCollision) return;
    // A window whose health starts at 0 breaks on its first collision, however light.
    if (health <= 0) {
        breakWindow();
        return;
    }
    health -= length(collision.impulse);
    // Reaching exactly 0 does not break the pane: health 5 and an impulse of 5 leave it standing,
    // and the next collision breaks it through the test above.
    if (health < 0) {
        health = 0;
        breakWindow();
    }
}

void BreakableWindow::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Drone) return;
    breakWindow();
    object().get<BoxCollider>().setEnabled(false);
    engine().log("édsqdq");
}

void BreakableWindow::generatePoints() {
    // A grid of n cells needs n + 1 points on that axis: 3 by 2 parts give 4 by 3, or 12 points,
    // stored row by row.
    const int columns = std::max(partsX, 0) + 1;
    const int rows = std::max(partsY, 0) + 1;
    gridPoints.assign(static_cast<std::size_t>(columns) * rows, Vec3{});
    gridNormals.assign(gridPoints.size(), kPaneNormal);
    const float across = static_cast<float>(partsX);
    const float up = static_cast<float>(partsY);
    // With no cells on an axis its points are never used; keep them finite all the same.
    auto fraction = [](float value, float parts) { return parts > 0 ? value / parts : 0.0f; };
    Random& random = engine().random();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // The draws come in pairs, one for the direction and one for the distance. Changing
            // their number or order changes what later users of the shared generator get.
            const float r1 = random.value();
            const float r2 = random.value();
            const float r3 = random.value();
            const float r4 = random.value();
            // The shift is a share of one cell's width: with 4 parts, a draw of 0.5 moves the
            // point 0.125 left or right.
            const float jx = r1 > 0.5f ? fraction(r2, across) : -fraction(r2, across);
            const float jy = r3 > 0.5f ? fraction(r4, up) : -fraction(r4, up);
            // The grid is centred on the pane, running from -0.5 to 0.5 before the shift. With 4
            // parts, column 1 sits at -0.25, and a shift of 0.125 takes it to -0.125. Edge points
            // shift too.
            gridPoints[static_cast<std::size_t>(y) * columns + x] = {
                fraction(static_cast<float>(x), across) - 0.5f + jx, fraction(static_cast<float>(y), up) - 0.5f + jy, 0};
        }
    }
}

void BreakableWindow::buildSplinters() {
    splinters.clear();
    SceneObject& root = scene().createObject("Splinters");
    // The splinters' world scale must not take the pane's scale on through their holder.
    root.setParentKeepingScale(&object());
    splinterRoot = root;
    // Prepared splinters wait under an inactive holder until breakWindow activates it.
    if (preCalculate) root.setActive(false);
    const int width = partsX + 1;
    for (int y = 0; y < partsY; ++y) {
        for (int x = 0; x < partsX; ++x) {
            // Index of the cell's first corner. With 3 parts across, width is 4, so cell (1, 1)
            // has i = 5 and gives the triangles 5, 6, 9 and 9, 6, 10, which share the edge from 6
            // to 9.
            const int i = y * width + x;
            makeSplinter({i, i + 1, i + width}, root);
            makeSplinter({i + width, i + 1, i + width + 1}, root);
        }
    }
}

void BreakableWindow::makeSplinter(std::array<int, 3> corners, SceneObject& holder) {
    const Vec3 a = gridPoints.at(corners[0]);
    const Vec3 b = gridPoints.at(corners[1]);
    const Vec3 c = gridPoints.at(corners[2]);
    SceneObject& pane = object();
    const Vec3 panePosition = pane.position();
    const Vec3 paneScale = pane.localScale();
    const Quat paneRotation = pane.rotation();

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Glass Splinter";
    // Vertices are relative to corner a, which becomes the splinter's origin, so the object is
    // placed below at that corner's spot on the pane.
    mesh->vertices = {Vec3{}, b - a, c - a};
    mesh->normals.assign(3, kPaneNormal);
    mesh->triangles = {0, 1, 2, 2, 1, 0};  // both faces

    SceneObject& splinter = scene().createObject("Glass Splinter");
    // The corner is scaled and moved as if the pane were unturned, then swung around the pane's
    // centre by its y angle alone. This is why onStart warns about x and z rotation.
    const Vec3 unturned{a.x * paneScale.x + panePosition.x, a.y * paneScale.y + panePosition.y, panePosition.z};
    const Quat turn = Quat::angleAxis(pane.eulerAngles().y, pane.up());
    splinter.setPosition(panePosition + turn * (unturned - panePosition));
    splinter.setLocalScale(kSplinterScale);
    splinter.setRotation(paneRotation);
    splinter.setLayer(layer);
    // The lifetime counts from the build, so for prepared splinters it starts in onStart, not at
    // the break.
    if (destroySplintersTime > 0) splinter.destroy(destroySplintersTime);
    // Done after the world position, scale and rotation are set. Splinters built at the break stay
    // outside the holder.
    if (preCalculate) splinter.setParent(&holder);
    if (hideSplintersInHierarchy) splinter.setHiddenInHierarchy(true);
    splinters.emplace_back(splinter);

    splinter.add<MeshHolder>().mesh = mesh;
    splinter.add<MeshCollider>().setMesh(mesh);
    auto& body = splinter.add<RigidBody>();
    // The average of the three corners is the triangle's centroid; without it the body's centre
    // would not be tied to the glass.
    body.setCenterOfMass((mesh->vertices[0] + mesh->vertices[1] + mesh->vertices[2]) / 3.0f);
    // Prepared splinters get their spin in breakWindow instead, once they are active.
    if (addTorques && !preCalculate) addRandomTorque(body);
    splinter.add<MeshRenderer>().material = pane.get<MeshRenderer>().material;
}

void BreakableWindow::addRandomTorque(RigidBody& body) {
    Random& random = engine().random();
    float r[6];
    for (float& value : r) value = random.value();
    // Even draws pick the sign and odd ones the size: 0.7 then 0.4 gives a torque of 20 on that
    // axis, 0.3 then 0.4 gives -20.
    auto sign = [](float value) { return value > 0.5f ? kTorque : -kTorque; };
    body.addTorque({r[1] * sign(r[0]), r[3] * sign(r[2]), r[5] * sign(r[4])}, ForceMode::Force);
}

#include "game/puzzles/ChainGuide.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/Colors.h"
#include "game/puzzles/Remot.h"
#include "game/puzzles/RemoteChain.h"

namespace {
constexpr Rgba kDoneColor{0.35f, 1, 0.45f, 1};
// Inside the drawn ring the box must work: the ring keeps this far inside the true reach, which
// the collision margin rounds off at the box's corners.
constexpr float kInset = 0.05f;
// The green look of a counted box stands this much proud of the box, so the box's own colour
// does not show through.
constexpr float kDoneLookGrowth = 1.04f;
// The "done" sign's line height and its gap to the box, in metres.
constexpr float kDoneSize = 0.6f;
constexpr float kDoneGap = 0.3f;
// Signs come this far towards the camera from the box, in front of a player standing at the box:
// seen from above, the head of a player behind the box is nearer the camera than the box itself,
// right where the sign shows on the screen.
constexpr float kSignTowardsCamera = 2.5f;
// A dark copy of each sign just behind it, a little down and right, so the letters read over the
// light player as over the floor.
constexpr Rgba kShadowColor{0.05f, 0.06f, 0.09f, 1};
constexpr Vec3 kShadowOffset{0.06f, -0.06f, 0.02f};
// The countdown's arc: the ring's warm yellow at full strength; its seconds white, to read over it.
constexpr Rgba kWaitColor{1, 0.88f, 0.35f, 1};
constexpr Rgba kSecondsColor{1, 1, 1, 1};
constexpr float kSecondsSize = 0.9f;
// A wait that has run out keeps its sign this long, so a routine that resumes a frame late does
// not start the count again.
constexpr double kWaitGrace = 0.5;
// The arc that fills as the wait runs out: a band a little wider than the ring, over it.
constexpr float kArcInner = 0.86f;
constexpr float kArcLift = 0.01f;
constexpr int kArcSteps = 48;

bool isChainTag(std::string_view tag) { return RemoteChain::find(tag) != nullptr; }

bool among(const std::vector<Collider*>& hits, const SceneObject& box) {
    return std::any_of(hits.begin(), hits.end(), [&](const Collider* c) { return &c->object() == &box; });
}

// `steps` of `kArcSteps` of a flat band 1 across, from the far side (+z) clockwise seen from above.
void buildArc(Mesh& m, int steps) {
    m.vertices.clear();
    m.normals.clear();
    m.triangles.clear();
    for (int s = 0; s <= steps; ++s) {
        const float a = 2 * 3.14159265f * static_cast<float>(s) / kArcSteps;
        const float x = std::sin(a), z = std::cos(a);
        m.vertices.push_back({0.5f * x, 0, 0.5f * z});
        m.vertices.push_back({0.5f * kArcInner * x, 0, 0.5f * kArcInner * z});
        m.normals.insert(m.normals.end(), {Vec3::up(), Vec3::up()});
    }
    for (int s = 0; s < steps; ++s) {
        const int a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
    }
    ++m.revision;
}

struct Extent {
    Vec3 min, max;
};

// The box's colliders' bounds, else its position and scale.
Extent extentOf(const SceneObject& box) {
    if (const auto* collider = box.find<Collider>())
        if (auto bounds = collider->worldBounds()) return {bounds->min, bounds->max};
    const Vec3 half = box.localScale() * 0.5f;
    return {box.position() - half, box.position() + half};
}
}  // namespace

float ChainGuide::ringRadius(const SceneObject& box, float height, float reach) {
    const Extent e = extentOf(box);
    const float above = std::max({0.0f, e.min.y - height, height - e.max.y});
    if (above >= reach) return 0;
    const float across = std::sqrt(reach * reach - above * above);
    // The narrower side, so that all round the ring the box is within reach.
    const float halfWidth = std::min(e.max.x - e.min.x, e.max.z - e.min.z) / 2;
    return std::max(0.0f, halfWidth + across - kInset);
}

void ChainGuide::onStart() {
    SceneObject& ring = scene().createObject("Reach Ring", &object());
    ring.add<MeshHolder>().mesh = std::make_shared<Mesh>(Mesh::ring());
    ringMaterial_ = std::make_shared<Material>("reach", ringColor);
    ring.add<MeshRenderer>().material = ringMaterial_;
    ring.setActive(false);
    ring_ = ring;
    SceneObject& arc = scene().createObject("Wait Arc", &object());
    arcMesh_ = std::make_shared<Mesh>();
    arcMesh_->name = "wait arc";
    arc.add<MeshHolder>().mesh = arcMesh_;
    arc.add<MeshRenderer>().material = std::make_shared<Material>("wait", kWaitColor);
    arc.setActive(false);
    arc_ = arc;
    seenTagged_.assign(boxes.size(), false);
    waits_.assign(boxes.size(), {});
    doneLooks_.assign(boxes.size(), {});
    signs_.assign(boxes.size(), {});
}

void ChainGuide::onFrame() {
    SceneObject& ring = ring_.require("ring");
    const SceneObject& carrier = remote.require("remote");
    const float reach = carrier.get<Remot>().attackRange;
    // The same overlap the remote works on the boxes by, so the count starts when the box's does.
    const std::vector<Collider*> hits = scene().systems().require<PhysicsWorld>().overlapSphere(carrier.position(), reach);
    SceneObject* next = nullptr;
    std::size_t nextIndex = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SceneObject* box = boxes[i].get();
        if (!box) continue;
        if (isChainTag(box->tag())) {
            seenTagged_[i] = true;
            if (!next) next = box, nextIndex = i;
            watchWait(i, *box, among(hits, *box));
        } else if (seenTagged_[i] && !doneLooks_[i]) {
            markDone(i, *box);
        }
    }
    const float radius = next ? ringRadius(*next, carrier.position().y, reach) : 0;
    if (radius <= 0) {
        if (ring.activeSelf()) ring.setActive(false);
        drawArc(nullptr);
        return;
    }
    if (!ring.activeSelf()) ring.setActive(true);
    const Vec3 at = next->position();
    const Vec3 from = carrier.position();
    ring.setPosition({at.x, from.y, at.z});
    ring.setLocalScale({2 * radius, 1, 2 * radius});
    const bool inside = std::hypot(from.x - at.x, from.z - at.z) <= radius;
    ringMaterial_->setColor(inside ? workingColor : ringColor);
    drawArc(&waits_[nextIndex]);
}

// A counted box is shown green and signed "done" for good: the last box's own step paints it red
// again after it has counted, and its colour should say what it is.
void ChainGuide::markDone(std::size_t i, const SceneObject& box) {
    SceneObject& look = scene().createObject("Done (look)", &object());
    look.setPosition(box.position());
    look.setRotation(box.rotation());
    look.setLocalScale(box.localScale() * kDoneLookGrowth);
    auto green = std::make_shared<Material>("done", kGreen);
    green->setColor(kEmissionColor, kGreen);
    auto& shell = look.add<MeshRenderer>();
    shell.material = std::move(green);
    if (const auto* own = box.find<MeshRenderer>()) shell.mesh = own->shownMesh();

    TextLabel3D& sign = signOver(i, box, kDoneSize);
    write(sign, "done", kDoneColor);
    sign.object().setActive(true);
    doneLooks_[i] = look;
}

void ChainGuide::watchWait(std::size_t i, SceneObject& box, bool reached) {
    Wait& wait = waits_[i];
    const double now = scene().time().scaledTime();
    if (wait.since < 0) {
        if (!reached) return;
        wait = {now, RemoteChain::find(box.tag())->delay};
    }
    const double left = wait.delay - (now - wait.since);
    TextLabel3D& sign = signOver(i, box, kSecondsSize);
    if (left < -kWaitGrace) {
        // Still tagged after its wait: its routine went to another box; the next reach counts anew.
        wait = {};
        sign.object().setActive(false);
        return;
    }
    // A lone number, so that it stands large inside the ring, clear of its band.
    const std::string text = std::to_string(std::max(1, static_cast<int>(std::ceil(left))));
    write(sign, text, kSecondsColor);
    if (!sign.object().activeSelf()) sign.object().setActive(true);
}

// Over the ring, as much of it as the ring's box has waited; none when it is not waiting.
void ChainGuide::drawArc(const Wait* wait) {
    SceneObject& arc = arc_.require("arc");
    if (!wait || wait->since < 0) {
        if (arc.activeSelf()) arc.setActive(false);
        return;
    }
    const double gone = (scene().time().scaledTime() - wait->since) / std::max(wait->delay, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(gone * kArcSteps)), 1, kArcSteps);
    if (steps != arcSteps_) buildArc(*arcMesh_, arcSteps_ = steps);
    const SceneObject& ring = ring_.require("ring");
    arc.setPosition(ring.position() + Vec3{0, kArcLift, 0});
    arc.setLocalScale(ring.localScale());
    if (!arc.activeSelf()) arc.setActive(true);
}

// The sign faces the main camera and stands clear of the box on the screen's up side, so from any
// view it reads above the box instead of across its top, and in front of a player by the box. It
// hangs off the guide, not the box, whose scale it would take.
TextLabel3D& ChainGuide::signOver(std::size_t i, const SceneObject& box, float size) {
    SceneObject* sign = signs_[i].get();
    if (!sign) {
        sign = &scene().createObject("Sign (look)", &object());
        sign->add<TextLabel3D>();
        SceneObject& shadow = scene().createObject("Shadow (look)", sign);
        shadow.setLocalPosition(kShadowOffset);
        shadow.add<TextLabel3D>().color = kShadowColor;
        signs_[i] = *sign;
    }
    auto& label = sign->get<TextLabel3D>();
    label.size = size;
    sign->children().front()->get<TextLabel3D>().size = size;
    const Extent e = extentOf(box);
    const Vec3 centre = (e.min + e.max) * 0.5f;
    const Camera* camera = Camera::main(scene());
    const Quat facing = camera ? camera->object().rotation() : Quat::euler({60, 0, 0});
    const Vec3 up = camera ? facing * Vec3{0, 1, 0} : Vec3{0, 1, 0};
    const Vec3 forward = camera ? facing * Vec3::forward() : Vec3{};
    // Half the box's depth along the screen's up, so the sign sits just past its top edge there.
    const Vec3 span = e.max - e.min;
    const float half = (std::abs(span.x * up.x) + std::abs(span.y * up.y) + std::abs(span.z * up.z)) / 2;
    const float clearance = half + size / 2 + kDoneGap;
    sign->setPosition(centre + up * clearance - forward * kSignTowardsCamera);
    sign->setRotation(facing);
    return label;
}

void ChainGuide::write(TextLabel3D& sign, const std::string& text, Rgba color) {
    sign.color = color;
    if (sign.text == text) return;
    sign.text = text;
    sign.object().children().front()->get<TextLabel3D>().text = text;
}

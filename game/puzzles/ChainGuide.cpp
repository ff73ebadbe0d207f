#include "game/puzzles/ChainGuide.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/Collider.h"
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
constexpr float kDoneGap = 0.15f;

bool isChainTag(std::string_view tag) { return RemoteChain::find(tag) != nullptr; }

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
    seenTagged_.assign(boxes.size(), false);
    doneLooks_.assign(boxes.size(), {});
}

void ChainGuide::onFrame() {
    SceneObject& ring = ring_.require("ring");
    SceneObject* next = nullptr;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SceneObject* box = boxes[i].get();
        if (!box) continue;
        if (isChainTag(box->tag())) {
            seenTagged_[i] = true;
            if (!next) next = box;
        } else if (seenTagged_[i] && !doneLooks_[i]) {
            markDone(i, *box);
        }
    }
    const SceneObject& carrier = remote.require("remote");
    const float radius = next ? ringRadius(*next, carrier.position().y, carrier.get<Remot>().attackRange) : 0;
    if (radius <= 0) {
        if (ring.activeSelf()) ring.setActive(false);
        return;
    }
    if (!ring.activeSelf()) ring.setActive(true);
    const Vec3 at = next->position();
    const Vec3 from = carrier.position();
    ring.setPosition({at.x, from.y, at.z});
    ring.setLocalScale({2 * radius, 1, 2 * radius});
    const bool inside = std::hypot(from.x - at.x, from.z - at.z) <= radius;
    ringMaterial_->setColor(inside ? workingColor : ringColor);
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

    // The sign faces the main camera and stands clear of the box's bounding sphere on the screen's
    // up side, so from any view it reads above the box instead of across its top. It hangs off the
    // guide, not the green look, which carries the box's scale.
    const Extent e = extentOf(box);
    const Vec3 centre = (e.min + e.max) * 0.5f;
    const float clearance = length(e.max - e.min) / 2 + kDoneSize / 2 + kDoneGap;
    SceneObject& sign = scene().createObject("Done Sign (look)", &object());
    if (const Camera* camera = Camera::main(scene())) {
        const Quat facing = camera->object().rotation();
        sign.setPosition(centre + facing * Vec3{0, clearance, 0});
        sign.setRotation(facing);
    } else {
        sign.setPosition(centre + Vec3{0, clearance, 0});
        sign.setRotation(Quat::euler({60, 0, 0}));
    }
    auto& text = sign.add<TextLabel3D>();
    text.text = "done";
    text.color = kDoneColor;
    text.size = kDoneSize;
    doneLooks_[i] = look;
}

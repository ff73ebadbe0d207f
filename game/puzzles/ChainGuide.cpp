#include "game/puzzles/ChainGuide.h"

#include <algorithm>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Material.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/Collider.h"
#include "game/puzzles/RemoteChain.h"

namespace {
constexpr float kFloorLift = 0.03f;
constexpr Rgba kDoneColor{0.35f, 1, 0.45f, 1};

bool isChainTag(std::string_view tag) { return RemoteChain::find(tag) != nullptr; }

// The box's footprint: half its widest side on the floor (its colliders' bounds, else its scale).
float halfWidth(const SceneObject& box) {
    if (const auto* collider = box.find<Collider>())
        if (auto bounds = collider->worldBounds()) {
            const Vec3 size = bounds->max - bounds->min;
            return std::max(size.x, size.z) / 2;
        }
    const Vec3 s = box.localScale();
    return std::max(s.x, s.z) / 2;
}
}  // namespace

void ChainGuide::onStart() {
    SceneObject& ring = scene().createObject("Reach Ring", &object());
    ring.add<MeshHolder>().mesh = std::make_shared<Mesh>(Mesh::ring());
    ring.add<MeshRenderer>().material = std::make_shared<Material>("reach", ringColor);
    ring.setActive(false);
    ring_ = ring;
    seenTagged_.assign(boxes.size(), false);
    doneSigns_.assign(boxes.size(), {});
}

void ChainGuide::onFrame() {
    SceneObject& ring = ring_.require("ring");
    SceneObject* next = nullptr;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SceneObject* box = boxes[i].get();
        if (!box) continue;
        const bool tagged = isChainTag(box->tag());
        if (tagged) {
            seenTagged_[i] = true;
            if (!next) next = box;
        } else if (seenTagged_[i] && !doneSigns_[i]) {
            SceneObject& sign = scene().createObject("Done (look)", &object());
            sign.setPosition(box->position() + Vec3{0, 1.2f, 0});
            sign.setRotation(Quat::euler({60, 0, 0}));
            auto& text = sign.add<TextLabel3D>();
            text.text = "done";
            text.color = kDoneColor;
            text.size = 0.6f;
            doneSigns_[i] = sign;
        }
    }
    if (!next) {
        if (ring.activeSelf()) ring.setActive(false);
        return;
    }
    if (!ring.activeSelf()) ring.setActive(true);
    const Vec3 at = next->position();
    const float radius = reach + halfWidth(*next);
    float floor = at.y - next->localScale().y / 2;
    if (const auto* collider = next->find<Collider>())
        if (auto bounds = collider->worldBounds()) floor = bounds->min.y;
    ring.setPosition({at.x, floor + kFloorLift, at.z});
    ring.setLocalScale({2 * radius, 1, 2 * radius});
}

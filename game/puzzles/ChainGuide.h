#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Material;
class TextLabel3D;
struct Mesh;

/// Shows the player the remote chain's way: a faint ring around the next box to bring the remote
/// to, and a green "done" box over each box that has counted, so a box that has counted no longer
/// looks like one to go to. It reads the boxes' tags (a box still to work carries its chain tag; a
/// counted one has lost it) and the remote's own reach.
///
/// The ring is drawn at the height the remote is, as wide as the remote's reach there: the remote
/// works on the box once it is inside the ring, and comparing the remote with a ring on the floor
/// would mislead by the height it is carried at. The ring lights up while the remote is inside.
///
/// A box counts only its row's delay after the remote first reached it, which is up to 9 s of
/// nothing happening; so from that first reach the box's sign counts the seconds down
/// and an arc fills around the ring, and the sign says "done" once the box has counted.
class ChainGuide : public Component {
public:
    /// The chain's boxes in the order the player works them.
    std::vector<Ref<SceneObject>> boxes;
    /// The remote (with its `Remot`), whose `attackRange` and position size and place the ring.
    Ref<SceneObject> remote;
    Rgba ringColor{1, 0.85f, 0.3f, 0.5f};
    /// The ring's colour while the remote is inside it: the box is being worked, wait by it.
    Rgba workingColor{0.35f, 1, 0.45f, 0.85f};

    void onStart() override;
    void onFrame() override;

    /// The ring's radius around `box` for a remote at height `height` with reach `reach`: the
    /// box's half width and the reach left at that height, a little inside; 0 when the remote is
    /// too far above or below the box to reach it at all.
    static float ringRadius(const SceneObject& box, float height, float reach);

private:
    /// A box's wait from the remote's first reach to its counting.
    struct Wait {
        double since = -1;  // scaled time of the first reach; negative: not waiting
        float delay = 0;
    };
    void watchWait(std::size_t i, SceneObject& box, bool reached);
    void markDone(std::size_t i, const SceneObject& box);
    void drawArc(const Wait* wait);
    TextLabel3D& signOver(std::size_t i, const SceneObject& box, float size);
    /// Sets a sign's text and colour; its shadow takes the same text.
    static void write(TextLabel3D& sign, const std::string& text, Rgba color);

    Ref<SceneObject> ring_;
    Ref<SceneObject> arc_;
    std::shared_ptr<Material> ringMaterial_;
    std::shared_ptr<Mesh> arcMesh_;
    int arcSteps_ = -1;
    std::vector<bool> seenTagged_;
    std::vector<Wait> waits_;
    std::vector<Ref<SceneObject>> doneLooks_;
    std::vector<Ref<SceneObject>> signs_;
};

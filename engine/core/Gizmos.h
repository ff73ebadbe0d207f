#pragma once

#include <vector>

#include "engine/core/Math.h"

class SceneObject;

/// What the editor-only `onDrawSelected` hooks of a selected object draw: wire shapes in world
/// space, recorded so that a test or the window's debug view can show them. Drawing changes
/// nothing in the game.
class Gizmos {
public:
    /// A wire sphere of `radius` world units around `centre`.
    struct WireSphere {
        Vec3 centre;
        float radius = 0;
        Rgba color;
        bool operator==(const WireSphere&) const = default;
    };

    /// Records a wire sphere in `color`.
    void drawWireSphere(Vec3 centre, float radius, Rgba color) { wireSpheres_.push_back({centre, radius, color}); }
    /// Every wire sphere drawn since the last `clear`, in drawing order.
    const std::vector<WireSphere>& wireSpheres() const { return wireSpheres_; }
    void clear() { wireSpheres_.clear(); }

    /// Runs `onDrawSelected` on every component of `object`, as the level editor does for the
    /// selected object; a hook that fails is reported like any other hook and drawing goes on.
    void drawSelected(SceneObject& object);

private:
    std::vector<WireSphere> wireSpheres_;
};

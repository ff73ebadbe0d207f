#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The scene's sun: a directional light shining along its object's forward (+z), with the
/// ambient light that fills the shadowed sides. The first switched-on light of the scene is used;
/// a scene without one is lit from above and in front.
class Light : public Component {
public:
    Rgba color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    /// Light that reaches every surface whatever way it faces.
    Rgba ambient{0.42f, 0.45f, 0.5f, 1};
};

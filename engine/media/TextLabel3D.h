#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A text label placed in the 3D world (digits on a code wheel): drawn in its object's xy plane,
/// centred on the object, read from its -z side.
class TextLabel3D : public Component {
public:
    std::string text;
    Rgba color{1, 1, 1, 1};
    /// Height of a line of text in world units, before the object's scale.
    float size = 0.5f;
};

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A text label placed in the 3D world (digits on a code wheel).
class TextLabel3D : public Component {
public:
    std::string text;
    Rgba color{1, 1, 1, 1};
};

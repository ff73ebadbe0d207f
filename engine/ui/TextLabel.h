#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiElement.h"

/// A UI text label on a panel.
class TextLabel : public UiElement {
public:
    std::string text;
    Rgba color{1, 1, 1, 1};
};

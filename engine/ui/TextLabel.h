#pragma once

#include <string>

#include "engine/core/Component.h"

/// A UI text label on a panel.
class TextLabel : public Component {
public:
    std::string text;
};

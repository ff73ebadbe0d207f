#pragma once

#include "engine/ui/UiElement.h"

/// A UI slider (progress bar). Its value is kept within [minValue, maxValue].
class Slider : public UiElement {
public:
    float minValue = 0;
    float maxValue = 1;

    float value() const { return value_; }
    void setValue(float value);

private:
    float value_ = 0;
};

/*
 * Clamps a slider's value as it is set.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

// std::max keeps the upper bound from falling below the lower, which std::clamp does not allow.
void Slider::setValue(float value) { value_ = std::clamp(value, minValue, std::max(minValue, maxValue)); }

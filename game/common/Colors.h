#pragma once

#include "engine/core/Math.h"

/// The colour of a finished box and an accepted card.
inline constexpr Rgba kGreen{0, 1, 0, 1};
/// The material colour property that makes a surface glow.
inline constexpr const char* kEmissionColor = "_EmissionColor";

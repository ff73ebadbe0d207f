#pragma once

#include "engine/core/Math.h"

/// The colour of a finished box and an accepted card.
inline constexpr Rgba kGreen{0, 1, 0, 1};
/// The material colour property that makes a surface glow.
inline constexpr const char* kEmissionColor = "_EmissionColor";
/// Selection drawing in the level editor: reach and attack radii.
inline constexpr Rgba kGizmoRed{1, 0, 0, 1};
/// Selection drawing in the level editor: sight radii.
inline constexpr Rgba kGizmoYellow{1, 0.92156863f, 0.015686275f, 1};

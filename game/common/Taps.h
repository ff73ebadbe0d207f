#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/common/Tags.h"

/// A rule for what the player taps (props, code wheels): taps skip layer 2, so nothing on it is
/// ever tapped.
inline std::vector<RuleFinding> untappable(const Component& tapped) {
    if (tapped.object().layer() != Layers::IgnoreRaycast) return {};
    return {{"is 2, which taps skip: the player can never tap it; move it to another layer", "layer", &tapped.object()}};
}

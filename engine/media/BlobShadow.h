#pragma once

#include "engine/core/Component.h"

/// A soft dark disc on the ground under its object, so a prop or a character reads as standing
/// somewhere. The ground is the first drawn surface straight below the object's position; the
/// disc fades as the object rises above it. Drawing only: nothing in play reads it.
class BlobShadow : public Component {
public:
    /// Across, in metres.
    float size = 1;
    /// How dark right under the object, 0 (none) to 1 (black).
    float darkness = 0.35f;
};

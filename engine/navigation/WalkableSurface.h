#pragma once

#include "engine/core/Component.h"

/// Level content: marks its object's solid colliders as ground that navigation agents walk on
/// (where the slope allows). Colliders of unmarked static objects are obstacles.
class WalkableSurface : public Component {};

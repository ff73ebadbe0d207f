#pragma once

#include <string>

#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"

/// Level-content glue: calls a bound operation when a collider enters this object's trigger
/// volume, optionally only for colliders whose object has tag `tag`.
class TriggerRelay : public Component {
public:
    BoundCall onEnter;
    /// Only colliders of objects with this tag count; empty: every collider.
    std::string tag;

    void onTriggerEnter(Collider& other) override;
};

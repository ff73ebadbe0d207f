#pragma once

#include "engine/core/Component.h"

/// The wooden barrier: the hammer breaks it and its two halves fall.
class Wood : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

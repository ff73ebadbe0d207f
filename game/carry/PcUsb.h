#pragma once

#include "engine/core/Component.h"

/// The USB port: the stick lights the port's two children.
class PcUsb : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

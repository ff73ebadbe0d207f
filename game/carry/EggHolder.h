#pragma once

#include <cstdint>

#include "engine/core/Component.h"

/// Takes eggs; once six eggs have been taken in all, one holder reveals the key card.
class EggHolder : public Component {
public:
    /// Eggs taken by every holder in the whole run, plus one once the completion ran.
    static std::int32_t eggCount;
    /// Eggs taken in all that reveal the key card.
    static constexpr std::int32_t kEggsToComplete = 6;

    void onTriggerEnter(Collider& other) override;
    void onFrame() override;
};

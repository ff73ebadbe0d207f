#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

/// The card reader: the first card turns it green and marks "Part779" as the next box of the
/// remote's chain; the second card opens "BigDoor (2)".
class CardHolder : public Component {
public:
    std::shared_ptr<Material> red;

    void onTriggerEnter(Collider& other) override;

private:
    std::shared_ptr<Material> requireRed() const;
};

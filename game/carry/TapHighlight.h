#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MeshRenderer;

/// Makes a prop glow in slow pulses while a tap would pick it up (not carried, and for an egg no
/// other egg held), so a player sees what can be taken. Every drawn part of the prop pulses;
/// it changes only colours, never what a tap does.
class TapHighlight : public Component {
public:
    /// Light added at the top of a pulse.
    Rgba glow{0.5f, 0.45f, 0.2f, 1};
    float pulsesPerSecond = 1.2f;

    void onStart() override;
    void onFrame() override;
    /// Whether a tap on the prop would pick it up now.
    bool tappable() const;

private:
    void show(float strength);
    bool carriedAt(const SceneObject* holdPoint) const;

    // The prop's switched-on renderers with the emission each had before pulsing.
    std::vector<std::pair<MeshRenderer*, Rgba>> parts_;
    bool lit_ = false;
};

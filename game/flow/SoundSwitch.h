#pragma once

#include <string_view>

#include "engine/core/Component.h"

/// The pause panel's sound switch: `Toggle` turns the game's sound off or on again, kept in the
/// store so the choice outlives the run, and shows the state on its own object's button.
class SoundSwitch : public Component {
public:
    /// The store's int: 1 while the sound is off; missing or 0, on.
    static constexpr std::string_view kStoreKey = "soundOff";

    void onStart() override;
    void Toggle();
    /// Whether the store says the sound is on.
    bool soundOn() const;

private:
    void showState();
};

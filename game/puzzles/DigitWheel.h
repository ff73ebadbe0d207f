#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/TextLabel3D.h"

/// What tells one wheel of the code lock from another.
struct WheelConstants {
    /// The tag of the wheel's own object, which a tap must hit.
    std::string_view tag;
    /// The int store key that holds the wheel's digit.
    std::string_view storeKey;
    /// Reach of the tap's ray cast in world units.
    float reach;
};

/// One digit wheel of the code lock: a tap on it steps its digit 1..9 and round again, shows it
/// and stores it; once the lock is open the wheel turns grey and takes no more taps.
class DigitWheel : public Component {
public:
    Ref<TextLabel3D> M_text;
    std::shared_ptr<Material> grisMaterial;

    void onStart() override;
    void onFrame() override;

protected:
    explicit DigitWheel(const WheelConstants& constants) : constants_(constants) {}

private:
    bool tappedThisFrame() const;
    void stepUp();
    void show();

    WheelConstants constants_;
    Ref<AudioSource> clickSource;
    int digit = 1;
};

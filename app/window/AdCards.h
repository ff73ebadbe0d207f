#pragma once

#include <optional>
#include <string>

#include "engine/input/Pointer.h"

class AdService;
struct ScreenSize;

/// The simulated adverts as the player sees them in the window: an interstitial fills the screen
/// until a tap or a few seconds, a rewarded video counts down to its end and can be closed early
/// (no reward). The game stands still while a card is up. What ends a card comes back as a
/// script line ("ads close", "ads watched"), so a recording replays it.
class AdCards {
public:
    static constexpr double kInterstitialSeconds = 4;
    static constexpr double kVideoSeconds = 5;

    explicit AdCards(const AdService& ads) : ads_(ads) {}

    bool up() const;
    /// Real time passes over the card that is up; the line that ends it once its time is up.
    std::optional<std::string> advance(double seconds);
    /// The pointer is lifted at `p`: the line that ends the card, if the tap does.
    std::optional<std::string> tap(ScreenPoint p, const ScreenSize& screen) const;
    /// A card was ended: the next one starts its own time.
    void ended() { elapsed_ = 0; }
    /// Draws the card that is up over everything else (call inside the UI frame).
    void draw(const ScreenSize& screen) const;

private:
    const AdService& ads_;
    double elapsed_ = 0;
};

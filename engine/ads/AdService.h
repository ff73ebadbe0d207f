#pragma once

#include <deque>
#include <functional>
#include <vector>

class EventBus;

/// The advertising service, simulated. Process-wide: survives scene loads. Every request is
/// reported as an AdRequest event (subject: "initialize", "interstitial", "rewarded-ready",
/// "rewarded"; detail: what came of it).
///
/// Headless, a shown advert ends at once as the settings say. Where a screen shows the adverts
/// (`setOnScreen`, the window), a shown advert stays up as a card until the player closes it:
/// `closeShown` (an interstitial closed, a rewarded video closed early) or `finishRewardedVideo`
/// (watched to the end), reported as "interstitial-closed" and "rewarded-closed".
class AdService {
public:
    explicit AdService(EventBus& events) : events_(events) {}

    /// Starts the service; a repeated request does nothing (reported as "already initialized").
    void initialize();
    bool initialized() const { return initialized_; }
    /// Shows an interstitial when one is ready ("shown"), otherwise nothing ("not ready").
    /// Returns at once.
    void showInterstitial();
    /// Whether a rewarded video is ready.
    bool isRewardedVideoReady();
    /// Plays a rewarded video; `onDone` receives whether it was watched to the end. It is called
    /// at the start of the next frame (false when no video was ready), never inside this call.
    void showRewardedVideo(std::function<void(bool)> onDone);

    // Simulation settings (command line, playthrough scripts, tests).
    void setInterstitialReady(bool ready) { interstitialReady_ = ready; }
    void setRewardedReady(bool ready) { rewardedReady_ = ready; }
    /// How a shown rewarded video ends (default: watched).
    enum class RewardedEnd { Watched, Skipped, Failed };
    /// Sets how the next rewarded videos end: watched reports true to the callback; skipped (the
    /// player closed it early) and failed (it could not play) report false.
    void setRewardedEnd(RewardedEnd end) { rewardedEnd_ = end; }

    /// Called by the engine at the start of each frame: runs the callbacks that are due.
    void deliverCallbacks();

    /// What the player has in front of them: the oldest advert shown and not yet closed.
    enum class Card { None, Interstitial, RewardedVideo };
    /// Whether shown adverts wait for the player to close them (a screen shows them as cards).
    void setOnScreen(bool on) { onScreen_ = on; }
    bool onScreen() const { return onScreen_; }
    Card shown() const { return cards_.empty() ? Card::None : cards_.front().card; }
    /// Counts the cards shown so far, so that a screen can tell a new card from the last one.
    int cardsShown() const { return cardsShown_; }
    /// The player closes the card shown: an interstitial, or a rewarded video before its end (its
    /// callback receives false). Returns false when no card is up.
    bool closeShown();
    /// The player watched the rewarded video shown to its end: its callback receives true.
    /// Returns false when no rewarded video is up.
    bool finishRewardedVideo();

private:
    EventBus& events_;
    bool initialized_ = false;
    bool interstitialReady_ = true;
    bool rewardedReady_ = true;
    RewardedEnd rewardedEnd_ = RewardedEnd::Watched;
    std::vector<std::pair<std::function<void(bool)>, bool>> pending_;

    struct UpCard {
        Card card;
        std::function<void(bool)> onDone;
    };
    void close(bool watched);

    bool onScreen_ = false;
    std::deque<UpCard> cards_;
    int cardsShown_ = 0;
};

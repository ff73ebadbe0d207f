#pragma once

#include <functional>
#include <vector>

class EventBus;

/// The advertising service, simulated. Process-wide: survives scene loads. Every request is
/// reported as an AdRequest event (subject: "initialize", "interstitial", "rewarded-ready",
/// "rewarded"; detail: what came of it).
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

private:
    EventBus& events_;
    bool initialized_ = false;
    bool interstitialReady_ = true;
    bool rewardedReady_ = true;
    RewardedEnd rewardedEnd_ = RewardedEnd::Watched;
    std::vector<std::pair<std::function<void(bool)>, bool>> pending_;
};

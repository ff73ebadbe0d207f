/*
 * Answers advert requests from preset flags and reports them as events. The result of a rewarded
 * video waits in a pending list, filled by a request that ends at once or by closing a card on
 * screen, until deliverCallbacks hands it over. Cards queue oldest first, and closing acts on the
 * front one.
 */
#include "engine/ads/AdService.h"

#include <exception>

#include "engine/core/Events.h"

void AdService::initialize() {
    events_.publish(EventKind::AdRequest, "initialize", initialized_ ? "already initialized" : "started");
    initialized_ = true;
}

void AdService::showInterstitial() {
    events_.publish(EventKind::AdRequest, "interstitial", interstitialReady_ ? "shown" : "not ready");
    if (onScreen_ && interstitialReady_) {
        cards_.push_back({Card::Interstitial, {}});
        ++cardsShown_;
    }
}

bool AdService::isRewardedVideoReady() {
    events_.publish(EventKind::AdRequest, "rewarded-ready", rewardedReady_ ? "true" : "false");
    return rewardedReady_;
}

void AdService::showRewardedVideo(std::function<void(bool)> onDone) {
    // On a screen the player, not the setting, decides whether it is watched; one that fails to
    // play fails there too.
    if (onScreen_ && rewardedReady_ && rewardedEnd_ != RewardedEnd::Failed) {
        events_.publish(EventKind::AdRequest, "rewarded", "on screen");
        cards_.push_back({Card::RewardedVideo, std::move(onDone)});
        ++cardsShown_;
        return;
    }
    // Also reached on a screen when no video is ready or it is set to fail, so the callback still
    // gets its false.
    const bool result = rewardedReady_ && rewardedEnd_ == RewardedEnd::Watched;
    const char* outcome = !rewardedReady_                           ? "not ready"
                          : rewardedEnd_ == RewardedEnd::Watched ? "watched"
                          : rewardedEnd_ == RewardedEnd::Skipped ? "skipped"
                                                                 : "failed";
    events_.publish(EventKind::AdRequest, "rewarded", outcome);
    if (onDone) pending_.emplace_back(std::move(onDone), result);
}

void AdService::deliverCallbacks() {
    if (pending_.empty()) return;
    // Taking the list first lets a callback ask for another video: its result lands in the emptied
    // pending_ for the next call, and this loop's iterators stay valid.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [callback, result] : due) {
        // A callback that throws is reported, and the ones after it still run.
        try {
            callback(result);
        } catch (const std::exception& e) {
            events_.publish(EventKind::Diagnostic, std::string("rewarded video callback failed: ") + e.what());
        } catch (...) {
            events_.publish(EventKind::Diagnostic, "rewarded video callback failed: unknown error");
        }
    }
}

// Needs a card in the queue, since front() on an empty deque is undefined; both callers check
// first.
void AdService::close(bool watched) {
    UpCard card = std::move(cards_.front());
    cards_.pop_front();
    if (card.card == Card::Interstitial) {
        events_.publish(EventKind::AdRequest, "interstitial-closed", "closed");
        return;
    }
    events_.publish(EventKind::AdRequest, "rewarded-closed", watched ? "watched" : "closed early");
    if (card.onDone) pending_.emplace_back(std::move(card.onDone), watched);
}

bool AdService::closeShown() {
    if (cards_.empty()) return false;
    close(false);
    return true;
}

bool AdService::finishRewardedVideo() {
    // An empty queue gives Card::None, so this test covers that case too.
    if (shown() != Card::RewardedVideo) return false;
    close(true);
    return true;
}

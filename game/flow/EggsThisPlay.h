#pragma once

#include <cstdint>

#include "game/carry/EggHolder.h"

/// The eggs that count toward the key card in this play of a level. The holders' count is kept
/// for the whole run and brings the key card up once, at six: until then it is the count to show.
/// Once a play opens with that done (or jumped past), the holders will never bring the card up
/// again, and only the eggs placed since this play opened count (`KeyCardRecount` brings it up).
class EggsThisPlay {
public:
    /// Reads the run's count as it stands: call when the play opens.
    void open() { base_ = EggHolder::eggCount; }
    /// The holders' own completion is spent for the rest of the run.
    bool completionSpent() const { return base_ > EggHolder::kEggsToComplete; }
    int count() const { return completionSpent() ? EggHolder::eggCount - base_ : EggHolder::eggCount; }

private:
    std::int32_t base_ = EggHolder::eggCount;
};

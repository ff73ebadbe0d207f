#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/EggsThisPlay.h"

/// One goal of a level's goal line (`GoalLine`): the line the player reads, and what must have
/// happened for it to be met. Every condition that is set must hold; once met, a step stays met.
/// A step with no condition is never met: the level's last goal, which the win panel ends.
class GoalStep : public Component {
public:
    /// The line shown; "{count}" in it reads the eggs in the holders so far (at most `eggs`).
    /// Eggs count as `EggsThisPlay` counts them: on a replay after the key card's once-a-run
    /// reveal, the eggs of this play.
    std::string text;
    /// Met once this many eggs have gone into the holders (0: no egg condition).
    int eggs = 0;
    /// Met once this object is active (a key card revealed, a vault's coins).
    Ref<SceneObject> shown;
    /// Met once this object, having been active, is inactive or gone (a card taken by its reader).
    Ref<SceneObject> used;
    /// Met once this object's material is green (a finished box, an accepted card).
    Ref<SceneObject> green;
    /// Met once the breakable window on this object has broken.
    Ref<SceneObject> broken;
    /// Met once the game log writes this line.
    std::string log;

    void onCreate() override { eggsThisPlay_.open(); }
    /// Checks the conditions against the level as it is now; called once a frame by the goal line.
    void update();
    /// The game log wrote `line`.
    void logged(std::string_view line);
    bool met() const { return met_; }
    /// `text` with its count filled in.
    std::string line() const;

private:
    bool hasCondition() const;

    EggsThisPlay eggsThisPlay_;
    bool met_ = false;
    bool usedWatched_ = false;
    bool usedSeenActive_ = false;
    bool logged_ = false;
};

/*
 * Turns the stored progress into menu choices. The buttons are set once on creation, while opening
 * a level checks the range again, so a call from elsewhere cannot pass the furthest level.
 */
#include "game/flow/LevelSelect.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/flow/LevelProgress.h"

int LevelSelect::furthest() const {
    // Progress from a longer build list (or a hand-edited store) is held to the levels there are.
    const int first = engine().scenes().firstLevel();
    const int last = engine().scenes().sceneCount() - 1;
    // The max keeps the clamp's bounds in order when the build list holds no levels.
    return std::clamp(LevelProgress::reached(engine().store()), first, std::max(last, first));
}

void LevelSelect::onCreate() {
    const int first = engine().scenes().firstLevel();
    // Reads the raw stored value, since furthest() never falls below the first level.
    const bool anyReached = LevelProgress::reached(engine().store()) >= first;
    if (SceneObject* button = continueButton.get()) button->setActive(anyReached);
    const int furthestLevel = furthest();
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        const int level = first + static_cast<int>(i);
        if (SceneObject* button = levelButtons[i].get())
            button->setActive(level <= furthestLevel && engine().scenes().validIndex(level));
    }
}

void LevelSelect::Continue() { Open(furthest()); }

void LevelSelect::Open(int buildIndex) {
    if (buildIndex < engine().scenes().firstLevel() || buildIndex > furthest()) return;
    // No advert is asked for when the load is refused.
    if (!engine().scenes().load(buildIndex)) return;
    engine().ads().showInterstitial();
}

/*
 * Tests a goal's conditions against the level and latches the result. Two facts are remembered
 * between frames because the level may no longer show them at the check: a log line that was
 * written, and a watched object that was once active. All conditions must pass in the same update.
 */
#include "game/flow/GoalStep.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/media/MeshRenderer.h"
#include "game/common/Colors.h"
#include "game/hazards/BreakableWindow.h"

namespace {
constexpr std::string_view kCount = "{count}";

bool isGreen(const SceneObject& object) {
    const auto* renderer = object.find<MeshRenderer>();
    return renderer && renderer->material && renderer->material->color() == kGreen;
}
}  // namespace

bool GoalStep::hasCondition() const { return eggs > 0 || shown || usedWatched_ || green || broken || !log.empty(); }

void GoalStep::update() {
    if (met_) return;
    // Seen active in any frame, so that a card revealed and taken later counts as used.
    const SceneObject* usedObject = used.get();
    // Once the object is gone the reference reads null, so this flag keeps the condition in force.
    if (usedObject) usedWatched_ = true;
    if (usedObject && usedObject->activeInHierarchy() && !usedObject->destroyed()) usedSeenActive_ = true;
    if (!hasCondition()) return;
    // Each return below leaves the step unmet for this frame, to be tried again on the next.
    if (eggs > 0 && eggsThisPlay_.count() < eggs) return;
    if (shown && !shown->activeInHierarchy()) return;
    if (usedWatched_) {
        const bool gone = !usedObject || !usedObject->activeInHierarchy() || usedObject->destroyed();
        if (!usedSeenActive_ || !gone) return;
    }
    if (green && !isGreen(*green)) return;
    if (broken) {
        const auto* window = broken->find<BreakableWindow>();
        if (!window || !window->isBroken) return;
    }
    if (!log.empty() && !logged_) return;
    met_ = true;
}

void GoalStep::logged(std::string_view line) {
    if (!log.empty() && line == log) logged_ = true;
}

std::string GoalStep::line() const {
    std::string out = text;
    const std::size_t at = out.find(kCount);
    // With eggs at 3 and 5 placed, the line reads 3. The inner max keeps the clamp's bounds in
    // order if eggs is negative.
    if (at != std::string::npos) out.replace(at, kCount.size(), std::to_string(std::clamp<int>(eggsThisPlay_.count(), 0, std::max(eggs, 0))));
    return out;
}

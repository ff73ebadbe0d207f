/*
 * Passes a trigger entry on to a bound call, filtered by tag.
 */
#include "engine/ui/TriggerRelay.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

void TriggerRelay::onTriggerEnter(Collider& other) {
    if (!tag.empty() && other.object().tag() != tag) return;
    // Checked after the tag, so colliders that do not count never raise it.
    if (!onEnter) throw StepFailure("no operation is bound");
    onEnter.operation(onEnter.target.require(), onEnter.argument.get());
}

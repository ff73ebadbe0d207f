/*
 * Builds requirements that pair a readable description with a test on an object. Both tests ask
 * for an Animator first, then scan the object's own components for a partner whose text matches
 * exactly.
 */
#include "engine/media/MediaNeeds.h"

#include "engine/media/AnimatedMotion.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorState.h"

namespace has {

Requirement animatorParameter(std::string parameter) {
    // The description is put together before the parameter is moved into the test, which needs its
    // own copy because it runs after this function has returned.
    std::string what = "an Animator and an AnimatedMotion with parameter: \"" + parameter + "\"";
    return {std::move(what), [parameter = std::move(parameter)](const Component&, const SceneObject& object) {
                if (!object.find<Animator>()) return false;
                // An object may carry several motions, so a mismatch moves on to the next one.
                for (const auto& c : object.components())
                    if (auto* motion = dynamic_cast<const AnimatedMotion*>(c.get()); motion && motion->parameter == parameter)
                        return true;
                return false;
            }};
}

Requirement animatorState(std::string state) {
    std::string what = "an Animator and an AnimatorState with state: \"" + state + "\"";
    return {std::move(what), [state = std::move(state)](const Component&, const SceneObject& object) {
                if (!object.find<Animator>()) return false;
                // Whether a component is switched on plays no part here; being on the object is
                // enough.
                for (const auto& c : object.components())
                    if (auto* s = dynamic_cast<const AnimatorState*>(c.get()); s && s->state == state) return true;
                return false;
            }};
}

}  // namespace has

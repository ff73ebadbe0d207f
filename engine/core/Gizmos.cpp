#include "engine/core/Gizmos.h"

#include "engine/core/Scene.h"

void Gizmos::drawSelected(SceneObject& object) {
    // By index: a hook that adds a component must not invalidate the walk.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *object.components()[i];
        object.scene().guarded(component, "onDrawSelected", [&] { component.onDrawSelected(*this); });
    }
}

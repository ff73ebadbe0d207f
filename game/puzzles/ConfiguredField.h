#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/StepFailure.h"

/// The target of a configured reference; a step failure naming the field and the scene file when
/// the level content left it empty or its target is gone.
template <class T>
T& configured(const Component& owner, const Ref<T>& field, std::string_view fieldName) {
    if (T* target = field.get()) return *target;
    throw StepFailure(owner.scene().file() + ": field '" + std::string(fieldName) + "' is empty or its target was removed");
}

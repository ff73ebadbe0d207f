#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"

/// A JSON Schema (draft 2020-12) of a scene file, generated from the registry: every component
/// type with its fields, their kinds and defaults, and the operations a call may name, so an
/// editor completes and checks scene files as they are typed. `holdpoint schema` prints it.
std::string sceneSchema(const ComponentRegistry& registry);

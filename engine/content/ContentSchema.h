#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"

/// What a content folder names, for a schema's enums: with them an editor completes and checks
/// the names of objects and assets as they are typed.
struct ContentNames {
    std::vector<std::string> objects;  ///< every object's name and path, in any scene
    std::vector<std::string> materials, clips, meshes, templates;  ///< built-in meshes included
};

/// The files of a content folder that have a schema.
enum class SchemaOf { Scene, Build, Assets };

/// A JSON Schema (draft 2020-12) of a scene, build or assets file, generated from the registry:
/// every component type with its fields, each with a line on what it means and its unit, its
/// kind, default and range, layer masks marked as such, and the operations a call may name on
/// each type. With `names`, references and asset names are limited to those the folder defines.
/// `holdpoint schema` prints it.
std::string contentSchema(SchemaOf file, const ComponentRegistry& registry, const ContentNames* names = nullptr);

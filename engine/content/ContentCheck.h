#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"

class Scene;

/// One thing `holdpoint check` found in the content: where it is, and what to do about it.
struct CheckFinding {
    std::string file;  ///< relative to the content folder
    std::string object;
    std::string component;
    std::string field;
    std::string problem;  ///< what is missing, and what to do
    /// Legal but implausible (a duration in milliseconds, an angle in radians): fails the check
    /// only under --strict.
    bool warning = false;

    /// "[warning: ]<file>: object '<path>', component '<type>', field '<field>': <problem>"
    std::string line() const;
};

/// Every need that the components of `scene` declare (see `Need`) and the scene does not meet,
/// every error and warning of their rules (see `Rule`), and the values implausible in their
/// field's unit or for an object (rotations in radians, objects far from the rest of the level).
/// The scene is built from content and not started: no hook has run.
std::vector<CheckFinding> checkScene(const Scene& scene, const ComponentRegistry& registry);

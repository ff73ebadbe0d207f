#pragma once

#include <string>

#include "app/Script.h"
#include "engine/core/Math.h"

class Scene;
class SceneObject;

/// How a playthrough finds the objects its lines name, and how its messages write what it saw.
namespace playthrough {

std::string number(double value);
/// "(x, y, z)"
std::string vector(Vec3 v);
std::string inQuotes(const std::string& name);
inline std::string inQuotes(const script::ObjectName& name) { return name.quoted(); }

bool isPath(const std::string& name);
/// Whether `object` is called `name`, or stands at the path `name`.
bool named(const SceneObject& object, const std::string& name);

/// The active object the script names, or nullptr with why there is none in `whyNot`.
SceneObject* activeObject(Scene& scene, const script::ObjectName& name, std::string& whyNot);
/// The object the script names, active or not (as content references may be); nullptr with why not.
SceneObject* anyObject(Scene& scene, const script::ObjectName& name, std::string& whyNot);

}  // namespace playthrough

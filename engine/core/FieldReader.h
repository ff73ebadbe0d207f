#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

class SceneObject;
class Component;
class Material;
struct AudioClip;
struct Mesh;
struct BoundCall;

/// Reads one configured field's value from level content. Implemented by the content loader;
/// every read either returns a value of the asked type or throws ContentError naming the
/// file, object, component and field.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual bool readBool() = 0;
    virtual int readInt() = 0;
    virtual float readFloat() = 0;
    virtual std::string readText() = 0;
    virtual Vec3 readVec3() = 0;
    virtual Rgba readRgba() = 0;
    /// A keyframed curve: a list of keys [time, value] or [time, value, inTangent, outTangent].
    virtual Curve readCurve() = 0;
    /// An object of the scene by path or unique name; null in the content gives nullptr.
    virtual SceneObject* readObject() = 0;
    /// A list of object references.
    virtual std::vector<SceneObject*> readObjects() = 0;
    virtual std::shared_ptr<Material> readMaterial() = 0;
    virtual std::shared_ptr<AudioClip> readClip() = 0;
    virtual std::shared_ptr<Mesh> readMesh() = 0;
    /// A control binding: a named operation of a component on an object, optional argument.
    virtual BoundCall readCall() = 0;
    /// Throws ContentError for this field with `problem`.
    [[noreturn]] virtual void fail(const std::string& problem) = 0;
};

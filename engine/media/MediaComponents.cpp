/*
 * Tells the component registry how level content names and fills the media components. Each chain
 * ties a type to its name and description, then lists its fields by member pointer, with a range
 * and a unit where they apply. Conditions come on top: needsOwn asks for another component on the
 * object, and a rule judges the values together. Component names are plain text to the compiler,
 * so a name must be spelt the same where it is added and where a need refers to it.
 */
#include "engine/media/MediaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Text.h"
#include "engine/media/AnimatedMotion.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorState.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/BlobShadow.h"
#include "engine/media/Light.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"

namespace {
// Below this a view is a keyhole: most likely the field of view was given in radians.
constexpr float kNarrowestPlausibleView = 10;
}  // namespace

void registerMediaComponents(ComponentRegistry& registry) {
    // Registered without fields: its parameters and its state are private and change only through
    // its methods while the game runs.
    registry.add<Animator>("Animator").describe("bool and trigger parameters and states played by name, set by game code; every change is traced");
    // The range lets 0 through because it has a meaning of its own: the state loops.
    registry.add<AnimatorState>("AnimatorState").describe("how long the animator's state plays when played by name")
        .field("state", &AnimatorState::state).about("the name of the animator's state it times")
        .field("seconds", &AnimatorState::seconds, kNonNegative).about("how long the state lasts once started", units::seconds)
        .needsOwn({has::component("Animator")}, "the animator whose state it times");
    // The parameter is one text for both kinds, bool or trigger, and belongs to the Animator that
    // must stand on the same object.
    registry.add<AnimatedMotion>("AnimatedMotion").describe("makes an animator parameter visible: slides and turns the object while the bool is true or once the trigger fired")
        .field("parameter", &AnimatedMotion::parameter).about("the animator's bool or trigger parameter that sets it going")
        .field("offset", &AnimatedMotion::offset).about("how far the object slides from where it was placed", units::length)
        .field("turn", &AnimatedMotion::turn).about("how far it turns, as Euler angles", units::degrees)
        .field("seconds", &AnimatedMotion::seconds, kNonNegative).about("how long the slide and the turn take", units::seconds)
        .needsOwn({has::component("Animator")}, "the animator whose parameter it shows");
    // The flag is read once, in onStart; switching it on later plays nothing. A source without a
    // clip still reports its play, with an empty name.
    registry.add<AudioSource>("AudioSource").describe("plays its clip when code asks; every play is traced")
        .field("clip", &AudioSource::clip).about("the sound it plays")
        .field("playOnStart", &AudioSource::playOnStart).about("whether it plays once when the scene starts");
    // The projection divides by the tangent of half the angle, which is 0 at 0 degrees and grows
    // without bound towards 180. The near plane must be above 0, since at 0 the projection would
    // give every point the same depth of 1.
    registry.add<Camera>("Camera").describe("looks along its object's forward; the first switched-on camera of an active object is the main one")
        .field("fieldOfView", &Camera::fieldOfView, FieldRange{0, 180, false}).about("the vertical angle of view", units::degrees)
        .field("nearPlane", &Camera::nearPlane, kPositive).about("the nearest distance drawn", units::length)
        .field("farPlane", &Camera::farPlane, kPositive).about("the farthest distance drawn", units::length)
        .field("background", &Camera::background).about("the sky colour behind everything")
        .field("blendSeconds", &Camera::blendSeconds, FieldRange{0, 10}).about("how long the picture glides over to it when it becomes the main camera (0: it cuts)", units::seconds)
        .rule(Rule::Severity::Warning, [](const Camera& camera) -> std::vector<RuleFinding> {
            // Even 180 degrees is only about 3.14 in radians, and 60 is 1.05, so any angle given
            // in radians falls below the limit of 10, which itself passes. A narrow view that is
            // really meant, such as 5 degrees, is reported too, so this stays a warning.
            if (camera.fieldOfView >= kNarrowestPlausibleView) return {};
            // The finding pairs its message with the name of the field at fault, spelt as
            // registered above.
            return {{"is " + numberText(camera.fieldOfView) + " degrees, a keyhole: the field of view is in degrees (60 is usual), not radians",
                     "fieldOfView"}};
        });
    // The darkness range matches the clamp in DrawList::addShadows, which also covers values set
    // by code. The size becomes the disc's scale along x and z, so 0 would shrink it to nothing.
    registry.add<BlobShadow>("BlobShadow").describe("a soft dark disc on the ground below its object, in the window's pictures")
        .field("size", &BlobShadow::size, kPositive).about("the disc's width", units::length)
        .field("darkness", &BlobShadow::darkness, FieldRange{0, 1, true}).about("how dark its middle is", units::fraction);
    // The intensity multiplies the sunlight colour alone: 2 doubles it, and 0 leaves just the
    // ambient light.
    registry.add<Light>("Light").describe("lights the scene for the window's renderer")
        .field("color", &Light::color).about("the colour of the sunlight")
        .field("intensity", &Light::intensity).about("how strongly it lights, 1 as usual")
        .field("ambient", &Light::ambient).about("the light that reaches every surface");
    registry.add<MeshHolder>("MeshHolder").describe("holds the mesh of its object for components that build from it")
        .field("mesh", &MeshHolder::mesh).about("the mesh its object shows");
    // The renderer's own mesh wins over the holder's, and with neither nothing is drawn. Without a
    // material the mesh shows plain white and gives off no light.
    registry.add<MeshRenderer>("MeshRenderer").describe("draws the object's mesh with a material")
        .field("mesh", &MeshRenderer::mesh).about("the mesh it draws; empty: the one of the object's MeshHolder")
        .field("material", &MeshRenderer::material).about("the material it draws with");
    // An empty text is allowed and hides the label, as DrawList passes over it.
    registry.add<TextLabel3D>("TextLabel3D").describe("a text label in the 3D world")
        .field("text", &TextLabel3D::text).about("what it shows")
        .field("color", &TextLabel3D::color).about("the colour of the letters")
        .field("size", &TextLabel3D::size).about("the line height", units::length);
}

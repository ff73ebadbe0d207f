/*
 * Fills the registry with the engine's component types, each under the name a scene file writes as
 * its "type". Chained calls on a builder link field names to members, add allowed ranges, name the
 * operations that calls may use and state what a component needs. SceneBuild and contentSchema
 * both work from a registry, so one entry here serves loading and the schema alike. Media and UI
 * types are registered directly; physics, navigation, motion and effects types follow through
 * functions of their own.
 */
#include "engine/content/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsNeeds.h"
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
#include "engine/effects/EffectsComponents.h"
#include "engine/motion/MotionComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TriggerRelay.h"
#include "engine/core/FieldRange.h"

namespace {
// A control's call field, bound to an operation.
template <class T>
Requirement bound(const char* field, BoundCall T::*member) {
    // Pairs the words for a message with a test of one member. The cast to T is unchecked, so the
    // requirement may be declared only on the type it was made for, as bound<Button> is on Button.
    return {std::string("its '") + field + "' bound to an operation",
            [member](const Component& self, const SceneObject&) { return static_cast<bool>(static_cast<const T&>(self).*member); }};
}

// Every UI element is placed by the same four fields.
template <class T>
void placement(TypeBuilder<T>& type) {
    // T is still open here, so the compiler needs "template" to read "field<float>" as a member
    // template and not as a comparison. Callers pass the builder their chain returns, so these
    // four fields are registered after the type's own.
    type.template field<float>("anchorX", &T::anchorX)
        .template field<float>("anchorY", &T::anchorY)
        .template field<float>("width", &T::width)
        .template field<float>("height", &T::height);
}
}  // namespace

// These texts are part of the content format: SceneBuild matches type names against "type" and
// field names against a component's other keys. After a rename, scene files with the old name fail
// to load.
void registerEngineComponents(ComponentRegistry& registry) {
    // With no fields declared, its entry in a scene may hold only "type" and "enabled"; configure
    // refuses other keys.
    registry.add<Animator>("Animator").describe("bool and trigger parameters and states played by name, set by game code; every change is traced");
    // The needed component is given by its registered name as text, so this has to change together
    // with the name in the entry above.
    registry.add<AnimatorState>("AnimatorState").describe("how long the animator's state plays when played by name")
        .field("state", &AnimatorState::state)
        .field("seconds", &AnimatorState::seconds, kNonNegative)
        .needsOwn({has::component("Animator")}, "the animator whose state it times");
    registry.add<AnimatedMotion>("AnimatedMotion").describe("makes an animator parameter visible: slides and turns the object while the bool is true or once the trigger fired")
        .field("parameter", &AnimatedMotion::parameter)
        .field("offset", &AnimatedMotion::offset)
        .field("turn", &AnimatedMotion::turn)
        .field("seconds", &AnimatedMotion::seconds, kNonNegative)
        .needsOwn({has::component("Animator")}, "the animator whose parameter it shows");
    registry.add<AudioSource>("AudioSource").describe("plays its clip when code asks; every play is traced").field("clip", &AudioSource::clip).field("playOnStart", &AudioSource::playOnStart);
    registry.add<Camera>("Camera").describe("looks along its object's forward; the first switched-on camera of an active object is the main one")
        .field("fieldOfView", &Camera::fieldOfView, FieldRange{0, 180, false})
        .field("nearPlane", &Camera::nearPlane, kPositive)
        .field("farPlane", &Camera::farPlane, kPositive)
        .field("background", &Camera::background);
    registry.add<BlobShadow>("BlobShadow").describe("a soft dark disc on the ground below its object, in the window's pictures")
        .field("size", &BlobShadow::size, kPositive)
        .field("darkness", &BlobShadow::darkness, FieldRange{0, 1, true});
    registry.add<Light>("Light").describe("lights the scene for the window's renderer").field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    // A scene that names the same mesh here and in a MeshRenderer gets one shared Mesh for both,
    // since SceneBuild::asset keeps what it has made by name.
    registry.add<MeshHolder>("MeshHolder").describe("holds the mesh of its object for components that build from it").field("mesh", &MeshHolder::mesh);
    registry.add<MeshRenderer>("MeshRenderer").describe("draws the object's mesh with a material").field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
    registry.add<TextLabel3D>("TextLabel3D").describe("a text label in the 3D world").field("text", &TextLabel3D::text).field("color", &TextLabel3D::color).field("size", &TextLabel3D::size);
    // A call's "operation" is matched against these quoted names. Having operations also puts the
    // type on the schema's list of components that a call may name.
    registry.add<ActiveSwitch>("ActiveSwitch").describe("operations Show, Hide and Toggle on its own object, for controls that open and close panels")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide)
        .operation("Toggle", &ActiveSwitch::Toggle);
    // onClick is written as a call, such as {"object": ".", "component": "ActiveSwitch",
    // "operation": "Hide"}, where "." means the button's own object.
    placement(registry.add<Button>("Button").describe("a control; pressing it calls the bound operation")
                  .field("onClick", &Button::onClick)
                  .field("label", &Button::label)
                  .needsOwn({bound<Button>("onClick", &Button::onClick)}, "pressing it does nothing otherwise"));
    placement(registry.add<Slider>("Slider").describe("a UI bar; code writes its value").field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue));
    placement(registry.add<TextLabel>("TextLabel").describe("a text label on the screen").field("text", &TextLabel::text).field("color", &TextLabel::color));
    placement(registry.add<Panel>("Panel").describe("a rectangle behind a group of controls").field("color", &Panel::color).field("title", &Panel::title));
    // Two needs are declared together: the trigger volume provides the event, and the bound call
    // gives it an effect.
    registry.add<TriggerRelay>("TriggerRelay").describe("calls an operation when a collider with a tag enters its trigger volume")
        .field("onEnter", &TriggerRelay::onEnter)
        .field("tag", &TriggerRelay::tag)
        .needsOwn({has::trigger(), bound<TriggerRelay>("onEnter", &TriggerRelay::onEnter)}, "it calls when a collider enters");
    registerPhysicsComponents(registry);
    registerNavigationComponents(registry);
    registerMotionComponents(registry);
    registerEffectsComponents(registry);
}

#include "engine/media/MediaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldRange.h"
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

void registerMediaComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator").describe("bool and trigger parameters and states played by name, set by game code; every change is traced");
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
    registry.add<MeshHolder>("MeshHolder").describe("holds the mesh of its object for components that build from it").field("mesh", &MeshHolder::mesh);
    registry.add<MeshRenderer>("MeshRenderer").describe("draws the object's mesh with a material").field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
    registry.add<TextLabel3D>("TextLabel3D").describe("a text label in the 3D world").field("text", &TextLabel3D::text).field("color", &TextLabel3D::color).field("size", &TextLabel3D::size);
}

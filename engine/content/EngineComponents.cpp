#include "engine/content/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/media/AnimatedMotion.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorState.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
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
// Every UI element is placed by the same four fields.
template <class T>
void placement(TypeBuilder<T>& type) {
    type.template field<float>("anchorX", &T::anchorX)
        .template field<float>("anchorY", &T::anchorY)
        .template field<float>("width", &T::width)
        .template field<float>("height", &T::height);
}
}  // namespace

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<AnimatorState>("AnimatorState").field("state", &AnimatorState::state).field("seconds", &AnimatorState::seconds, kNonNegative);
    registry.add<AnimatedMotion>("AnimatedMotion")
        .field("parameter", &AnimatedMotion::parameter)
        .field("offset", &AnimatedMotion::offset)
        .field("turn", &AnimatedMotion::turn)
        .field("seconds", &AnimatedMotion::seconds, kNonNegative);
    registry.add<AudioSource>("AudioSource").field("clip", &AudioSource::clip).field("playOnStart", &AudioSource::playOnStart);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, FieldRange{0, 180, false})
        .field("nearPlane", &Camera::nearPlane, kPositive)
        .field("farPlane", &Camera::farPlane, kPositive)
        .field("background", &Camera::background);
    registry.add<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    registry.add<MeshHolder>("MeshHolder").field("mesh", &MeshHolder::mesh);
    registry.add<MeshRenderer>("MeshRenderer").field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
    registry.add<TextLabel3D>("TextLabel3D").field("text", &TextLabel3D::text).field("color", &TextLabel3D::color).field("size", &TextLabel3D::size);
    registry.add<ActiveSwitch>("ActiveSwitch")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide)
        .operation("Toggle", &ActiveSwitch::Toggle);
    placement(registry.add<Button>("Button").field("onClick", &Button::onClick).field("label", &Button::label));
    placement(registry.add<Slider>("Slider").field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue));
    placement(registry.add<TextLabel>("TextLabel").field("text", &TextLabel::text).field("color", &TextLabel::color));
    placement(registry.add<Panel>("Panel").field("color", &Panel::color).field("title", &Panel::title));
    registry.add<TriggerRelay>("TriggerRelay").field("onEnter", &TriggerRelay::onEnter).field("tag", &TriggerRelay::tag);
    registerPhysicsComponents(registry);
    registerNavigationComponents(registry);
    registerMotionComponents(registry);
    registerEffectsComponents(registry);
}

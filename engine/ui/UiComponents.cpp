#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsNeeds.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TriggerRelay.h"

namespace {
// A control's call field, bound to an operation.
template <class T>
Requirement bound(const char* field, BoundCall T::*member) {
    return {std::string("its '") + field + "' bound to an operation",
            [member](const Component& self, const SceneObject&) { return static_cast<bool>(static_cast<const T&>(self).*member); }};
}

// Every UI element is placed by the same four fields.
template <class T>
void placement(TypeBuilder<T>& type) {
    type.template field<float>("anchorX", &T::anchorX)
        .template field<float>("anchorY", &T::anchorY)
        .template field<float>("width", &T::width)
        .template field<float>("height", &T::height);
}
}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<ActiveSwitch>("ActiveSwitch").describe("operations Show, Hide and Toggle on its own object, for controls that open and close panels")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide)
        .operation("Toggle", &ActiveSwitch::Toggle);
    placement(registry.add<Button>("Button").describe("a control; pressing it calls the bound operation")
                  .field("onClick", &Button::onClick)
                  .field("label", &Button::label)
                  .needsOwn({bound<Button>("onClick", &Button::onClick)}, "pressing it does nothing otherwise"));
    placement(registry.add<Slider>("Slider").describe("a UI bar; code writes its value").field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue));
    placement(registry.add<TextLabel>("TextLabel").describe("a text label on the screen").field("text", &TextLabel::text).field("color", &TextLabel::color));
    placement(registry.add<Panel>("Panel").describe("a rectangle behind a group of controls").field("color", &Panel::color).field("title", &Panel::title));
    registry.add<TriggerRelay>("TriggerRelay").describe("calls an operation when a collider with a tag enters its trigger volume")
        .field("onEnter", &TriggerRelay::onEnter)
        .field("tag", &TriggerRelay::tag)
        .needsOwn({has::trigger(), bound<TriggerRelay>("onEnter", &TriggerRelay::onEnter)}, "it calls when a collider enters");
}

/*
 * Describes the UI component types to the component registry: their names, fields, operations and
 * what they need in order to work. registerUiComponents runs one chain of calls for each type. The
 * four types with a place on the screen also go through placement, which adds the position and
 * size fields they share, while ActiveSwitch and TriggerRelay are plain components and do not.
 * bound supplies the requirement that a call field has been filled in.
 */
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
    // Pairs a phrase with a test; for "onClick" the phrase is "its 'onClick' bound to an
    // operation". The test receives a plain Component and casts it to T unchecked, so the
    // requirement may only be attached to the type T it was made for.
    return {std::string("its '") + field + "' bound to an operation",
            [member](const Component& self, const SceneObject&) { return static_cast<bool>(static_cast<const T&>(self).*member); }};
}

// Every UI element is placed by the same four fields.
template <class T>
void placement(TypeBuilder<T>& type) {
    // The builder's type depends on T, so each field<float> needs the template keyword; without it
    // the < would be read as less-than.
    type.template field<float>("anchorX", &T::anchorX)
        .about("where its centre sits across its parent's rectangle, from the left; not given: stacked down the middle", units::fraction)
        .template field<float>("anchorY", &T::anchorY)
        .about("where its centre sits down its parent's rectangle, from the top; not given: stacked down the middle", units::fraction)
        .template field<float>("width", &T::width).about("its width; 0: the type's own", units::pixels)
        .template field<float>("height", &T::height).about("its height; 0: the type's own", units::pixels);
}
}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<ActiveSwitch>("ActiveSwitch").describe("operations Show, Hide and Toggle on its own object, for controls that open and close panels")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide)
        .operation("Toggle", &ActiveSwitch::Toggle);
    // The inner chain is evaluated first and its result handed to placement, so a type's own
    // fields are registered before the shared ones.
    placement(registry.add<Button>("Button").describe("a control; pressing it calls the bound operation")
                  .field("onClick", &Button::onClick).about("the operation a press calls")
                  .field("label", &Button::label).about("the text on the button")
                  .field("plain", &Button::plain).about("drawn as nothing: a tap area over what lies under it")
                  .needsOwn({bound<Button>("onClick", &Button::onClick)}, "pressing it does nothing otherwise"));
    // Only the bounds are registered; the value itself is not a field here and is set through
    // setValue.
    placement(registry.add<Slider>("Slider").describe("a UI bar; code writes its value")
                  .field("minValue", &Slider::minValue).about("the value of an empty bar")
                  .field("maxValue", &Slider::maxValue).about("the value of a full bar"));
    placement(registry.add<TextLabel>("TextLabel").describe("a text label on the screen")
                  .field("text", &TextLabel::text).about("what it shows")
                  .field("color", &TextLabel::color).about("the colour of the letters"));
    placement(registry.add<Panel>("Panel").describe("a rectangle behind a group of controls")
                  .field("color", &Panel::color).about("the colour of the rectangle")
                  .field("title", &Panel::title).about("the heading at its top")
                  .field("backdrop", &Panel::backdrop).about("a colour over the whole screen behind the panel (clear: none)"));
    // The tag is not among the needs, because an empty one accepts every collider.
    registry.add<TriggerRelay>("TriggerRelay").describe("calls an operation when a collider with a tag enters its trigger volume")
        .field("onEnter", &TriggerRelay::onEnter).about("the operation called when a collider with the tag enters")
        .field("tag", &TriggerRelay::tag).about("the tag of the colliders it answers")
        .needsOwn({has::trigger(), bound<TriggerRelay>("onEnter", &TriggerRelay::onEnter)}, "it calls when a collider enters");
}

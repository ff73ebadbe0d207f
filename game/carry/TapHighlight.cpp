/*
 * Pulses the emission colour of a prop's renderers while a tap could pick it up. Renderers and
 * base colours are collected once at start; each frame then tests tappable() and writes base plus
 * scaled glow.
 */
#include "game/carry/TapHighlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/MeshRenderer.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"

namespace {
constexpr std::string_view kEmission = "_EmissionColor";

void collect(SceneObject& object, std::vector<std::pair<MeshRenderer*, Rgba>>& parts) {
    for (const auto& component : object.components())
        if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get()); renderer && renderer->enabled() && renderer->material)
            parts.emplace_back(renderer, renderer->material->color(kEmission));
    for (SceneObject* child : object.children()) collect(*child, parts);
}
}  // namespace

bool TapHighlight::carriedAt(const SceneObject* holdPoint) const {
    // Without the null test, an unset hold point would match the null parent of a detached prop
    // and count as carried.
    return holdPoint && object().parent() == holdPoint;
}

void TapHighlight::onStart() { collect(object(), parts_); }

bool TapHighlight::tappable() const {
    if (const auto* egg = object().find<PickUpEgg>())
        return PickUpEgg::check && !carriedAt(egg->theDest.get());
    if (const auto* prop = object().find<PickUpController>())
        return PickUpController::check && !carriedAt(prop->theDest.get());
    return false;
}

void TapHighlight::onFrame() {
    if (!tappable()) {
        // Strength 0 writes the base colours back once; lit_ spares later idle frames the same
        // write.
        if (lit_) show(0);
        lit_ = false;
        return;
    }
    // Unscaled time: the pulse goes on while the game is paused.
    const double phase = scene().time().unscaledTime() * pulsesPerSecond;
    // Maps the cosine to 0..1: phase 0 gives 0, phase 0.5 gives 1, phase 1 gives 0 again.
    show(0.5f - 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * phase)));
    lit_ = true;
}

void TapHighlight::show(float strength) {
    for (auto& [renderer, base] : parts_) {
        Material& own = renderer->ownMaterial();
        own.setColor(kEmission, {base.r + glow.r * strength, base.g + glow.g * strength, base.b + glow.b * strength, 1});
    }
}

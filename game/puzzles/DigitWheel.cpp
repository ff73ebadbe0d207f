/*
 * Steps a digit on each tap that hits the wheel's tag, and writes it to both the label and the
 * store key of this wheel. The label's text gives the starting digit. Each frame handles a tap
 * first and then looks in the store for the opened lock, so the wheel learns of the opening only
 * through the store.
 */
#include "game/puzzles/DigitWheel.h"

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Text.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/puzzles/CodeLockKeys.h"

namespace {
constexpr int kLastDigit = 9;
constexpr int kFirstDigit = 1;

bool isWheelDigit(int value) { return value >= 0 && value <= kLastDigit; }
}  // namespace

void DigitWheel::onStart() {
    const std::string& label = M_text.require("M_text").text;
    std::optional<int> parsed = parseWholeNumber(label);
    if (!parsed) throw StepFailure("field 'M_text': the label's text \"" + label + "\" is not a whole number");
    digit = *parsed;
    // A number outside 0..9 is reported but kept: 12 stays until the next tap, when stepUp finds
    // it not below 9 and goes to 1.
    if (!isWheelDigit(digit)) {
        engine().diagnostic(scene().file() + ": " + describe() + ".onStart: field 'M_text': the label's text \"" + label +
                            "\" is not a digit 0..9");
    }
    clickSource = &object().get<AudioSource>();
}

void DigitWheel::onFrame() {
    if (tappedThisFrame()) stepUp();
    if (engine().store().getText(CodeLockKeys::Unlocked) == CodeLockKeys::Open) {
        object().get<MeshRenderer>().setMaterial(grisMaterial);
        object().get<BoxCollider>().setEnabled(false);
    }
}

bool DigitWheel::tappedThisFrame() const {
    Engine& e = engine();
    if (!e.pointer().pressedThisFrame()) return false;
    const Camera* camera = Camera::main(scene());
    if (!camera) throw StepFailure("no main camera to cast the tap from");
    std::optional<RayHit> hit = e.physics().raycast(camera->screenRay(e.pointer().position(), e.screen()), constants_.reach);
    // The tag decides, not the object's identity, so wheels sharing a tag would all step on one
    // tap.
    return hit && hit->object && hit->object->tag() == constants_.tag;
}

void DigitWheel::stepUp() {
    if (digit < kLastDigit) {
        ++digit;
        show();
        if (!clickSource) throw StepFailure("no click sound: the wheel's audio source was not fetched at start or is gone");
        clickSource->play();
    } else {
        digit = kFirstDigit;
        show();
    }
}

void DigitWheel::show() {
    M_text.require("M_text").text = std::to_string(digit);
    engine().store().setInt(constants_.storeKey, digit);
}

#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputActions.h"

class CharacterMotor;
class MovementController;
class CameraFollow;

/// Character motion, run before each physics step: every switched-on state controller of an
/// active object runs its transition and its current state's update, in creation order, then
/// every character body moves. Cameras that follow a character move once a frame, after the
/// frame's hooks, so taps and the picture see where the character ended up.
class MotionSystem : public EngineSystem {
public:
    /// `player` is the player's controls, filled by the window or a script; `stepLength` is the
    /// engine's fixed step in seconds, handed to an initial state as it is entered.
    MotionSystem(const InputActions& player, float stepLength) : player_(player), stepLength_(stepLength) {}

    void fixedStep(Scene& scene, float dt) override;
    void frame(Scene& scene) override;
    void sceneReplaced() override;

    /// The player's controls in the current step.
    const InputActions& playerInput() const { return player_; }
    /// The fixed step, in seconds of scaled time.
    float stepLength() const { return stepLength_; }

    /// Called by the components from their creation hook and destructor.
    void addController(MovementController& c) { controllers_.push_back(&c); }
    void removeController(MovementController& c) { std::erase(controllers_, &c); }
    void addMotor(CharacterMotor& m) { motors_.push_back(&m); }
    void removeMotor(CharacterMotor& m) { std::erase(motors_, &m); }
    void addCamera(CameraFollow& c) { cameras_.push_back(&c); }
    void removeCamera(CameraFollow& c) { std::erase(cameras_, &c); }

private:
    const InputActions& player_;
    float stepLength_;
    std::vector<MovementController*> controllers_;
    std::vector<CharacterMotor*> motors_;
    std::vector<CameraFollow*> cameras_;
};

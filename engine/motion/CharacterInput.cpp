/*
 * Picks the action source on each call; before onCreate a player character also reads `actions`.
 */
#include "engine/motion/CharacterInput.h"

#include "engine/core/Scene.h"
#include "engine/motion/MotionSystem.h"

void CharacterInput::onCreate() { system_ = &scene().systems().require<MotionSystem>(); }

const InputActions& CharacterInput::current() const {
    return player && system_ ? system_->playerInput() : actions;
}

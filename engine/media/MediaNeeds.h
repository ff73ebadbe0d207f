#pragma once

#include "engine/core/ComponentRegistry.h"

/// Requirements on an object's animator, for components that declare their needs.
namespace has {
/// An Animator whose parameter `parameter` something shows: an AnimatedMotion with that
/// parameter beside it (without one, setting it changes nothing the player sees).
Requirement animatorParameter(std::string parameter);
/// An Animator with an AnimatorState that gives the state `state` its length (without one the
/// state loops until another is played).
Requirement animatorState(std::string state);
}  // namespace has

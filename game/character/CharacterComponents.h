#pragma once

class ComponentRegistry;

/// Registers the game's movement states.
void registerCharacterComponents(ComponentRegistry& registry);

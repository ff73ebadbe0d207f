#pragma once

class ComponentRegistry;

/// Registers every component type of the game for level content.
void registerGameComponents(ComponentRegistry& registry);

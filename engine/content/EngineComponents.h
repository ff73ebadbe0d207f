#pragma once

class ComponentRegistry;

/// Registers every component type of the engine (media, UI, physics, effects) for level content.
void registerEngineComponents(ComponentRegistry& registry);

#pragma once

class ComponentRegistry;

/// Registers every component type of the engine for level content: each subsystem registers its
/// own (media, UI, physics, navigation, motion, effects) with their fields, needs and rules.
void registerEngineComponents(ComponentRegistry& registry);

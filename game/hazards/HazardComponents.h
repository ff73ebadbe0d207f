#pragma once

class ComponentRegistry;

/// Registers the moving obstacles, the breakable window and the scene behaviours with their configured fields for level content.
void registerHazardComponents(ComponentRegistry& registry);

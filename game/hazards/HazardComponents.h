#pragma once

class ComponentRegistry;

/// Registers the moving obstacles with their configured fields for level content.
void registerHazardComponents(ComponentRegistry& registry);

#pragma once

class ComponentRegistry;

/// Registers the effects kit's component types for level content.
void registerEffectsComponents(ComponentRegistry& registry);

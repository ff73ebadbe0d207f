#pragma once

class ComponentRegistry;

/// Registers the code lock's components with their configured fields for level content.
void registerPuzzleComponents(ComponentRegistry& registry);

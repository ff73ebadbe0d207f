#pragma once

class ComponentRegistry;

/// Registers NavAgent, NavMeshSettings and WalkableSurface with their configured fields.
void registerNavigationComponents(ComponentRegistry& registry);

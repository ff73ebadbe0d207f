#pragma once

class ComponentRegistry;

/// Registers the physics component types (colliders, rigid bodies) for level content.
void registerPhysicsComponents(ComponentRegistry& registry);

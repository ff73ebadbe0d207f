#pragma once

class ComponentRegistry;

/// Registers the media components (animators, sound, cameras, lights, meshes) for level content.
void registerMediaComponents(ComponentRegistry& registry);

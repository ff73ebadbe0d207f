#pragma once

class ComponentRegistry;

/// Registers the UI components (controls, labels, panels, trigger relays) for level content.
void registerUiComponents(ComponentRegistry& registry);

#pragma once

class ComponentRegistry;

/// Registers the carry controllers and the receptacles for level content.
void registerCarryComponents(ComponentRegistry& registry);

#pragma once

class ComponentRegistry;

/// Registers the flow's own helpers for level content: the goal line and its steps, the HUD
/// guard, the last level's win panel, the kept progress and the menu's level select.
void registerFlowComponents(ComponentRegistry& registry);

#pragma once

class ComponentRegistry;

/// Registers every component type of the game for level content.
void registerGameComponents(ComponentRegistry& registry);

/// Sets the game's process-wide values (the carry flags, the egg count) back to their values at
/// the start of a run, for a host that plays several runs in one process.
void resetGameStatics();

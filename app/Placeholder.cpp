// Does nothing: takes no arguments, returns nothing, touches no state.
void holdpointAppPlaceholder() {}

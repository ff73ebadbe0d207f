// Does nothing: an empty function with no arguments, result or effect.
void holdpointGamePlaceholder() {}

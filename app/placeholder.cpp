// Returns the constant 0 and touches no state at all.
int qvrAppLayer() { return 0; }

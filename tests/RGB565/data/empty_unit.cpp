// Keeps the engine tests' resource library non-empty.

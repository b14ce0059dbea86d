// Gives the tests' shared precompiled header a target to be built in; it has no code of its own.

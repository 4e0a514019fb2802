// The holder of the test programs' precompiled headers: nothing to run.

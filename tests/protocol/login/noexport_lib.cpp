// A shared library that loads but does not offer the encryption export.
extern "C" __attribute__((visibility("default"))) int ZorbitSomethingElse(int x) { return x + 1; }

#pragma once
// A property a fuzz target checks: a failure aborts, so the fuzzer keeps
// the input that broke it.
#include <cstdlib>

inline void Check(bool ok) {
  if (!ok) std::abort();
}

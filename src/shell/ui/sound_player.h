#pragma once
// `PlaySound`: plays a wave file on a short-lived worker thread. A missing,
// malformed or oversized file does nothing; StopAllSounds ends every sound
// thread (shutdown step 6) so none outlives the main window.
#include <string>

namespace zorbit {

// Returns true when a sound thread was started.
bool PlaySound(const std::string& path);
// Stops sounds in progress and joins their threads.
void StopAllSounds();
// Number of sound threads still running (tests).
int RunningSoundThreads();

}  // namespace zorbit

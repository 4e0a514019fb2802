#pragma once
// Program start, steps 1-3: the voice-conference control is carried inside
// the client and written to the "voice" folder when it is missing or its
// size differs from the carried copy, then registered.
#include <functional>
#include <string>

namespace zorbit {

enum class VoiceLibraryResult {
  kLeftAlone,  // present with the carried size: not rewritten, not registered
  kReplaced,   // wrong size: rewritten and registered
  kCreated,    // folder was missing: created, written and registered
  kFailed,     // writing failed (swallowed; the client runs without voice)
};

inline constexpr const char* kVoiceLibraryName = "yacscom.dll";

// The bytes of the voice control the client carries (the resource "yacscom").
const std::string& CarriedVoiceControl();

// `app_dir` ends with "/". `register_control` is given the written file's
// path and registers it.
VoiceLibraryResult EnsureVoiceLibrary(const std::string& app_dir, const std::string& carried,
                                      const std::function<void(const std::string&)>& register_control);

// Registers the control the way the platform does it: "regsvr32 /s <path>",
// waited for (at most 30 s). Where no registration program exists, there is
// nothing to register and this does nothing.
void RegisterVoiceControl(const std::string& path);

}  // namespace zorbit

#pragma once
// The two tones of the status bar and of the client's own notices: the
// normal text colour and the alert colour.
namespace zorbit {

enum class StatusTone { kNormal, kAlert };

}  // namespace zorbit

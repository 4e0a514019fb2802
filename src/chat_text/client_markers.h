#pragma once

// Client marker tags: "<font ..." tags by which chat clients name themselves
// and carry the sender's local time, line number, extra info and avatar.
// They are searched case-sensitively and closed by the next ">" (or run to
// the end of an unclosed line).

#include <string>
#include <string_view>

#include "chat_text/decoded_line.h"
#include "chat_text/speaker_record.h"

namespace zorbit {

// Reads the markers of `text` into the speaker's record (and asks for
// avatar downloads through `avatars`, which may be null), and removes them.
//
// The local-time and line-number markers are read independently; of the
// client markers only the first kind present is handled, in the order
// YHLT, ext, Zorbit, "<ALT ID=Zorbit", then the generic "<font word rest>".
// Avatar names that fail AvatarNameIsValid are neither stored nor fetched.
void ReadClientMarkers(std::string& text, const DecodeOptions& options, SpeakerRecord& speaker,
                       AvatarRequests* avatars);

// The Cheeta avatar name inside an ext marker's value: after the first ";"
// up to the next ";" (or the end), trimmed; empty without a ";".
std::string CheetaAvatarName(std::string_view extValue);

}  // namespace zorbit

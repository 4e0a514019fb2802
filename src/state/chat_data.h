#pragma once
// ChatData.Dat: one fixed binary record of 2,404 bytes, little-endian, no
// header. Text fields are a length byte followed by a fixed number of bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "state/settings_model.h"

namespace zorbit {

inline constexpr std::size_t kChatDataSize = 2404;
// The chat buffer read from the record is cut to this many lines.
inline constexpr int kMaxChatBuffer = 600;

// The record for `m`: every field at its offset, reserved bytes as the client
// always wrote them, texts longer than their field cut to the field.
std::string EncodeChatData(const SettingsModel& m);

// Copies the fields of a record of at least kChatDataSize bytes into `m`
// (bytes beyond the record are ignored). A length byte larger than its field
// reads as the whole field. The chat buffer is capped at kMaxChatBuffer.
// Returns false, changing nothing, when `record` is shorter than a record.
bool DecodeChatData(std::string_view record, SettingsModel& m);

// The record a first run writes: the first-run value of every field.
std::string FirstRunChatData();

}  // namespace zorbit

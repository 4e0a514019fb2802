#pragma once
// The packet debug tools' text work, pure and widget-free: the name of a
// YMSG packet, the hex dump of one packet as the packet viewer shows it,
// the masking of the CRVN login's password in that dump, and reading a
// pasted dump back into bytes (the packet deconstructor).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// Direction of a dumped packet.
enum class DumpDirection { kOutgoing = 0, kIncoming = 1 };

namespace dump_text {
inline constexpr const char* kTitle = "Packet Type: 0x";
inline constexpr const char* kOutgoing = ") [OutGoing]";
inline constexpr const char* kIncoming = ") [InComing]";
inline constexpr std::size_t kDashCount = 67;
}  // namespace dump_text

// The name of a YMSG packet by its byte 11 ("Unknown..." for others); empty
// for a packet of 12 bytes or fewer. Call for packets starting "YMSG" only.
std::string PacketName(std::string_view packet);

// The lines of one packet's dump: the title, one line per 16 bytes (the
// last 0 to 16 bytes form one final line, possibly empty), an empty line,
// 67 "-" and an empty line.
std::vector<std::string> DumpPacketLines(std::string_view packet, DumpDirection direction);

// One dump line of up to 16 bytes: each byte as two upper-case hex digits
// and a blank, two blanks, then each byte as its character (bytes below
// 0x30, above 0x7E, and 0xC0 and 0x80 as ".").
std::string DumpLine(std::string_view bytes);

// The packet as the viewer shows it: a CRVN login (command 1) has the
// value of its key 81, the password, replaced by as many "*". Any other
// packet is returned as it is.
std::string MaskedForViewer(std::string_view packet);

// The deconstructor's reader of a pasted dump. Only the hex column counts:
// title lines ("Packet Type: ..."), lines of dashes and empty lines are
// skipped, and on every other line the run of "HH " pairs from its start
// (blanks before it allowed) is read up to the two blanks before the text
// column, so the text column never adds bytes. A two-character pair that
// is not hexadecimal repeats the previous byte (0 at the start). A pair
// counts when a blank or a line break follows it, so two pairs typed
// without a trailing blank give one byte. At most kMaxDumpInput bytes of
// text are read.
inline constexpr std::size_t kMaxDumpInput = 4u << 20;
std::string DecodeHexDump(std::string_view text);

}  // namespace zorbit

/*
 * Turns packets into the packet viewer's text lines and reads such text back into bytes.
 * DumpPacketLines builds a title from byte 11 and the YMSG name table, then one DumpLine per 16
 * bytes. MaskedForViewer stars out a CRVN login password in place, keeping every offset, before
 * the dump is made. DecodeHexDump walks pasted text line by line, skips title and rule lines, and
 * passes the rest to DecodeLine, which carries the last decoded byte across lines.
 */
#include "protocol/debug/packet_dump.h"

#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"

namespace zorbit {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

const char* NameOf(unsigned char type) {
  switch (type) {
    case 1: return "Login Packet";
    case 2: return "Logoff Packet";
    case 3: return "Messenger Away";
    case 4: return "Available";
    case 6: return "PM YMSG";
    case 10: return "Buddy Status";
    case 11: return "Mail Notify";
    case 15: return "Request to  be a yahoo buddy!";
    case 24: return "Invite To Conference";
    case 32: return "PM YCHT";
    case 75: return "User Typing Message";
    case 84: return "Sign In";
    case 85: return "Friends OnLine.";
    case 87: return "Sending Login ID";
    case 131: return "Confirmation of Add Buddy";
    case 132: return "Confirmation of Remove Buddy";
    case 150: return "Init Room Login";
    case 151: return "Goto User";
    case 152: return "Enter Room Event";
    case 155: return "Someone Just Left Chat Room";
    case 157: return "Room Invite";
    case 160: return "Leave Room Event";
    case 161: return "Ping Packet";
    case 168: return "Chat Packet Main Room";
    default: return "Unknown...";
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Leading blanks are ignored, so an indented title is still skipped, and a line of only blanks is
// skipped as empty.
bool IsSkippedLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  line.remove_prefix(i);
  if (line.empty()) return true;
  if (line.starts_with("Packet Type:")) return true;
  return line.find_first_not_of('-') == std::string_view::npos;
}

// The hex column of one dump line.
// `broken`: a line break follows the line, which ends a last pair as a
// blank would.
void DecodeLine(std::string_view line, bool broken, std::string& out, unsigned char& last) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  // Each pair takes three characters, so at least two must remain; a lone trailing character is
  // ignored.
  while (i + 2 <= line.size()) {
    const char a = line[i];
    const char b = line[i + 1];
    // A pair is two characters that are not blanks, followed by a blank
    // (or by a line break).
    if (a == ' ' || b == ' ') break;
    // Inside the line, a blank must follow the pair. At the line's end, the pair counts only when
    // a line break follows, so a final pair at the very end of the text is dropped.
    if (i + 2 < line.size() ? line[i + 2] != ' ' : !broken) break;
    const int hi = HexValue(a);
    const int lo = HexValue(b);
    // A non-hex pair leaves last unchanged, so "41 zz " gives 0x41 0x41.
    if (hi >= 0 && lo >= 0) last = static_cast<unsigned char>(hi * 16 + lo);
    out.push_back(static_cast<char>(last));
    i += 3;
  }
}

}  // namespace

std::string PacketName(std::string_view packet) {
  if (packet.size() <= 12) return {};
  return NameOf(static_cast<unsigned char>(packet[11]));
}

std::string DumpLine(std::string_view bytes) {
  std::string line;
  line.reserve(bytes.size() * 4 + 2);
  for (unsigned char c : bytes) {
    // Upper nibble first, then lower: byte 0xC0 gives "C0 ".
    line.push_back(kHex[c >> 4]);
    line.push_back(kHex[c & 15]);
    line.push_back(' ');
  }
  line += "  ";
  for (unsigned char c : bytes) {
    const bool dot = c < 0x30 || c > 0x7E || c == 0xC0 || c == 0x80;
    line.push_back(dot ? '.' : static_cast<char>(c));
  }
  return line;
}

std::vector<std::string> DumpPacketLines(std::string_view packet, DumpDirection direction) {
  std::vector<std::string> lines;
  lines.reserve(packet.size() / 16 + 5);
  // Only YMSG packets get a name. Others show empty parentheses, while the title's two hex digits
  // still come from byte 11.
  const std::string name = packet.starts_with("YMSG") ? PacketName(packet) : std::string();
  const unsigned char type = packet.size() >= 13 ? static_cast<unsigned char>(packet[11]) : 0;
  std::string title = dump_text::kTitle;
  title.push_back(kHex[type >> 4]);
  title.push_back(kHex[type & 15]);
  title += "(" + name + (direction == DumpDirection::kOutgoing ? dump_text::kOutgoing : dump_text::kIncoming);
  lines.push_back(std::move(title));
  std::string_view rest = packet;
  // The strict test keeps a full last chunk on its own line: 32 bytes give two lines of 16, not a
  // third empty one. Only an empty packet gives an empty final line.
  while (rest.size() > 16) {
    lines.push_back(DumpLine(rest.substr(0, 16)));
    rest.remove_prefix(16);
  }
  lines.push_back(DumpLine(rest));
  lines.emplace_back();
  lines.emplace_back(dump_text::kDashCount, '-');
  lines.emplace_back();
  return lines;
}

std::string MaskedForViewer(std::string_view packet) {
  const auto header = ParseCrvnHeader(packet);
  // Masking applies only when the bytes parse as a CRVN header with command 1; everything else is
  // copied unchanged.
  if (!header || header->command != static_cast<std::uint8_t>(CrvnCommand::kLogin)) return std::string(packet);
  std::string out(packet);
  const std::string_view payload = CrvnPayload(packet);
  const CrvnPairs pairs(payload);
  for (const auto& [key, value] : pairs.pairs()) {
    // Every pair with key 81 is masked, not only the first.
    if (key != "81") continue;
    // The value is a view into `payload`, which is a view into `packet`.
    const std::size_t at = static_cast<std::size_t>(value.data() - packet.data());
    for (std::size_t i = 0; i < value.size(); ++i) out[at + i] = '*';
  }
  return out;
}

std::string DecodeHexDump(std::string_view text) {
  if (text.size() > kMaxDumpInput) text = text.substr(0, kMaxDumpInput);
  std::string out;
  unsigned char last = 0;
  while (!text.empty()) {
    // A CR LF pair splits into a line and an empty line, and IsSkippedLine drops the empty one.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // last carries over between lines, so a non-hex pair at the start of a line repeats the last
    // byte of the line before.
    if (!IsSkippedLine(line)) DecodeLine(line, end != std::string_view::npos, out, last);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace zorbit

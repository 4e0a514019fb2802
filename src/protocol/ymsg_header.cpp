/*
 * Builds outgoing YMSG packets and reads incoming headers. The YmsgWriter constructor writes the
 * 20-byte header with a zero length placeholder; pairs, raw bytes and values are then appended.
 * Finish patches bytes 8 and 9 with the payload length and moves the buffer out, so it must be
 * called last. ParseYmsgHeader copies the header fields without checking the length against the
 * packet.
 */
#include "protocol/ymsg_header.h"

#include <utility>

#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

// Big-endian 16-bit read; callers check the size before calling.
std::uint16_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(
      (static_cast<unsigned char>(bytes[at]) << 8) |
      static_cast<unsigned char>(bytes[at + 1]));
}

// Exactly four bytes: cut or padded with zero bytes.
void AppendWord(std::string& out, std::string_view word) {
  // A two-byte word gives those two bytes followed by 00 00, while a longer word loses everything
  // after its fourth byte.
  const std::string_view head = word.substr(0, 4);
  out.append(head);
  out.append(4 - head.size(), '\0');
}

}  // namespace

YmsgWriter::YmsgWriter(std::string_view version, YmsgService service,
                       std::string_view status, std::string_view session_field,
                       std::size_t expected_payload) {
  out_.reserve(kYmsgHeaderSize + expected_payload);
  out_.append("YMSG", 4);
  AppendWord(out_, version);
  // These placeholder bytes sit at offsets 8 and 9, which Finish overwrites; the words before them
  // must therefore stay exactly four bytes each.
  out_.append(2, '\0');  // length, filled in by Finish()
  const auto number = static_cast<unsigned>(service);
  out_.push_back(static_cast<char>((number >> 8) & 0xFF));
  out_.push_back(static_cast<char>(number & 0xFF));
  AppendWord(out_, status);
  AppendWord(out_, session_field);
}

YmsgWriter& YmsgWriter::Pair(std::string_view key, std::string_view value) {
  out_.append(key);
  out_.append(kFieldSep);
  AppendSafeValue(out_, value);
  out_.append(kFieldSep);
  return *this;
}

YmsgWriter& YmsgWriter::Raw(std::string_view bytes) {
  out_.append(bytes);
  return *this;
}

YmsgWriter& YmsgWriter::Value(std::string_view value) {
  AppendSafeValue(out_, value);
  return *this;
}

std::string YmsgWriter::Finish() {
  // The length counts every byte after the header, Raw tails included.
  const std::size_t length = out_.size() - kYmsgHeaderSize;
  if (length > kMaxPayloadLength) return {};
  out_[8] = static_cast<char>((length >> 8) & 0xFF);
  out_[9] = static_cast<char>(length & 0xFF);
  // After the move, out_ holds no usable packet, so a second Finish gives no defined result.
  return std::move(out_);
}

std::optional<YmsgHeader> ParseYmsgHeader(std::string_view packet) {
  if (packet.size() < kYmsgHeaderSize || !packet.starts_with("YMSG"))
    return std::nullopt;
  YmsgHeader h;
  h.version.assign(packet.substr(4, 4));
  h.payload_length = Read16(packet, 8);
  h.service = Read16(packet, 10);
  h.status.assign(packet.substr(12, 4));
  h.session.assign(packet.substr(16, 4));
  return h;
}

std::string YmsgPrefixedPayload(std::string_view packet) {
  std::string out(kFieldSep);
  // Only bytes past the header are added, so a bare 20-byte packet yields FieldSep alone.
  if (packet.size() > kYmsgHeaderSize)
    out.append(packet.substr(kYmsgHeaderSize));
  return out;
}

}  // namespace zorbit

/*
 * Encodes outgoing CRVN packets and takes received ones apart. CrvnWriter lays down the 15-byte
 * header with a zero length and appends separator-key-separator-value fields. Its Finish writes
 * the payload length into bytes 12 and 13. The two account builders are fixed field sequences on
 * top of the writer. The field helpers walk a payload by separator positions on string_views and
 * copy only the text they return, while ParseCrvnHeader and CrvnPayload split a received packet at
 * byte 15.
 */
#include "protocol/crvn_codec.h"

#include <utility>

#include "protocol/packet_values.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

std::string_view FirstView(std::string_view text) {
  const std::size_t sep = text.find(kCrvnFieldSep);
  // With no separator left, the text holds no complete field, so the result is empty even when
  // text remains.
  if (sep == std::string_view::npos) return {};
  return text.substr(0, sep);
}

std::string_view SkipView(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < n && !text.empty(); ++i) {
    const std::size_t sep = text.find(kCrvnFieldSep);
    // Dropping one byte when no separator remains makes every step shorten the text, so n steps
    // always end.
    text.remove_prefix(sep == std::string_view::npos
                           ? 1
                           : sep + kCrvnFieldSep.size());
  }
  return text;
}

}  // namespace

std::string CrvnFirstField(std::string_view text) {
  return std::string(FirstView(text));
}

std::string CrvnSkipFields(std::string_view text, std::size_t n) {
  return std::string(SkipView(text, n));
}

std::string CrvnFindField(std::string_view text, std::string_view key) {
  std::string_view t = text;
  for (;;) {
    // A step starts only while a separator remains, so a key that is never found ends the walk
    // with an empty result.
    if (t.find(kCrvnFieldSep) == std::string_view::npos) return {};
    if (t.size() >= 6 && t.substr(0, 3) == t.substr(3, 3)) t.remove_prefix(3);
    t = SkipView(t, 1);
    // The comparison is on whole fields, so key "1" does not match a field "10".
    if (FirstView(t) == key) break;
  }
  t = SkipView(t, 1);
  // A key in the last field-pair is followed by text with no closing separator, so that whole rest
  // is the value.
  if (t.find(kCrvnFieldSep) == std::string_view::npos) return std::string(t);
  return std::string(FirstView(t));
}

CrvnWriter::CrvnWriter(CrvnCommand command, std::string_view session_field) {
  out_.reserve(kCrvnHeaderSize + 64);
  out_.append("CRVN", 4);
  out_.append(4, '\0');
  // A longer session field is cut to four bytes, and a shorter one is padded by the resize below,
  // so the command always lands at byte 14.
  out_.append(session_field.substr(0, 4));
  out_.resize(14, '\0');  // length, filled in by Finish()
  out_.push_back(static_cast<char>(command));
}

CrvnWriter& CrvnWriter::Field(std::string_view key, std::string_view value) {
  out_.append(kCrvnFieldSep);
  out_.append(key);
  out_.append(kCrvnFieldSep);
  // Only the value goes through AppendSafeValue; keys are appended as given.
  AppendSafeValue(out_, value, SeparatorSet::kCrvn);
  return *this;
}

std::string CrvnWriter::Finish() {
  // The length counts only the payload: a packet of 15 + 40 bytes gets 40, stored as bytes 0x00
  // 0x28.
  const std::size_t length = out_.size() - kCrvnHeaderSize;
  if (length > kMaxPayloadLength) return {};
  out_[12] = static_cast<char>((length >> 8) & 0xFF);
  out_[13] = static_cast<char>(length & 0xFF);
  // Moving out_ leaves the writer empty, which is why Finish must be called only once.
  return std::move(out_);
}

std::string BuildCrvnCreateAccount(const CrvnAccount& a) {
  // Account packets carry four zero bytes as the session field.
  const std::string zero(4, '\0');
  return CrvnWriter(CrvnCommand::kCreateAccount, zero)
      .Field("1", a.user_name)
      .Field("81", a.password)
      .Field("42", a.gender)
      .Field("48", a.location)
      .Field("45", a.age)
      .Field("50", a.email)
      .Field("51", a.home_page)
      .Finish();
}

std::string BuildCrvnChangePassword(std::string_view own_id,
                                    std::string_view old_password,
                                    std::string_view new_password) {
  const std::string zero(4, '\0');
  return CrvnWriter(CrvnCommand::kChangePassword, zero)
      .Field("1", own_id)
      .Field("81", old_password)
      .Field("82", new_password)
      .Finish();
}

std::optional<CrvnHeader> ParseCrvnHeader(std::string_view packet) {
  if (packet.size() < kCrvnHeaderSize || !packet.starts_with("CRVN"))
    return std::nullopt;
  CrvnHeader h;
  h.session.assign(packet.substr(8, 4));
  // Big-endian: bytes 0x01 0x2C give 300.
  h.payload_length = static_cast<std::uint16_t>(
      (static_cast<unsigned char>(packet[12]) << 8) |
      static_cast<unsigned char>(packet[13]));
  h.command = static_cast<std::uint8_t>(packet[14]);
  return h;
}

std::string_view CrvnPayload(std::string_view packet) {
  // A packet of exactly 15 bytes has no payload, so it also gives an empty view.
  if (packet.size() <= kCrvnHeaderSize) return {};
  return packet.substr(kCrvnHeaderSize);
}

}  // namespace zorbit

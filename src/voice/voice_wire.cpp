/*
 * Encodes and decodes the voice service's frames. VoiceFrameWriter appends fields to a body that
 * begins with the type byte, and Finish puts the body length in front. VoiceFrameReader buffers
 * incoming bytes and yields whole frames. A VoiceFieldReader then reads a frame's fields in order
 * and stops for good at the first short or oversized field.
 */
#include "voice/voice_wire.h"

namespace zorbit {
namespace {

// Writes the low `bytes` bytes of v, most significant first: v 0x0102 with bytes 4 gives 00 00 01
// 02.
void PutBig(std::string& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must make sure `in` holds at least `bytes` bytes, because nothing here checks the
// length.
std::uint32_t GetBig(std::string_view in, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

VoiceFrameWriter& VoiceFrameWriter::Number(std::int32_t value) {
  // A negative value goes out in two's complement: -1 becomes FF FF FF FF, and Number() on the
  // reading side casts it back to -1.
  PutBig(body_, static_cast<std::uint32_t>(value), 4);
  return *this;
}

VoiceFrameWriter& VoiceFrameWriter::Text(std::string_view text) {
  // The text is cut before its length is written, so the length always matches the bytes that
  // follow and never exceeds kMaxVoiceName.
  text = text.substr(0, kMaxVoiceName);
  PutBig(body_, static_cast<std::uint32_t>(text.size()), 2);
  body_.append(text);
  return *this;
}

VoiceFrameWriter& VoiceFrameWriter::Samples(const std::vector<std::int16_t>& samples) {
  for (const std::int16_t s : samples) {
    // Samples go low byte first, unlike the big-endian numbers and lengths.
    const auto u = static_cast<std::uint16_t>(s);
    body_.push_back(static_cast<char>(u & 0xFF));
    body_.push_back(static_cast<char>(u >> 8));
  }
  return *this;
}

std::string VoiceFrameWriter::Finish() const {
  std::string out;
  out.reserve(body_.size() + 4);
  PutBig(out, static_cast<std::uint32_t>(body_.size()), 4);
  out += body_;
  return out;
}

std::optional<std::int32_t> VoiceFieldReader::Number() {
  if (!ok_ || rest_.size() < 4) {
    ok_ = false;
    return std::nullopt;
  }
  const auto v = static_cast<std::int32_t>(GetBig(rest_, 4));
  rest_.remove_prefix(4);
  return v;
}

std::optional<std::string> VoiceFieldReader::Text() {
  if (!ok_ || rest_.size() < 2) {
    ok_ = false;
    return std::nullopt;
  }
  const std::size_t n = GetBig(rest_, 2);
  // The size of at least 2 was checked above, so `rest_.size() - 2` cannot wrap. A length over
  // kMaxVoiceName fails even when that many bytes are present.
  if (n > kMaxVoiceName || rest_.size() - 2 < n) {
    ok_ = false;
    return std::nullopt;
  }
  std::string text(rest_.substr(2, n));
  rest_.remove_prefix(2 + n);
  return text;
}

std::vector<std::int16_t> VoiceFieldReader::Samples() {
  std::vector<std::int16_t> out;
  if (!ok_) return out;
  out.reserve(rest_.size() / 2);
  for (std::size_t i = 0; i + 1 < rest_.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(rest_[i]);
    const auto hi = static_cast<unsigned char>(rest_[i + 1]);
    out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))));
  }
  // Samples take everything that is left, so any read after them fails for lack of bytes.
  rest_ = {};
  return out;
}

void VoiceFrameReader::Feed(std::string_view bytes) {
  if (broken_) return;
  // Once every buffered byte has been consumed, the buffer restarts empty, so a stream of whole
  // frames does not keep old bytes around.
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<VoiceFrame> VoiceFrameReader::Next() {
  if (broken_) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  if (rest.size() < 4) return std::nullopt;
  const std::size_t n = GetBig(rest, 4);
  // A zero length cannot hold the type byte. Either bad length discards the buffer, and every
  // later Feed and Next does nothing.
  if (n == 0 || n > kMaxVoiceFrame) {
    broken_ = true;
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }
  // The frame is incomplete, so nothing is consumed and the same bytes are looked at again after
  // the next Feed.
  if (rest.size() - 4 < n) return std::nullopt;
  // The length counts the type byte, so the fields are the n - 1 bytes after it: for length 5,
  // type at offset 4 and fields at offsets 5 to 8.
  VoiceFrame frame{static_cast<VoiceMsg>(static_cast<unsigned char>(rest[4])), std::string(rest.substr(5, n - 1))};
  start_ += 4 + n;
  if (start_ > kMaxVoiceFrame) {  // keep the buffer from growing with old bytes
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return frame;
}

}  // namespace zorbit

#pragma once
// The voice service's framing: every message is a 4-byte big-endian body
// length, then the body: one type byte and the type's fields. Numbers are
// 32-bit big-endian, texts a 16-bit big-endian length and the bytes, audio
// the remaining bytes as 16-bit little-endian samples. A reader refuses a
// body longer than kMaxVoiceFrame, so a peer never makes it hold more.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxVoiceFrame = 64 * 1024;
inline constexpr std::size_t kMaxVoiceName = 255;
// 20 ms of 16 kHz mono audio.
inline constexpr int kVoiceRate = 16000;
inline constexpr std::size_t kVoiceFrameSamples = 320;
// A source id no source ever has (ids start at 1).
inline constexpr std::int32_t kNoVoiceSource = -1;

enum class VoiceMsg : std::uint8_t {
  // Member to service.
  kJoin = 1,       // text user, text conference, text key, text app info
  kLeave = 2,
  kTalkStart = 3,
  kTalkStop = 4,
  kAudio = 5,      // samples
  kMute = 6,       // number source, text name
  kUnmute = 7,     // number source, text name
  // Service to member.
  kReady = 20,     // number own source
  kRefused = 21,   // number code, text message
  kEntry = 22,     // number source, text name
  kExit = 23,      // number source, text name
  kOnAir = 24,     // number source, text name
  kOffAir = 25,    // number source, text name
  kAudioFrom = 26, // number source, samples
  kReport = 27,    // number receiving, number total
  kUnmuted = 28,   // number still muting, text name of who unmuted
};

// Builds one framed message.
class VoiceFrameWriter {
 public:
  explicit VoiceFrameWriter(VoiceMsg type) { body_.push_back(static_cast<char>(type)); }
  VoiceFrameWriter& Number(std::int32_t value);
  // Cut to kMaxVoiceName bytes.
  VoiceFrameWriter& Text(std::string_view text);
  VoiceFrameWriter& Samples(const std::vector<std::int16_t>& samples);
  // Bytes as they are (samples already in wire order).
  VoiceFrameWriter& Bytes(std::string_view bytes) {
    body_.append(bytes);
    return *this;
  }
  // The length and the body.
  std::string Finish() const;

 private:
  std::string body_;
};

// Reads the fields of one body in order; a read past the end fails and
// every later read fails too.
class VoiceFieldReader {
 public:
  explicit VoiceFieldReader(std::string_view fields) : rest_(fields) {}
  std::optional<std::int32_t> Number();
  std::optional<std::string> Text();
  // The remaining bytes as samples (an odd last byte is dropped).
  std::vector<std::int16_t> Samples();
  bool ok() const { return ok_; }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

struct VoiceFrame {
  VoiceMsg type{};
  std::string fields;  // the body after the type byte
};

// Cuts a byte stream into frames. A body that is empty or longer than
// kMaxVoiceFrame breaks the stream for good (the caller drops the peer).
class VoiceFrameReader {
 public:
  void Feed(std::string_view bytes);
  std::optional<VoiceFrame> Next();
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

}  // namespace zorbit

#pragma once

// Decoding of one incoming room line: the markup is taken apart in a fixed
// order of steps. The incoming pipeline runs its own checks between them,
// so the decoder is an object whose stages are called one after another:
//
//   ChatLineDecoder decoder(options, speaker, avatars);
//   decoder.Begin(line);        // product name, colour-name tags
//   ...flood and forbidden-word checks on the plain text...
//   decoder.ReadMarkers();      // client markers into the speaker's record
//   ...client-tag ignoring...
//   decoder.TidySpaces();       // CR LF and double spaces
//   ...name alert; the swear filter may rewrite decoder.Text()...
//   DecodedLine line = decoder.Finish();
//
// A check that drops the line simply stops calling. A stage called before
// the earlier ones have run runs them first. DecodeChatLine runs them all.
//
// Every stage is linear in the length of the line: hostile lines (unclosed
// tags and codes, 64 KiB of markup, NUL bytes) cost a few passes over them.

#include <string>
#include <string_view>

#include "chat_text/decoded_line.h"
#include "chat_text/speaker_record.h"

namespace zorbit {

class ChatLineDecoder {
 public:
  // avatars may be null: no downloads are asked for.
  ChatLineDecoder(const DecodeOptions& options, SpeakerRecord& speaker,
                  AvatarRequests* avatars = nullptr);

  // Resets the result, puts the product banner in place of "zorbit" and
  // turns colour-name tags into a prefix of escape codes.
  void Begin(std::string_view line);
  // Reads the client markers into the speaker's record and removes them.
  void ReadMarkers();
  // With "Auto Remove Spaces": CR LF becomes a space, space runs one space.
  void TidySpaces();
  // Plain mode, tattoos, font tags, effects, leftover tags, hex colours.
  DecodedLine Finish();

  // The line as decoded so far; a check may rewrite it.
  std::string& Text() { return text_; }
  const DecodedLine& Line() const { return line_; }

 private:
  enum class Stage { Idle, Begun, Markers, Spaces };

  DecodeOptions options_;
  SpeakerRecord& speaker_;
  AvatarRequests* avatars_;
  Stage stage_ = Stage::Idle;
  std::string text_;
  DecodedLine line_;
};

DecodedLine DecodeChatLine(std::string_view line, const DecodeOptions& options,
                           SpeakerRecord& speaker, AvatarRequests* avatars = nullptr);

// Caps that keep a hostile line from growing: the escape codes copied after
// each product banner, and the number of banners put in.
inline constexpr std::size_t kMaxBannerCodes = 256;
inline constexpr std::size_t kMaxBanners = 16;

}  // namespace zorbit

/*
 * Finds the tags by which chat clients name themselves inside a line, copies their values into the
 * speaker's record and removes them from the text. ReadClientMarkers first takes the local-time
 * and line-number markers, then tries the named client markers in a fixed order and stops at the
 * first one present. Only when none of them is present does it fall back to the generic "<font
 * word rest>" scan. FirstValue reads only the first occurrence of a marker, while RemoveMarker
 * deletes every occurrence. Numbers are parsed strictly, and avatar names must pass
 * AvatarNameIsValid before they are stored or asked for.
 */
#include "chat_text/client_markers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "chat_text/text_helpers.h"
#include "platform/npos.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

using markup::Case;

constexpr std::string_view kLocalTime = "<font ltime";
constexpr std::string_view kLineNumber = "<font line";
constexpr std::string_view kYahElite = "<font YHLT";
constexpr std::string_view kCheeta = "<font ext";
constexpr std::string_view kZorbit = "<font Zorbit";
constexpr std::string_view kAltZorbit = "<ALT ID=Zorbit";
constexpr std::string_view kFontTag = "<font";

// Keeps at most kUserTextMax characters of a stored value; shorter text is kept whole.
std::string Cut(std::string_view text) { return std::string(text.substr(0, kUserTextMax)); }

// The trimmed value of the first tag that begins with marker, if any.
std::optional<std::string_view> FirstValue(std::string_view text, std::string_view marker) {
  const std::size_t at = markup::Find(text, marker, 0, Case::Sensitive);
  if (at == npos) return std::nullopt;
  const std::size_t start = at + marker.size();
  const std::size_t end = markup::TagEnd(text, at, marker.size());
  std::size_t valueEnd = end;
  if (valueEnd > start && text[valueEnd - 1] == '>') --valueEnd;
  return markup::Trim(text.substr(start, valueEnd - start));
}

void RemoveMarker(std::string& text, std::string_view marker) {
  text = markup::RemoveTagsRepeated(text, marker, '>', Case::Sensitive);
}

template <typename Number>
std::optional<Number> ReadNumber(std::string_view value) {
  Number n{};
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, n);
  // The whole value must parse: "12x" gives nothing, and so does a number out of range.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars accepts "inf" and "nan" for doubles; they are refused here.
    if (!std::isfinite(n)) return std::nullopt;
  }
  return n;
}

void ReadLocalTime(std::string& text, SpeakerRecord& speaker) {
  const auto value = FirstValue(text, kLocalTime);
  if (!value) return;
  // A time that cannot be read is not stored, but the marker is still removed.
  if (const auto time = ReadNumber<double>(*value)) speaker.SetLocalTime(*time);
  RemoveMarker(text, kLocalTime);
}

void ReadLineNumber(std::string& text, SpeakerRecord& speaker) {
  auto value = FirstValue(text, kLineNumber);
  if (!value) return;
  // Both "#42" and "42" give 42: the "#" is skipped and the rest trimmed again.
  if (!value->empty() && value->front() == '#') *value = markup::Trim(value->substr(1));
  if (const auto number = ReadNumber<std::int32_t>(*value)) speaker.SetLineNumber(*number);
  RemoveMarker(text, kLineNumber);
}

void SetAvatarIfValid(SpeakerRecord& speaker, std::string_view name, std::string_view prefix = {}) {
  // Only the bare name is validated; the prefix is added afterwards.
  if (AvatarNameIsValid(name)) speaker.SetAvatarName(std::string(prefix) + std::string(name));
}

// "<font " word rest ">" with no double quote and no face, size or color:
// the generic client name of clients this one does not know by name.
struct GenericTag {
  std::size_t start = 0;
  std::size_t end = 0;  // one past the ">" (or the end of the text)
  std::string_view word;
  std::string_view rest;
};

std::optional<GenericTag> ReadGenericTag(std::string_view text, std::size_t start) {
  GenericTag tag;
  tag.start = start;
  tag.end = markup::TagEnd(text, start, kFontTag.size());
  std::string_view whole = text.substr(start, tag.end - start);
  if (!whole.empty() && whole.back() == '>') whole.remove_suffix(1);
  // A space must follow "<font", so "<fontx" is no generic tag.
  if (!markup::StartsWith(whole, "<font ", Case::Sensitive)) return std::nullopt;
  // A double quote or the words face, size or color mark a formatting tag, not a client name.
  if (whole.find('"') != npos || markup::Contains(whole, "face") ||
      markup::Contains(whole, "size") || markup::Contains(whole, "color")) {
    return std::nullopt;
  }
  // Skips "<font " (6 characters). Example: "<font Foo 1.2 beta>" gives word "Foo" and rest "1.2
  // beta".
  const std::string_view body = markup::Trim(whole.substr(6));
  if (body.empty()) return std::nullopt;
  const std::size_t space = body.find(' ');
  tag.word = body.substr(0, space);
  if (space != npos) tag.rest = markup::Trim(body.substr(space + 1));
  return tag;
}

// Examines every "<font" tag except the first when there are several;
// the last generic one wins. Returns false when there was none.
bool ReadGenericMarkers(std::string& text, SpeakerRecord& speaker) {
  std::vector<std::size_t> starts;
  for (std::size_t at = markup::Find(text, kFontTag, 0, Case::Sensitive); at != npos;
       at = markup::Find(text, kFontTag, at + 1, Case::Sensitive)) {
    starts.push_back(at);
  }
  // A single "<font" tag is examined; with two or more, the first is skipped.
  const std::size_t first = starts.size() > 1 ? 1 : 0;
  std::vector<GenericTag> found;
  std::size_t coveredTo = 0;  // tags may not overlap (an unclosed one runs to the end)
  for (std::size_t i = first; i < starts.size(); ++i) {
    // A start that lies inside an accepted tag is skipped, so the removed ranges never overlap.
    if (starts[i] < coveredTo) continue;
    if (auto tag = ReadGenericTag(text, starts[i])) {
      coveredTo = tag->end;
      found.push_back(*tag);
    }
  }
  if (found.empty()) return false;
  const GenericTag& last = found.back();
  // Only the last tag's word and rest are stored, lower-cased and cut.
  speaker.SetChatClient(Cut(markup::LowerAscii(last.word)));
  speaker.SetExtendedInfo(Cut(markup::LowerAscii(last.rest)));

  std::string kept;
  kept.reserve(text.size());
  std::size_t pos = 0;
  // Every accepted generic tag is removed, not only the last, by copying the text between them.
  for (const GenericTag& tag : found) {
    kept.append(text, pos, tag.start - pos);
    pos = tag.end;
  }
  kept.append(text, pos, npos);
  text = std::move(kept);
  return true;
}

}  // namespace

std::string CheetaAvatarName(std::string_view extValue) {
  const std::size_t first = extValue.find(';');
  // Example: "x; pic ;y" gives "pic".
  if (first == npos) return {};
  const std::size_t next = extValue.find(';', first + 1);
  const std::size_t end = next == npos ? extValue.size() : next;
  return std::string(markup::Trim(extValue.substr(first + 1, end - first - 1)));
}

void ReadClientMarkers(std::string& text, const DecodeOptions& options, SpeakerRecord& speaker,
                       AvatarRequests* avatars) {
  // A line without "<" can hold no marker.
  if (markup::Find(text, "<", 0, Case::Sensitive) == npos) return;
  ReadLocalTime(text, speaker);
  ReadLineNumber(text, speaker);

  if (const auto value = FirstValue(text, kYahElite)) {
    if (!value->empty()) {
      speaker.SetExtendedInfo(Cut(*value));
      speaker.SetChatClient("YahElite");
    }
    RemoveMarker(text, kYahElite);
    // Returning here leaves the markers of the later kinds in the text.
    return;
  }
  if (const auto value = FirstValue(text, kCheeta)) {
    if (!value->empty()) {
      speaker.SetExtendedInfo(Cut(*value));
      speaker.SetChatClient("Cheeta Chat");
      const std::string name = CheetaAvatarName(*value);
      // The name is stored with the "cheeta_" prefix but asked for without it.
      if (options.avatarsOn && AvatarNameIsValid(name)) {
        SetAvatarIfValid(speaker, name, "cheeta_");
        if (avatars) avatars->RequestAvatar(AvatarKind::Cheeta, name);
      }
    }
    RemoveMarker(text, kCheeta);
    return;
  }
  if (const auto value = FirstValue(text, kZorbit)) {
    if (!value->empty()) {
      // The name is lower-cased before it is validated, stored and asked for.
      const std::string name = markup::LowerAscii(*value);
      SetAvatarIfValid(speaker, name);
      speaker.SetChatClient("Zorbit");
      if (options.avatarsOn && avatars && AvatarNameIsValid(name)) {
        avatars->RequestAvatar(AvatarKind::Visagio, name);
      }
    }
    RemoveMarker(text, kZorbit);
    return;
  }
  if (const auto value = FirstValue(text, kAltZorbit)) {
    if (!value->empty()) {
      // This form stores the name as written, not lower-cased, and asks for no download.
      SetAvatarIfValid(speaker, *value);
      speaker.SetChatClient("Zorbit");
    }
    RemoveMarker(text, kAltZorbit);
    return;
  }
  // The result, whether a generic tag was found, is not used here.
  ReadGenericMarkers(text, speaker);
}

}  // namespace zorbit

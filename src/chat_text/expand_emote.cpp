/*
 * Expands an emote template in one left-to-right pass. At each "%" or "<" the tag table is tried
 * in order, and a match appends its coloured value and then skips the tag's length. Any other
 * character is copied as it is. The output starts in blue and returns to blue after every value.
 */
#include "chat_text/expand_emote.h"

#include <array>

#include "chat_text/escape_codes.h"
#include "platform/build_number.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

enum class Tag { kAutoIgnore, kUserName, kUserS, kTime, kBuild, kIgnored, kUsers, kRoomIgnored };

struct TagText {
  std::string_view text;
  Tag tag;
};

// In the order the tags are replaced.
constexpr std::array<TagText, 8> kEmoteTags{{
    {"%AutoIgnore", Tag::kAutoIgnore},
    {"<username>", Tag::kUserName},
    {"%s", Tag::kUserS},
    {"%time", Tag::kTime},
    {"%build", Tag::kBuild},
    {"%ignored", Tag::kIgnored},
    {"%users", Tag::kUsers},
    {"%roomignored", Tag::kRoomIgnored},
}};

// Writes the colour code, then the value, then the blue code, so the template text that follows is
// blue again.
void AppendColoured(std::string& out, std::string_view colour, std::string_view value,
                    std::string_view blue) {
  out += EscapeCode(colour);
  out += value;
  out += blue;
}

}  // namespace

std::string ExpandEmote(std::string_view text, std::string_view user, const EmoteCounts& counts,
                        std::string_view now_text) {
  const std::string blue = EscapeCode(esc::kBlue);
  std::string out = blue;
  out.reserve(blue.size() + text.size() + 32);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const TagText* hit = nullptr;
    if (c == '%' || c == '<') {
      for (const TagText& t : kEmoteTags) {
        if (markup::StartsWith(text.substr(i), t.text)) {
          hit = &t;
          break;
        }
      }
    }
    // A "%" or "<" that starts no tag, as in "50%", is copied like any other character.
    if (!hit) {
      out += c;
      ++i;
      continue;
    }
    switch (hit->tag) {
      case Tag::kAutoIgnore:
        AppendColoured(out, esc::kPurple, " {Auto Ignore}", blue);
        break;
      case Tag::kUserName:
      case Tag::kUserS:
        AppendColoured(out, esc::kRed, user, blue);
        break;
      case Tag::kTime:
        AppendColoured(out, esc::kGreen, now_text, blue);
        break;
      case Tag::kBuild:
        // The banner ends in black, so blue is added after the build number.
        out += ProductBanner();
        out += ' ';
        out += ClientBuildNumber();
        out += blue;
        break;
      case Tag::kIgnored:
        AppendColoured(out, esc::kRed, std::to_string(counts.ignored), blue);
        break;
      case Tag::kUsers:
        AppendColoured(out, esc::kRed, std::to_string(counts.users), blue);
        break;
      case Tag::kRoomIgnored:
        AppendColoured(out, esc::kRed, std::to_string(counts.roomIgnored), blue);
        break;
    }
    // Skips by the tag's own length, so the filled-in value is never scanned again.
    i += hit->text.size();
  }
  return out;
}

}  // namespace zorbit

/*
 * Reads font markup out of a room line and erases what it reads. Face tags set the font name and
 * size, size tags set the size, and a leading tattoo section can be cut off. Every size passes
 * through ClampFontSize, which keeps values from 9 to 16 and maps any other value to 10, to 16 or
 * to the custom size.
 */
#include "chat_text/font_tags.h"

#include <charconv>

#include "platform/npos.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

using markup::Case;

constexpr std::string_view kFaceTag = "<font face=\"";
constexpr std::string_view kSizeTag = "<font size=\"";
constexpr std::string_view kSizeAttribute = "size=\"";

// The text between the first two double quotes of a tag (without its ">");
// with only one quote, from it to the end of the tag.
std::string_view QuotedValue(std::string_view tag) {
  // For example, `size="12">` gives "12", and with no closing quote `size="12` gives "12" too.
  if (!tag.empty() && tag.back() == '>') tag.remove_suffix(1);
  const std::size_t open = tag.find('"');
  if (open == npos) return {};
  const std::size_t close = tag.find('"', open + 1);
  return tag.substr(open + 1, (close == npos ? tag.size() : close) - open - 1);
}

int LimitSize(int size, const DecodeOptions& options) {
  // Over 16 becomes 16, or the custom size under UserFontSize, and under 9 becomes 10; so 20 gives
  // 16 and 8 gives 10.
  if (size > 16) return options.fontOption == FontOption::UserFontSize ? options.customSize : 16;
  if (size < 9) return 10;
  return size;
}

}  // namespace

int ClampFontSize(std::string_view number, const DecodeOptions& options) {
  number = markup::Trim(number);
  int size = 0;
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(number.data(), end, size);
  // The whole trimmed text must be a number: " 14 " gives 14, while "12px", an empty value or one
  // too large for int gives 10.
  if (number.empty() || ec != std::errc() || ptr != end) return 10;
  return LimitSize(size, options);
}

void RemoveTattoo(std::string& text, const DecodeOptions& options) {
  if (options.displayTattoos) return;
  const std::size_t face = markup::Find(text, kFaceTag);
  const std::size_t size = markup::Find(text, kSizeTag);
  // Takes whichever of the two tags comes first. Both tags have the same twelve-character prefix,
  // so kFaceTag's length serves for either.
  const std::size_t tagStart = std::min(face, size);
  if (tagStart == npos) return;
  const std::size_t tagEnd = markup::TagEnd(text, tagStart, kFaceTag.size());
  if (!markup::Contains(std::string_view(text).substr(tagStart, tagEnd - tagStart), "tat")) return;

  const std::size_t firstFont = markup::Find(text, "<font", 0, Case::Sensitive);
  if (firstFont == npos) return;
  const std::size_t secondFont = markup::Find(text, "<font", firstFont + 1, Case::Sensitive);
  if (secondFont == npos) return;
  // Everything before the second "<font" is cut. A "<fade" that comes after the first "<font" and
  // before the second sets the cut point instead.
  std::size_t cut = secondFont;
  const std::size_t fade = markup::Find(text, "<fade", firstFont, Case::Sensitive);
  if (fade != npos && fade < secondFont) cut = fade;
  text.erase(0, cut);
}

void ReadFontFaceTags(std::string& text, const DecodeOptions& options, DecodedLine& line) {
  for (int round = 0; round < kMaxFaceTags; ++round) {
    const std::size_t start = markup::Find(text, kFaceTag);
    if (start == npos) return;
    const std::size_t end = markup::TagEnd(text, start, kFaceTag.size());
    line.FontName = std::string(QuotedValue(std::string_view(text).substr(start, end - start)));
    // The size resets with each face tag, so only the size attribute read in the last round
    // counts.
    line.FontSize = 10;
    text.erase(start, end - start);

    // A size attribute left anywhere (up to, not through, its ">").
    const std::size_t sizeAt = markup::Find(text, kSizeAttribute);
    if (sizeAt != npos) {
      std::size_t sizeEnd = text.find('>', sizeAt);
      if (sizeEnd == npos) sizeEnd = text.size();
      line.FontSize = ClampFontSize(
          QuotedValue(std::string_view(text).substr(sizeAt, sizeEnd - sizeAt)), options);
      text.erase(sizeAt, sizeEnd - sizeAt);
    }

    const std::size_t font = markup::Find(text, "<font", 0, Case::Sensitive);
    if (font != npos) text.erase(font, markup::TagEnd(text, font, 5) - font);
  }
}

void ReadFontSizeTags(std::string& text, std::size_t count, const DecodeOptions& options,
                      DecodedLine& line) {
  std::string lastTag;
  // Removes up to count size tags, and the size comes from the last one removed. With none
  // removed, the size is left as it was.
  text = markup::RemoveTagsRepeated(text, kSizeTag, '>', Case::Insensitive, count, &lastTag);
  if (!lastTag.empty()) line.FontSize = ClampFontSize(QuotedValue(lastTag), options);
}

}  // namespace zorbit

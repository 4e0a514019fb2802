#include "chat_text/chat_line_decoder.h"

#include <algorithm>
#include <utility>

#include "chat_text/client_markers.h"
#include "chat_text/colour_name_tags.h"
#include "chat_text/escape_codes.h"
#include "chat_text/font_tags.h"
#include "chat_text/line_effects.h"
#include "chat_text/text_helpers.h"
#include "platform/npos.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

using markup::Case;

// The product name, as other users of this client write it in lower case,
// is shown as the coloured banner followed by the line's own escape codes
// (which give the rest of the line its colours back). Capitalised forms are
// left alone: "<font Zorbit" is a client marker read later.
void ShowProductBanner(std::string& text) {
  constexpr std::string_view kName = "zorbit";
  std::size_t hit = markup::Find(text, kName, 0, Case::Sensitive);
  if (hit == npos) return;
  const std::string replacement = ProductBanner() + CollectEscapeCodes(text, kMaxBannerCodes);
  std::string out;
  out.reserve(text.size() + replacement.size());
  std::size_t pos = 0;
  for (std::size_t n = 0; hit != npos && n < kMaxBanners; ++n) {
    out.append(text, pos, hit - pos);
    out += replacement;
    pos = hit + kName.size();
    hit = markup::Find(text, kName, pos, Case::Sensitive);
  }
  out.append(text, pos, npos);
  text = std::move(out);
}

// "<#rrggbb>" becomes the escape code of that colour. Only the first such
// tag of the line is looked at; every copy of it is converted.
void ConvertHexColourTag(std::string& text) {
  const std::size_t open = markup::Find(text, "<#", 0, Case::Sensitive);
  if (open == npos) return;
  const std::size_t close = text.find('>');
  if (close == npos || close < open) return;
  const std::string colour = text.substr(open + 1, close - open - 1);
  text = markup::ReplaceRepeated(text, "<" + colour + ">", EscapeCode(colour));
}

// A line with a fade inside an alt (or the other way round) keeps the
// first effect found; the other effect's tags, and font tags the line text
// loses at the end, are not shown as characters of the section either.
void TidySectionText(std::string& section) {
  if (section.find('<') == npos) return;
  for (std::string_view opener : {"<fade", "<alt", "</fade", "</alt", "<font"}) {
    section = StripTags(section, opener, '>');
  }
}

int UserSizeOr16(const DecodeOptions& options) {
  return options.fontOption == FontOption::UserFontSize ? options.customSize : 16;
}

}  // namespace

ChatLineDecoder::ChatLineDecoder(const DecodeOptions& options, SpeakerRecord& speaker,
                                 AvatarRequests* avatars)
    : options_(options), speaker_(speaker), avatars_(avatars) {
  options_.customSize = std::clamp(options_.customSize, 1, 16);
}

void ChatLineDecoder::Begin(std::string_view line) {
  line_ = DecodedLine{};
  text_.assign(line);
  ShowProductBanner(text_);
  if (!text_.empty()) {
    ColourNameResult coloured = ColourNameTags(text_);
    text_ = std::move(coloured.text);
    line_.ColourPrefix = std::move(coloured.prefix);
  }
  stage_ = Stage::Begun;
}

void ChatLineDecoder::ReadMarkers() {
  if (stage_ < Stage::Begun) Begin({});
  ReadClientMarkers(text_, options_, speaker_, avatars_);
  stage_ = Stage::Markers;
}

void ChatLineDecoder::TidySpaces() {
  if (stage_ < Stage::Markers) ReadMarkers();
  if (options_.autoRemoveSpaces) RemoveExtraSpaces(text_);
  stage_ = Stage::Spaces;
}

DecodedLine ChatLineDecoder::Finish() {
  if (stage_ < Stage::Spaces) TidySpaces();

  if (options_.fontOption == FontOption::Plain) {
    text_ = PlainText(text_);
    std::replace_if(text_.begin(), text_.end(), [](char c) { return c == '<' || c == '>'; },
                    ' ');
  }
  RemoveTattoo(text_, options_);

  // Font face, then one font size tag.
  ReadFontFaceTags(text_, options_, line_);
  ReadFontSizeTags(text_, 1, options_, line_);
  line_.Markup = text_;

  // Whole-line effects.
  ReadFade(text_, line_, speaker_);
  ReadAlt(text_, line_, speaker_);
  ReadAlw(text_, line_);

  // Tags that are never shown.
  text_ = StripTags(text_, "</", '>');
  text_ = markup::RemoveTagsRepeated(text_, "<font color", '>', Case::Insensitive, 1);
  line_.Markup = markup::RemoveTagsRepeated(line_.Markup, "<font color", '>', Case::Insensitive, 1);
  text_ = StripTags(text_, "<fade", '>');
  if (options_.fontOption == FontOption::UserFontSize) line_.FontSize = options_.customSize;
  if (options_.forceLowercase) text_ = markup::LowerCp1252(text_);
  line_.SectionText = StripTags(line_.SectionText, "<font color", '>');
  TidySectionText(line_.SectionText);
  // Size tags that are still there: the last one read wins.
  ReadFontSizeTags(text_, markup::CountMatches(text_, "font size="), options_, line_);
  text_ = StripTags(text_, "<font", '>');

  ConvertHexColourTag(text_);
  if (line_.FontSize > 16) line_.FontSize = UserSizeOr16(options_);

  line_.VisibleText = StripEscCodes(text_);
  if (line_.VisibleText.empty() &&
      (line_.Effect == LineEffect::Fade || line_.Effect == LineEffect::Alt)) {
    StyledText styled = ApplyStyleCodes(line_.SectionText);
    line_.VisibleText = std::move(styled.text);
    line_.Bold = styled.bold;
    line_.Italic = styled.italic;
    line_.Underline = styled.underline;
  }
  line_.Text = std::move(text_);
  text_.clear();
  stage_ = Stage::Idle;
  return std::move(line_);
}

DecodedLine DecodeChatLine(std::string_view line, const DecodeOptions& options,
                           SpeakerRecord& speaker, AvatarRequests* avatars) {
  ChatLineDecoder decoder(options, speaker, avatars);
  decoder.Begin(line);
  decoder.ReadMarkers();
  decoder.TidySpaces();
  return decoder.Finish();
}

}  // namespace zorbit

/*
 * Renders the user's own sent line into the chat display, and supplies a ComposerEcho that passes
 * the composer's echo calls on to the display, the chat log and optional callbacks. RenderOwnLine
 * writes the ID and its separator, then draws the body in one of three ways: plain, decoded
 * effect, or style codes turned into RTF. DisplayEcho forwards each call, using the options and
 * smiley source set on it after construction. Its notice, URL and name-alert callbacks may be
 * empty, and an empty one is skipped.
 */
#include "chat_text/composer/own_line_echo.h"

#include "chat_text/chat_line_decoder.h"
#include "chat_text/rtf_builder.h"
#include "chat_text/text_helpers.h"

namespace zorbit {

void RenderOwnLine(ChatDisplay& display, ChatDisplayPort& port, const OwnLineEcho& line,
                   const OwnEchoOptions& options, SmileySource* smileys) {
  // BeginOwnLine and BeginUpdate here are matched by EndUpdate and FinishLine(true) at the end.
  // Every branch below therefore falls through to them instead of returning early.
  display.BeginOwnLine();
  port.BeginUpdate();
  display.InsertAvatar(options.avatarName);

  TextStyle id;
  id.fontName = "Arial";
  id.size = 10;
  id.bold = true;
  id.colour = options.ownIdColour;
  port.InsertText(line.ownId, id);
  TextStyle sep;
  sep.fontName = "Arial";
  sep.size = options.baseSize;
  port.InsertText(line.emote ? " " : ": ", sep);

  // A custom size of 0 or less means off. With customSize 0 and a line font size of 12 the body is
  // drawn at 12; with customSize 14 it is drawn at 14.
  const int size = options.customSize > 0 ? options.customSize : line.fontSize;
  // Plain wins over any effect: either the line's own plain flag or the "Plain" font option sends
  // the body down the blue, stripped path.
  const bool plain = line.plain || options.fontPlain;
  RtfLineStyle style;
  style.size = size;
  style.fontName = line.fontName;

  if (plain) {
    TextStyle blue;
    blue.fontName = line.fontName;
    blue.size = size;
    blue.colour = {0, 0, 255};
    // Tags between '<' and '>' are removed before the escape codes, so neither markup nor colour
    // codes reach the display. The body is drawn in a fixed blue (0,0,255).
    port.InsertText(StripEscCodes(StripTags(line.body, "<", '>')), blue);
  } else if (line.effectOn) {
    DiscardingSpeakerRecord none;
    DecodeOptions decode;
    decode.autoRemoveSpaces = false;
    // The font tag is put in front so the decoder sees the line as it goes out. Speaker data the
    // decoder would record is discarded, and space removal is off so the echo keeps the typed
    // spacing.
    const DecodedLine d = DecodeChatLine(line.fontTag + line.body, decode, none);
    const StyledText section = ApplyStyleCodes(d.SectionText);
    style.bold = section.bold;
    style.italic = section.italic;
    style.underline = section.underline;
    // Only the Alw effect is drawn here, word by word with each piece in its own colour. Every
    // other effect goes through BuildRtf with the decoded markup.
    if (d.Effect == LineEffect::Alw) {
      TextStyle word;
      word.fontName = line.fontName;
      word.size = size;
      word.bold = section.bold;
      word.italic = section.italic;
      word.underline = section.underline;
      if (smileys) smileys->StartLine();
      for (const AlwPiece& piece : AlternateWords(d.Colours, section.text, smileys)) {
        if (piece.smiley) {
          const std::string picture = smileys ? smileys->PictureRtf(piece.text) : std::string();
          // A smiley piece with no picture, or with no smiley source at all, is left out entirely
          // rather than shown as text.
          if (!picture.empty()) port.InsertRtf("{\\rtf1 " + picture + "}");
          continue;
        }
        word.colour = piece.colour;
        port.InsertText(piece.text, word);
      }
    } else {
      port.InsertRtf(BuildRtf(d.Markup, true, true, style, section.text, smileys));
    }
  } else {
    const StyledText styled = ApplyStyleCodes(line.body);
    style.bold = styled.bold;
    style.italic = styled.italic;
    style.underline = styled.underline;
    // With no effect, the same body is passed to BuildRtf both as markup and as text.
    port.InsertRtf(BuildRtf(line.body, true, true, style, line.body, smileys));
  }
  port.EndUpdate();
  display.FinishLine(true);
}

DisplayEcho::DisplayEcho(ChatDisplay& display, ChatDisplayPort& port, ChatLog& log, Hooks hooks)
    : display_(display), port_(port), log_(log), hooks_(std::move(hooks)) {}

void DisplayEcho::OnChatTextSent() {
  if (hooks_.clearNameAlerts) hooks_.clearNameAlerts();
  display_.CountSentLine();
}

void DisplayEcho::EchoOwnLine(const OwnLineEcho& line) {
  RenderOwnLine(display_, port_, line, options_, smileys_);
}

void DisplayEcho::LogOwnLine(const std::string& ownId, const std::string& text) {
  log_.LogChatLine(ownId, text);
}

void DisplayEcho::AddUrl(const std::string& url) {
  if (hooks_.addUrl) hooks_.addUrl(url);
}

void DisplayEcho::Notice(const std::string& message) {
  if (hooks_.notice) hooks_.notice(message);
}

}  // namespace zorbit

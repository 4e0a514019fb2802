#include "chat_text/line_effects.h"

#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "platform/npos.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

// Bound on the escape codes taken from in front of an alw tag.
constexpr std::size_t kMaxLeadingCodes = 256;

struct SectionEffect {
  std::string_view marker;   // must be present: "<fade #"
  std::string_view closing;  // must be present: "</fade>"
  std::string_view start;    // where the section starts: "<fade "
  std::string_view opener;   // the tag removed from the section text: "<fade"
  LineEffect effect;
  void (SpeakerRecord::*setTag)(const std::string&);
};

constexpr SectionEffect kFade{"<fade #", "</fade>", "<fade ", "<fade", LineEffect::Fade,
                              &SpeakerRecord::SetFadeTag};
constexpr SectionEffect kAlt{"<alt #", "</alt>", "<alt ", "<alt", LineEffect::Alt,
                             &SpeakerRecord::SetAltTag};

void ReadSection(std::string& text, const SectionEffect& e, DecodedLine& line,
                 SpeakerRecord& speaker) {
  if (!markup::Contains(text, e.marker) || !markup::Contains(text, e.closing)) return;
  std::string sectionText = text;  // the line before this step

  const std::size_t start = markup::Find(text, e.start);  // found: the marker holds it
  const std::size_t close = markup::Find(text, e.closing, start);
  const std::size_t end = close == npos ? text.size() : close + e.closing.size();
  const std::string_view section = std::string_view(sectionText).substr(start, end - start);
  const std::size_t hash = section.find('#');
  if (hash == npos) {
    line.Colours.clear();
  } else {
    const std::size_t gt = section.find('>', hash);
    line.Colours = std::string(section.substr(hash, (gt == npos ? section.size() : gt) - hash));
  }
  text.erase(start, end - start);

  const std::size_t tag = markup::Find(sectionText, e.opener);
  sectionText.erase(tag, markup::TagEnd(sectionText, tag, e.opener.size()) - tag);
  line.SectionText = markup::ReplaceRepeated(sectionText, e.closing, {});

  if (line.Colours.empty() || line.SectionText.empty()) return;
  line.Effect = e.effect;
  text.clear();
  const std::string firstTag = TagValue(line.Markup, "<", ">", true);
  (speaker.*e.setTag)(firstTag.substr(0, kUserTextMax));
}

}  // namespace

void ReadFade(std::string& text, DecodedLine& line, SpeakerRecord& speaker) {
  ReadSection(text, kFade, line, speaker);
}

void ReadAlt(std::string& text, DecodedLine& line, SpeakerRecord& speaker) {
  ReadSection(text, kAlt, line, speaker);
}

void ReadAlw(std::string& text, DecodedLine& line) {
  constexpr std::string_view kMarker = "<alw #";
  const std::size_t tag = markup::Find(text, kMarker);
  if (tag == npos) return;
  // The colours are read from the tag itself: a line as this client writes
  // it puts its style and colour codes (whose colour holds a "#") in front
  // of the tag, and other clients put the tag first.
  const std::size_t hash = tag + kMarker.size() - 1;
  const std::size_t gt = text.find('>', hash);
  line.Colours = text.substr(hash, (gt == npos ? text.size() : gt) - hash);
  // The words: after the tag up to the next "<".
  std::string words;
  if (gt != npos) {
    const std::size_t lt = text.find('<', gt + 1);
    words = text.substr(gt + 1, lt == npos ? npos : lt - gt - 1);
  }
  // The escape codes in front of the tag (bold, italic, underline) style
  // the words too.
  line.SectionText =
      CollectEscapeCodes(std::string_view(text).substr(0, tag), kMaxLeadingCodes) + words;
  text = markup::ReplaceRepeated(text, "<alw " + line.Colours + ">", {});
  if (!line.Colours.empty() && !words.empty() && gt != npos) line.Effect = LineEffect::Alw;
}

}  // namespace zorbit

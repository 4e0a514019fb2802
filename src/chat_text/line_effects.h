#pragma once

// Whole-line colour effects: <fade #..>text</fade>, <alt #..>text</alt> and
// <alw #..>text (other clients put it at the start of a line, this client
// after its style and colour codes).

#include <string>

#include "chat_text/decoded_line.h"
#include "chat_text/speaker_record.h"

namespace zorbit {

// When the text holds "<fade #" and "</fade>": cuts the fade section out of
// the text and sets Colours and SectionText; when both are set the line is
// a Fade line, its own text becomes empty and the speaker's fade tag is
// taken from the first tag of line.Markup.
void ReadFade(std::string& text, DecodedLine& line, SpeakerRecord& speaker);

// The same for "<alt #" ... "</alt>" and the Alt effect (the alt tag).
void ReadAlt(std::string& text, DecodedLine& line, SpeakerRecord& speaker);

// When the text holds "<alw #": the colours from that tag up to its ">",
// the section text after the tag up to the next "<" (led by the escape
// codes that stand in front of the tag), and every copy of the tag removed.
void ReadAlw(std::string& text, DecodedLine& line);

}  // namespace zorbit

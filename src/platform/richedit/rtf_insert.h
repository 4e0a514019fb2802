#pragma once

// Puts what the RTF reader read into a QTextDocument at a cursor: text
// runs with their character formats, paragraph breaks and pictures. The
// runs inherit from `base` (the control's selection attributes) whatever
// the RTF leaves open: the colour when no colour-table entry is chosen, the
// size and font when none is given.

#include <QTextCharFormat>
#include <QTextCursor>

#include "platform/richedit/rtf_reader.h"

namespace zorbit::rtf {

void InsertDocument(QTextCursor& cursor, const Document& doc, const QTextCharFormat& base);

// The character format of a run.
QTextCharFormat ToCharFormat(const CharFormat& format, const QTextCharFormat& base);

}  // namespace zorbit::rtf

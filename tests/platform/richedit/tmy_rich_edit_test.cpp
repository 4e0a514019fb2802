// TMyRichEdit: RTF streamed in at the end, selection attributes, lines,
// deleting from the start and scrolling.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/richedit/tmy_rich_edit.h"
#include "rtf_samples.h"

namespace zorbit {
namespace {

// The character format at a position of the document (the character
// after `pos`).
QTextCharFormat FormatAt(QTextDocument* doc, int pos) {
  // QTextCursor::charFormat reports the character just before the cursor, so moving to pos + 1
  // reads the character at index pos; FormatAt(doc, 4) in "id: ab{\\" puts the cursor at 5 and
  // reads the 'a'.
  QTextCursor c(doc);
  c.setPosition(pos + 1);
  return c.charFormat();
}

TEST(TMyRichEdit, InsertsRtfAtTheEndWithItsFormats) {
  TMyRichEdit edit;
  QTextCharFormat sel;
  sel.setForeground(QColor(1, 2, 3));
  sel.setFontPointSize(9);
  edit.SetSelAttributes(sel);
  edit.InsertCharacters(QStringLiteral("id: "));
  edit.InsertRtf(testing::kChatLine);
  QTextDocument* doc = edit.document();
  // The RTF adds only "ab{\\"; the escaped brace and backslash arrive as plain characters after
  // the text typed with the selection attributes.
  EXPECT_EQ(doc->toPlainText(), QStringLiteral("id: ab{\\"));
  EXPECT_EQ(FormatAt(doc, 0).foreground().color(), QColor(1, 2, 3));
  EXPECT_EQ(FormatAt(doc, 4).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatAt(doc, 4).fontWeight(), QFont::Bold);
  // RTF measures \fs in half-points, so \fs24 is 12 points.
  EXPECT_EQ(FormatAt(doc, 4).fontPointSize(), 12.0);
  EXPECT_EQ(FormatAt(doc, 5).foreground().color(), QColor(0, 0, 255));
  // Index 7 is the backslash, which follows \cf3 and so takes the third colour-table entry.
  EXPECT_EQ(FormatAt(doc, 7).foreground().color(), QColor(9, 9, 9));
}

TEST(TMyRichEdit, PicturesBecomeImagesInTheDocument) {
  TMyRichEdit edit;
  const std::string pict = "{\\rtf1 {\\pict\\dibitmap " + testing::DibHex(5, 4, Qt::red) + "}}";
  edit.InsertRtf(pict);
  edit.InsertRtf(pict);
  QTextCursor c(edit.document());
  // Each picture takes one character, so position 1 sits just after the first image and carries
  // its format.
  c.setPosition(1);
  ASSERT_TRUE(c.charFormat().isImageFormat());
  const QTextImageFormat image = c.charFormat().toImageFormat();
  EXPECT_EQ(image.width(), 5);
  const QVariant res = edit.document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
  EXPECT_EQ(res.value<QImage>().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(edit.CharCount(), 2);
}

TEST(TMyRichEdit, LinesDeletingAndScrolling) {
  TMyRichEdit edit;
  edit.resize(300, 100);
  for (int i = 0; i < 100; ++i) {
    edit.BeginUpdate();
    edit.InsertCharacters(QStringLiteral("line %1").arg(i));
    edit.NewParagraph();
    edit.EndUpdate();
  }
  // Each of the 100 lines ends with a new paragraph, which leaves an empty last block and makes
  // 101 lines.
  EXPECT_EQ(edit.LineCount(), 101);
  const int before = edit.CharCount();
  edit.DeleteFirstChars(7);  // "line 0" and its paragraph end
  EXPECT_EQ(edit.LineCount(), 100);
  EXPECT_EQ(edit.CharCount(), before - 7);
  EXPECT_TRUE(edit.document()->firstBlock().text() == QStringLiteral("line 1"));
  // A count far beyond the text empties the document, yet one empty block remains, so one line is
  // still counted.
  edit.DeleteFirstChars(1 << 30);
  EXPECT_EQ(edit.CharCount(), 0);
  EXPECT_EQ(edit.LineCount(), 1);

  for (int i = 0; i < 100; ++i) {
    edit.InsertCharacters(QStringLiteral("again"));
    edit.NewParagraph();
  }
  // Showing the widget lets the 100 lines be laid out against its 100-pixel height, which gives
  // the scroll bar a range to reach.
  edit.show();
  edit.ScrollToEnd();
  EXPECT_GT(edit.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
}

TEST(TMyRichEdit, MalformedRtfLeavesAUsableDocument) {
  TMyRichEdit edit;
  edit.InsertRtf("}}}{\\cf99 a{{{\\pict 123");
  edit.InsertRtf(std::string(5000, '{') + "b");
  edit.InsertRtf("\\" + std::string(10000, 'x'));
  // Stray closers, an unknown colour, an unfinished picture, 5,000 open groups and a 10,000-letter
  // control word are all dropped, and only the two letters survive.
  EXPECT_EQ(edit.document()->toPlainText(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace zorbit

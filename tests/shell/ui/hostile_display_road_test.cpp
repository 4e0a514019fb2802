// A peer in the room who puts RTF into the font face of their lines, in the
// running client: the other user types the lines and they travel to the
// room as every line does; the chat display shows each as one line, the
// speaker's ID and the message in one paragraph, with no picture, no bold
// 48 pt run and no forged line of its own.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "../../chat_text/rtf_shape.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

class HostileDisplayRoadTest : public RunningClientTest {
 protected:
  // The paragraph of the display that holds `text`; invalid when none does.
  QTextBlock BlockWith(const QString& text) {
    const QTextDocument& doc = *form().Richedit1->document();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (b.text().contains(text)) return b;
    }
    return {};
  }
};

TEST_F(HostileDisplayRoadTest, RtfInAPeersFontFaceShowsAsOneOrdinaryLine) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  ASSERT_FALSE(HasFatalFailure());

  struct Case {
    std::string face;
    QString message;
  };
  const Case cases[] = {
      {"x;}}{\\b\\fs96 BREAKOUT}{\\fonttbl{", QStringLiteral("hello one")},
      {"x;}}{\\pict\\pngblip " + PngHex() + "}{\\fonttbl{", QStringLiteral("hello two")},
      {"x;}}{\\par admin: SPOOFED official notice}{\\fonttbl{", QStringLiteral("hello three")},
  };
  const QTextDocument& doc = *form().Richedit1->document();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    const int blocks = doc.blockCount();
    const int pictures = Pictures(doc);
    other.Say("<font face=\"" + c.face + "\">" + c.message.toStdString());
    ASSERT_TRUE(WaitFor([&] { return BlockWith(c.message).isValid(); })) << Shown();

    // The ID, ": " and the message in one paragraph, and the paragraph the
    // display starts after it: nothing else.
    const QTextBlock line = BlockWith(c.message);
    EXPECT_TRUE(line.text().startsWith(QStringLiteral("other"))) << line.text().toStdString();
    EXPECT_TRUE(line.text().endsWith(QStringLiteral(": ") + c.message)) << line.text().toStdString();
    EXPECT_EQ(doc.blockCount(), blocks + 1) << Shown();
    EXPECT_EQ(Pictures(doc), pictures);

    // The message keeps the size and weight of an ordinary line.
    const int messageStart = line.position() + static_cast<int>(line.text().indexOf(c.message));
    for (auto it = line.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.position() + f.length() <= messageStart) continue;
      EXPECT_NE(f.charFormat().fontWeight(), QFont::Bold) << f.text().toStdString();
      EXPECT_LE(f.charFormat().fontPointSize(), 16.0) << f.text().toStdString();
    }
  }
  EXPECT_EQ(Shown().find("BREAKOUT"), std::string::npos) << Shown();
  EXPECT_EQ(Shown().find("SPOOFED"), std::string::npos) << Shown();
}

}  // namespace
}  // namespace zorbit::testing

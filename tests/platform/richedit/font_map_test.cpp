// Windows font names in chat text: the installed font of that name, else an
// installed look-alike, else a plain sans-serif face; and what Qt really
// shows for RTF text in the control.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/font_map.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {
namespace {

const QStringList kDebianWithLookAlikes = {
    "Comic Neue", "DejaVu Sans",     "DejaVu Sans Mono", "DejaVu Serif",
    "Liberation Mono", "Liberation Sans", "Liberation Serif", "Sans Serif"};

struct FamilyCase {
  const char* name;
  QStringList installed;
  const char* family;
};

TEST(ChooseFontFamily, InstalledNameThenLookAlikeThenSansSerif) {
  const FamilyCase cases[] = {
      // Look-alikes of the Windows names.
      {"Comic Sans MS", kDebianWithLookAlikes, "Comic Neue"},
      {"comic sans ms", kDebianWithLookAlikes, "Comic Neue"},
      {" Arial ", kDebianWithLookAlikes, "Liberation Sans"},
      {"Times New Roman", kDebianWithLookAlikes, "Liberation Serif"},
      {"Courier New", kDebianWithLookAlikes, "Liberation Mono"},
      {"Lucida Console", kDebianWithLookAlikes, "DejaVu Sans Mono"},
      {"Verdana", kDebianWithLookAlikes, "DejaVu Sans"},
      {"Tahoma", kDebianWithLookAlikes, "DejaVu Sans"},
      {"Georgia", kDebianWithLookAlikes, "DejaVu Serif"},
      {"Trebuchet MS", kDebianWithLookAlikes, "DejaVu Sans"},
      {"Impact", kDebianWithLookAlikes, "DejaVu Sans"},
      // A name that is installed is used, in its installed spelling.
      {"dejavu serif", kDebianWithLookAlikes, "DejaVu Serif"},
      {"Comic Sans MS", {"Arial", "Comic Sans MS", "DejaVu Sans"}, "Comic Sans MS"},
      {"ARIAL", {"Arial", "Comic Sans MS", "DejaVu Sans"}, "Arial"},
      // No look-alike installed, or no such name at all: sans-serif.
      {"Comic Sans MS", {"DejaVu Sans", "Z003"}, "DejaVu Sans"},
      {"Courier New", {"Liberation Sans"}, "Liberation Sans"},
      {"No Such Face", kDebianWithLookAlikes, "DejaVu Sans"},
      {"", kDebianWithLookAlikes, "DejaVu Sans"},
      {"No Such Face", {"Z003"}, "sans-serif"},
  };
  for (const FamilyCase& c : cases) {
    EXPECT_EQ(ChooseFontFamily(QString::fromLatin1(c.name), c.installed).toStdString(), c.family)
        << c.name << " among " << c.installed.join(", ").toStdString();
  }
}

// What Qt resolves for a run of chat RTF in the control, on this machine.
QString ShownFamily(std::string_view rtf) {
  TMyRichEdit edit;
  edit.InsertRtf(rtf);
  QTextCursor c(edit.document());
  c.setPosition(1);
  return QFontInfo(c.charFormat().font()).family();
}

TEST(DisplayFontFamily, ChatLinesShowInTheLookAlikeOrSansSerif) {
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Comic Neue")))
      << "fonts-comic-neue is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
      << "fonts-dejavu-core is not installed (scripts/deps.sh installs it)";
  // The chat display's RTF: font 0 is "Comic Sans MS".
  EXPECT_EQ(ShownFamily("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Comic Sans MS;}}"
                        "\\f0\\fs20 hello}")
                .toStdString(),
            "Comic Neue");
  EXPECT_EQ(ShownFamily("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil No Such Face Zq;}}\\f0\\fs20 hello}")
                .toStdString(),
            "DejaVu Sans");
  // fontconfig alone would give a proportional face here.
  EXPECT_EQ(ShownFamily("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Lucida Console;}}\\f0\\fs20 hello}")
                .toStdString(),
            "DejaVu Sans Mono");
  // An installed name is shown as it is.
  EXPECT_EQ(ShownFamily("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil DejaVu Serif;}}\\f0\\fs20 hello}")
                .toStdString(),
            "DejaVu Serif");
}

}  // namespace
}  // namespace zorbit

// The per-character colours of an effect agree with what BuildRtf writes:
// each character's "\cfN" names the colour table entry it is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "../fake_smileys.h"
#include "chat_text/rtf_builder.h"

namespace zorbit {
namespace {

// The colour of every character in the runs of an RTF text from BuildRtf
// (a smiley picture gives no character; "\{" and "\}" have no colour).
std::vector<std::optional<Rgb>> RtfCharColours(const std::string& rtf) {
  std::vector<Rgb> table;
  const std::size_t tbl = rtf.find("{{\\colortbl ");
  std::size_t pos = rtf.find(";\\red", tbl);
  const std::size_t tblEnd = rtf.find(";}\r\n", tbl);
  while (pos != std::string::npos && pos < tblEnd) {
    int r = 0, g = 0, b = 0;
    std::sscanf(rtf.c_str() + pos, ";\\red%d\\green%d\\blue%d", &r, &g, &b);
    table.push_back(Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                        static_cast<std::uint8_t>(b)});
    pos = rtf.find(";\\red", pos + 1);
  }
  std::vector<std::optional<Rgb>> out;
  std::size_t i = rtf.find("\\fs", tblEnd);
  i = rtf.find(' ', i) + 1;
  const std::size_t end = rtf.size() - 4;  // "}}\r\n"
  while (i < end) {
    if (rtf.compare(i, 3, "\\cf") == 0) {
      const std::size_t space = rtf.find(' ', i);
      const std::size_t n = std::stoul(rtf.substr(i + 3, space - i - 3));
      out.push_back(n <= table.size() ? std::optional<Rgb>(table[n - 1]) : std::nullopt);
      i = space + 2;
      if (rtf[i - 1] == '\\') ++i;  // a doubled backslash
    } else if (rtf.compare(i, 6, "{\\pict") == 0) {
      const std::size_t close = rtf.find('}', i);
      const std::string code = rtf.substr(i + 7, close - i - 7);
      out.insert(out.end(), code.size(), std::nullopt);
      i = close + 1;
    } else {  // "\{" or "\}"
      out.push_back(std::nullopt);
      i += 2;
    }
  }
  return out;
}

TEST(EffectCharColours, AgreeWithBuildRtf) {
  struct Case {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<FADE #FF0000,#0000FF>", "hello"},
      {"<fade #ff0000,#00ff00,#0000ff>", "a longer line to fade through three"},
      {"<fade #ff0000,#0000ff>", "ab:)cd"},  // the fade counts the text without smileys
      {"<ALT #FF0000,#00FF00,#0000FF>", "abcdefg"},
      {"<alt #ff0000,#00ff00>", "x:)y\\z"},
      {"<fade #123456>", "one colour"},
  };
  for (const Case& c : cases) {
    testing::FakeSmileys smileys;
    RtfLineStyle style;
    const std::string rtf = BuildRtf(c.markup, true, true, style, c.text, &smileys);
    const std::vector<std::optional<Rgb>> want = RtfCharColours(rtf);
    const std::vector<std::optional<Rgb>> got = EffectCharColours(c.markup, c.text, &smileys);
    ASSERT_EQ(got.size(), want.size()) << c.markup << " " << c.text;
    EXPECT_EQ(got, want) << c.markup << " " << c.text;
  }
}

TEST(EffectCharColours, WordsTakeTheirAlternatingColour) {
  testing::FakeSmileys smileys;
  const Rgb red{255, 0, 0}, white{255, 255, 255};
  EXPECT_EQ(EffectCharColours("<alw #ff0000,#zz>", "ab :)c d", &smileys),
            (std::vector<std::optional<Rgb>>{red, red, red, std::nullopt, std::nullopt, white,
                                             white, red}));
  EXPECT_EQ(EffectCharColours("no effect", "abc"), std::vector<std::optional<Rgb>>(3));
}

}  // namespace
}  // namespace zorbit

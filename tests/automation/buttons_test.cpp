/*
 * Checks ButtonStore's INI-style loading and the ten-caption pages of the button bar. It also
 * checks how captions map back to numbers and how a [UserButtons] section is imported into free
 * button numbers.
 */
#include "automation/button_store.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

TEST(ButtonStoreTest, CaptionsOfAPage) {
  ButtonStore store;
  // Key names match regardless of case; only buttons 15 and 12 are defined, and the rest of the
  // page stays empty.
  store.LoadText("[15]\r\nname=Hi\r\nCOMMAND=hello all\r\ncr=True\r\n[12]\r\nName=Greeting\r\nCommand=x\r\nCR=yes\r\n");
  const auto captions = ButtonBarCaptions(store, 11);
  // A page starting at 11 covers 11 to 20, and each caption is the number, a dot and the name.
  ASSERT_EQ(captions.size(), 10u);
  EXPECT_EQ(captions[0], "11.");
  EXPECT_EQ(captions[1], "12.Greeting");
  EXPECT_EQ(captions[4], "15.Hi");
  EXPECT_EQ(captions[9], "20.");
  EXPECT_TRUE(store.Get(15).cr);
  EXPECT_FALSE(store.Get(12).cr);  // only "True" sends
  EXPECT_EQ(store.Get(15).command, "hello all");
  // A start past the last button yields a page beginning at 1000.
  EXPECT_EQ(ButtonBarCaptions(store, 5000).front(), "1000.");
}

TEST(ButtonStoreTest, CaptionNumbers) {
  struct Case {
    const char* caption;
    std::optional<int> number;
    bool empty;
  };
  // Numbers are valid from 1 to 1000. A caption counts as empty when nothing follows the dot, even
  // when its number is out of range, as "1001." and "0." show.
  const Case cases[] = {
      {"12.Greeting", 12, false}, {"7.", 7, true},        {"1000.x", 1000, false}, {"1001.", std::nullopt, true},
      {".x", std::nullopt, false}, {"ab.c", std::nullopt, false}, {"", std::nullopt, false}, {"0.", std::nullopt, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonNumberOfCaption(c.caption), c.number) << c.caption;
    EXPECT_EQ(ButtonCaptionIsEmpty(c.caption), c.empty) << c.caption;
  }
}

TEST(ButtonImportTest, ReadsTheUserButtonsIntoFreeNumbers) {
  ButtonStore store;
  store.Set(1, {"Taken", "x", false});
  // b1 lands on 2 because 1 is taken. Entries with an empty or blank name are not imported, nor
  // are lines without a literal "\n" separator such as count=3 and justaname. noequals, which has
  // no "=", is read even though it follows the [other] header.
  const ButtonImport r = ImportButtonDatabase(
      "[general]\r\nb1=Not\\nme\r\n[UserButtons]\r\ncount=3\r\nb1=Hello!\\nhi all\r\n"
      "b2=\\nno name\r\nb2b= \t\\nblank name\r\nb3=\r\nb4=Bye\\nsee you\\nlater\r\n[other]\r\nnoequals\\ncmd\r\njustaname\r\n",
      store);
  EXPECT_TRUE(r.sectionFound);
  EXPECT_EQ(r.loaded, 3);
  EXPECT_EQ(store.Get(1).name, "Taken");
  const ButtonDef hello = store.Get(2);
  EXPECT_EQ(hello.name, "Hello!");
  EXPECT_EQ(hello.command, "hi all");
  EXPECT_TRUE(hello.cr);
  EXPECT_EQ(store.Get(3).name, "Bye");
  // Only the first literal "\n" splits the name from the command. The test expects cr set for the
  // two-part entry and clear for this three-part one.
  EXPECT_EQ(store.Get(3).command, "see you\\nlater");
  EXPECT_FALSE(store.Get(3).cr);
  EXPECT_EQ(store.Get(4).name, "noequals");
  EXPECT_EQ(store.Get(5).name, "");
}

TEST(ButtonImportTest, StopsWhenNoNumberIsFree) {
  ButtonStore store;
  for (int n = 1; n <= 998; ++n) store.Set(n, {"b", "", false});
  // The section name matches regardless of case. With 1 to 998 taken, "1" gets 999, "2" gets 1000
  // and "3" finds no free number.
  const ButtonImport r = ImportButtonDatabase("[userbuttons]\nskip\na=1\\nx\nb=2\\nx\nc=3\\nx\n", store);
  EXPECT_EQ(r.loaded, 2);
  EXPECT_EQ(store.Get(1000).name, "2");
  EXPECT_FALSE(ImportButtonDatabase("no section\n", store).sectionFound);
}

}  // namespace
}  // namespace zorbit

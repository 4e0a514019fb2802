// Input history, ID completion with the right arrow, spell marking.
#include <gtest/gtest.h>

#include "chat_text/composer/id_completion.h"
#include "chat_text/composer/input_history.h"
#include "chat_text/composer/spell_dictionary.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

TEST(InputHistory, NewestFirstAtMostTwentyCaseInsensitiveUnique) {
  InputHistory h;
  for (int i = 0; i < 25; ++i) h.Add("line " + std::to_string(i));
  ASSERT_EQ(h.Entries().size(), 20u);
  EXPECT_EQ(h.Entries().front(), "line 24");
  EXPECT_EQ(h.Entries().back(), "line 5");
  // A duplicate of the newest entry that differs only in case is not added again, and the stored
  // spelling stays.
  h.Add("LINE 24");
  EXPECT_EQ(h.Entries().front(), "line 24");
  // A line of only spaces adds nothing.
  h.Add("   ");
  EXPECT_EQ(h.Entries().size(), 20u);
}

TEST(IdCompletion, CompletesFromTheEndOfTheListAndCycles) {
  const std::vector<std::string> ids = {"bobby", "alice", "Bob_2", "rob", "bOBcat"};
  CompletionState st;
  CompletionOptions opt;
  // Caret 5 sits at the end of "bo", the word to complete. Ids match when they start with it,
  // ignoring case.
  auto e = CompleteId("hi bo", 5, ids, st, opt);
  ASSERT_TRUE(e.changed);
  // Scanned from the last: bOBcat, Bob_2, bobby ("rob" holds "bo" but starts with r).
  EXPECT_EQ(e.text, "hi (bOBcat) ");
  EXPECT_EQ(e.caret, e.text.size());
  // Each later call with the same state moves to the next match: Bob_2, then bobby, then back to
  // bOBcat.
  e = CompleteId(e.text, e.caret, ids, st, opt);
  EXPECT_EQ(e.text, "hi (Bob_2) ");
  e = CompleteId(e.text, e.caret, ids, st, opt);
  e = CompleteId(e.text, e.caret, ids, st, opt);
  EXPECT_EQ(e.text, "hi (bOBcat) ");  // wrapped round
}

TEST(IdCompletion, OptionsAndNoMatch) {
  const std::vector<std::string> ids = {"carol"};
  CompletionState st;
  CompletionOptions opt;
  opt.parens = false;
  // The inserted text uses the display name in place of the id.
  opt.displayName = [](const std::string& id) { return id == "carol" ? "Caz" : id; };
  auto e = CompleteId("ca and more", 2, ids, st, opt);
  // Caret 2 completes "ca". Without parentheses, "Caz " goes in before the existing " and more",
  // which leaves two spaces, and the caret lands at 4, just after the inserted space.
  EXPECT_EQ(e.text, "Caz  and more");
  EXPECT_EQ(e.caret, 4u);

  CompletionState fresh;
  // No id matches "zz". An empty text, or a caret right after a space, gives no word to complete.
  EXPECT_FALSE(CompleteId("zz", 2, ids, fresh, opt).changed);
  EXPECT_FALSE(CompleteId("", 0, ids, fresh, opt).changed);
  EXPECT_FALSE(CompleteId("a ", 2, ids, fresh, opt).changed);  // no word before the caret
  // A failed attempt marks the state to start afresh on the next call.
  EXPECT_TRUE(fresh.restart);
}

TEST(IdCompletion, EditedTextRestartsInsteadOfReplacingTheWrongPlace) {
  const std::vector<std::string> ids = {"dave", "dan"};
  CompletionState st;
  CompletionOptions opt;
  auto e = CompleteId("da", 2, ids, st, opt);
  EXPECT_EQ(e.text, "(dan) ");
  // After "(dan) ", the text was changed to "x", which no longer holds the completion. Nothing is
  // changed and the state restarts.
  EXPECT_FALSE(CompleteId("x", 1, ids, st, opt).changed);
  EXPECT_TRUE(st.restart);
}

TEST(SpellDictionary, MissingFileExplainsAndLoadedFileMarksUnknownWords) {
  testing::TempDir dir;
  SpellDictionary d;
  // Loading looks for dictionary.txt directly under the given path, with the path used as a
  // prefix.
  const auto missing = d.Load(dir.path());
  EXPECT_FALSE(missing.loaded);
  EXPECT_EQ(missing.status, "Unable to locate " + dir.path() + "dictionary.txt");
  EXPECT_FALSE(missing.displayLine.empty());
  // With no dictionary loaded, no word counts as misspelt.
  EXPECT_FALSE(IsMisspelt(d, "anything"));

  // The file uses CRLF line ends, and its two words give "2 Lines".
  testing::WriteFile(dir.path() + "dictionary.txt", "Hello\r\nworld\r\n");
  const auto ok = d.Load(dir.path());
  EXPECT_TRUE(ok.loaded);
  EXPECT_EQ(ok.status, "Dictionary Loaded! 2 Lines");
  // Lookup ignores case. Words containing digits are not flagged, surrounding punctuation is
  // stripped before lookup, and a word of only punctuation is not flagged.
  EXPECT_FALSE(IsMisspelt(d, "hello"));
  EXPECT_TRUE(IsMisspelt(d, "helo"));
  EXPECT_FALSE(IsMisspelt(d, "r2d2"));
  EXPECT_FALSE(IsMisspelt(d, "(World),"));
  EXPECT_FALSE(IsMisspelt(d, "..."));
  // Release empties the dictionary, after which no word is flagged.
  EXPECT_EQ(d.Release(), "Dictionary Released And Stopped");
  EXPECT_FALSE(IsMisspelt(d, "helo"));
}

TEST(SpellDictionary, LastWordBeforeTheCaret) {
  const std::string t = "one two'  three";
  // Caret 9 comes after "two'" and one space. The apostrophe is not part of the word, so "two" is
  // found.
  auto w = LastWordBefore(t, 9);
  EXPECT_EQ(t.substr(w.start, w.end - w.start), "two");
  w = LastWordBefore(t, t.size());
  EXPECT_EQ(t.substr(w.start, w.end - w.start), "three");
  // Only spaces before the caret give an empty span.
  w = LastWordBefore("   ", 3);
  EXPECT_EQ(w.start, w.end);
}

}  // namespace
}  // namespace zorbit

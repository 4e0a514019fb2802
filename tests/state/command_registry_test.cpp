/*
 * Tests how typed lines and menu names reach their handlers. CommandRegistry::Add rejects a word
 * already taken in any letter case, an empty word and a null handler. RunCommandLine matches a
 * line against the typed-command table row by row: a matched row with a registered handler runs
 * exactly once and the line is consumed (nullopt); an unmatched line, or a row with no handler, is
 * returned unchanged. The after-line hook fires for every line either way. MatchTypedCommand shows
 * how each row drops, keeps or trims arguments, and Run/Remove/Has cover menu entries found by
 * name in any case.
 */
#include "state/command_registry.h"

#include <gtest/gtest.h>

#include "state/typed_commands.h"

namespace zorbit {
namespace {

// Typed lines run the first row of the command table they start with,
// byte for byte; anything else (and a row nobody registered) comes back.
TEST(CommandRegistry, TypedLinesRunTheirTableRowAndOtherLinesComeBack) {
  CommandRegistry r;
  std::vector<std::string> ran;
  // "/ping2" and "/calc2" come before "/ping" and "/calc", but the results show that the table row
  // decides: "/ping2x" runs /ping2 with no arguments, while "/calculate" runs /calc with "late".
  for (const char* word : {"/join", "/ping2", "/ping", "/list males", ":", "/follow", "/calc2", "/calc"})
    ASSERT_TRUE(r.Add({word, [&ran, word](const CommandCall& c) { ran.push_back(std::string(word) + "|" + c.args); }}));
  EXPECT_FALSE(r.Add({"/JOIN", [](const CommandCall&) {}}));  // taken, whatever the case
  EXPECT_FALSE(r.Add({"", [](const CommandCall&) {}}));
  EXPECT_FALSE(r.Add({"/x", nullptr}));
  int after = 0;
  r.SetAfterLine([&] { ++after; });

  const std::pair<const char*, const char*> consumed[] = {
      {"/join Zorbit Lounge:1", "/join|Zorbit Lounge:1"},
      {"/ping2", "/ping2|"},
      {"/ping2x", "/ping2|"},
      {"/pingx", "/ping|"},
      {"/list males", "/list males|"},
      {":waves", ":|waves"},
      {"/follow  Bob  ", "/follow| Bob  "},
      {"/calc2 1+1", "/calc2|1+1"},
      {"/calc 1+1", "/calc|1+1"},
      {"/calculate", "/calc|late"},
  };
  for (const auto& [line, expected] : consumed) {
    ran.clear();
    EXPECT_EQ(r.RunCommandLine(line), std::nullopt) << line;
    ASSERT_EQ(ran.size(), 1u) << line;
    EXPECT_EQ(ran[0], expected) << line;
  }
  ran.clear();
  // These stay unconsumed because the word is not at the start, differs in case, has a trailing
  // space, is unknown or empty, or belongs to a row that has no handler.
  const char* const kept[] = {"hello /join", "/Join room", "/list males ", "/unknown", "", "/",
                              " /join room", "/update now", "/profile bob"};
  for (const char* line : kept) EXPECT_EQ(r.RunCommandLine(line), std::optional<std::string>(line)) << line;
  EXPECT_TRUE(ran.empty());
  // The hook counts both lists, 10 consumed plus 9 kept lines, which makes 19 calls.
  EXPECT_EQ(after, static_cast<int>(std::size(consumed) + std::size(kept)));
}

TEST(TypedCommands, ArgumentsAreDroppedAndTrimmedAsTheTableSays) {
  // Depending on the row, the rest is trimmed on both sides ("/knock"), kept raw with its spaces
  // (" - cool"), or dropped ("/gender").
  const std::pair<const char*, const char*> cases[] = {
      {"/knock   Room:1  ", "Room:1"}, {"/diskspace", ""}, {"/winamp - cool", " - cool"},
      {"/news headlines", "news headlines"}, {"/im  bob ", "bob"}, {"/gender extra", ""},
  };
  for (const auto& [line, args] : cases) {
    const auto m = MatchTypedCommand(line);
    ASSERT_TRUE(m) << line;
    EXPECT_EQ(m->args, args) << line;
  }
  // The longer of two words sharing a prefix always comes first.
  const auto table = TypedCommands();
  // Flags any pair in which a later, longer word starts with an earlier word whose compare length
  // is no more than that word's length, because the earlier row would then match first. For
  // example, "/calc" with compare 5 placed before "/calc2" would send "/calc2" lines to /calc.
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      EXPECT_FALSE(table[j].word.size() > table[i].word.size() && table[j].word.starts_with(table[i].word) &&
                   static_cast<std::size_t>(table[i].compare) <= table[i].word.size())
          << table[i].word << " hides " << table[j].word;
}

TEST(CommandRegistry, MenuEntriesRunWithTheirCheckState) {
  CommandRegistry r;
  bool on = false;
  // The name is looked up ignoring case, and CommandCall::checked is passed to the handler
  // unchanged.
  r.Add({"mirror text", [&](const CommandCall& c) { on = c.checked; }});
  CommandCall call;
  call.checked = true;
  EXPECT_TRUE(r.Run("Mirror Text", call));
  EXPECT_TRUE(on);
  EXPECT_FALSE(r.Run("nothing"));
  r.Remove("mirror text");
  EXPECT_FALSE(r.Has("mirror text"));
}

}  // namespace
}  // namespace zorbit

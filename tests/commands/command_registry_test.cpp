/*
 * Checks CommandRegistry. Add refuses empty names, null handlers and names already taken in any
 * letter case. RunCommandLine consumes a line whose first word is a registered command and returns
 * any other line unchanged. Run calls a named entry with its check state.
 */
#include "commands/command_registry.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

TEST(CommandRegistry, TypedCommandsAreConsumedAndOtherLinesComeBack) {
  CommandRegistry r;
  std::string got;
  ASSERT_TRUE(r.Add({"/join", [&](const CommandCall& c) { got = c.args; }, CommandOutput::kNone}));
  EXPECT_FALSE(r.Add({"/JOIN", [](const CommandCall&) {}}));  // taken, whatever the case
  EXPECT_FALSE(r.Add({"", [](const CommandCall&) {}}));
  EXPECT_FALSE(r.Add({"/x", nullptr}));

  // The command word matches regardless of case, and the text after the first blank reaches the
  // handler as args.
  EXPECT_EQ(r.RunCommandLine("/Join Zorbit Lounge:1"), std::nullopt);
  EXPECT_EQ(got, "Zorbit Lounge:1");
  // Each of these comes back whole: a command that is not the first word, a longer word, an
  // unknown command, an empty line and a bare slash.
  const char* const kept[] = {"hello /join", "/joinx room", "/unknown", "", "/"};
  for (const char* line : kept) EXPECT_EQ(r.RunCommandLine(line), std::optional<std::string>(line)) << line;
}

TEST(CommandRegistry, MenuEntriesRunWithTheirCheckState) {
  CommandRegistry r;
  bool on = false;
  r.Add({"mirror text", [&](const CommandCall& c) { on = c.checked; }});
  EXPECT_TRUE(r.Run("Mirror Text", CommandCall{"", true}));
  EXPECT_TRUE(on);
  EXPECT_FALSE(r.Run("nothing"));
  r.Remove("mirror text");
  EXPECT_FALSE(r.Has("mirror text"));
}

}  // namespace
}  // namespace zorbit

/*
 * Tests IgnoreLists, which is built on a ListsModel and changes the model's ignored and
 * never-ignore lists. The tests read those lists directly after each call. Ignore, Unignore and
 * the never-ignore calls work on trimmed IDs matched in any letter case. Merge adds an imported
 * list and returns counts, which MergeReportText formats. The announcement functions pick the
 * template that ExpandEmote then fills in.
 */
#include "filters/ignore_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat_text/escape_codes.h"
#include "chat_text/expand_emote.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

// ignore is declared after lists, and members are initialised in declaration order, so the model
// exists before IgnoreLists is built on it.
struct Fixture {
  ListsModel lists;
  IgnoreLists ignore{lists};
  Fixture() {
    lists.ignored.Add("Bob");
    lists.neverIgnore.Add("Angel");
  }
};

TEST(IgnoreLists, IgnoreRefusesEmptyOwnKnownAndProtectedIds) {
  struct Case {
    const char* id;
    IgnoreResult want;
  };
  const Case cases[] = {
      {"", IgnoreResult::kEmpty},        {" \t ", IgnoreResult::kEmpty},
      {"me", IgnoreResult::kOwnId},      {" ME ", IgnoreResult::kOwnId},
      {"bob", IgnoreResult::kAlreadyIgnored}, {"BOB ", IgnoreResult::kAlreadyIgnored},
      {"angel", IgnoreResult::kNeverIgnored},
  };
  // A fresh fixture for each case, so the list must still be just "Bob" after any refusal,
  // including the trimmed and other letter-case forms.
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(f.ignore.Ignore(c.id, "Me"), c.want) << c.id;
    EXPECT_EQ(f.lists.ignored.lines(), std::vector<std::string>{"Bob"}) << c.id;
  }
}

TEST(IgnoreLists, IgnoredIdsAreTrimmedKeptInOrderAndFoundInAnyCase) {
  Fixture f;
  for (const char* id : {" zed ", "amy", "Carl"})
    EXPECT_EQ(f.ignore.Ignore(id, "Me"), IgnoreResult::kAdded) << id;
  // Trimmed IDs are kept sorted in any letter case, and "Bob" keeps its spelling between the new
  // ones.
  EXPECT_EQ(f.lists.ignored.lines(), (std::vector<std::string>{"amy", "Bob", "Carl", "zed"}));
  EXPECT_TRUE(f.ignore.IsIgnored("ZED"));
  // IsIgnored matches whole IDs only; a prefix such as "ze" is not ignored.
  EXPECT_FALSE(f.ignore.IsIgnored("ze"));
  // Not logged in: an empty own ID protects nobody.
  EXPECT_EQ(f.ignore.Ignore("me", ""), IgnoreResult::kAdded);
}

TEST(IgnoreLists, UnignoreRemovesOnlyListedIds) {
  Fixture f;
  // Unignore answers true only when an entry was removed, so a blank ID, an unlisted ID and a
  // second removal all give false.
  EXPECT_FALSE(f.ignore.Unignore("  "));
  EXPECT_FALSE(f.ignore.Unignore("carl"));
  EXPECT_TRUE(f.ignore.Unignore(" BOB "));
  EXPECT_FALSE(f.ignore.IsIgnored("bob"));
  EXPECT_FALSE(f.ignore.Unignore("bob"));
}

// A never-ignore entry protects an ID from Ignore; after it is removed, the same ID can be
// ignored.
TEST(IgnoreLists, NeverIgnoreListRefusesEmptyAndDuplicateIdsAndProtectsUntilRemoved) {
  Fixture f;
  EXPECT_FALSE(f.ignore.AddNeverIgnore(" "));
  EXPECT_FALSE(f.ignore.AddNeverIgnore("ANGEL"));
  EXPECT_TRUE(f.ignore.AddNeverIgnore(" Dan "));
  EXPECT_TRUE(f.ignore.IsNeverIgnored("dan"));
  EXPECT_EQ(f.ignore.Ignore("dan", "Me"), IgnoreResult::kNeverIgnored);
  EXPECT_TRUE(f.ignore.RemoveNeverIgnore("DAN"));
  EXPECT_FALSE(f.ignore.RemoveNeverIgnore("dan"));
  EXPECT_EQ(f.ignore.Ignore("dan", "Me"), IgnoreResult::kAdded);
}

TEST(IgnoreLists, MergeOfFiveWithTwoAlreadyIgnoredReportsThreeOfFive) {
  Fixture f;
  f.lists.ignored.Add("eve");
  // "BOB" and "Eve" are already listed in another case, so 3 of 5 are merged, and the report gives
  // 5 - 3 = 2 already ignored; the held spellings "Bob" and "eve" stay.
  const MergeResult r = f.ignore.Merge({"carl", "BOB", "dan", "Eve", "fay"}, "Me");
  EXPECT_EQ(r.merged, 3u);
  EXPECT_EQ(r.listed, 5u);
  EXPECT_EQ(MergeReportText(r),
            "Import Complete! Merged: 3 Of a total of 5 Users Into Zorbit! 2 Already Ignored!");
  EXPECT_EQ(f.lists.ignored.lines(),
            (std::vector<std::string>{"Bob", "carl", "dan", "eve", "fay"}));

  // When nothing is merged, the report switches to its own text.
  const MergeResult again = f.ignore.Merge({"carl", "dan"}, "Me");
  EXPECT_EQ(again.merged, 0u);
  EXPECT_EQ(MergeReportText(again), "Yahelite/Cheeta To Zorbit Merge Already Complete!");
}

// A merge must leave exactly the list that ignoring the IDs one by one
// leaves, whatever the imported list holds.
TEST(IgnoreLists, MergeGivesTheListOfIgnoringEachIdInTurn) {
  // The imported list holds the own ID with padding, a protected ID, blank IDs, case duplicates, a
  // tab-led ID and markup.
  const std::vector<std::string> imported = {
      "zoe", " me ", "angel", "", "  ", "Dup", "dup", "DUP", "bob", "\tamy", "Amy", "x<b>y",
      "carl", "aaron"};
  Fixture merged;
  const MergeResult r = merged.ignore.Merge(imported, "Me");
  Fixture single;
  std::size_t added = 0;
  // The answers are bools, so adding them counts how many Ignore calls gave kAdded.
  for (const std::string& id : imported)
    added += single.ignore.Ignore(id, "Me") == IgnoreResult::kAdded;
  EXPECT_EQ(merged.lists.ignored.lines(), single.lists.ignored.lines());
  EXPECT_EQ(r.merged, added);
  EXPECT_EQ(r.listed, imported.size());
  EXPECT_TRUE(merged.ignore.IsIgnored("dup"));
  EXPECT_FALSE(merged.ignore.IsIgnored("me"));
  EXPECT_FALSE(merged.ignore.IsIgnored("angel"));
}

TEST(IgnoreLists, LargeMergeKeepsTheListSortedAndWithoutDuplicates) {
  ListsModel lists;
  std::vector<std::string> existing;
  for (int i = 0; i < 50000; ++i) existing.push_back("old" + std::to_string(i * 2));
  lists.ignored = SortedList(existing);
  IgnoreLists ignore(lists);
  std::vector<std::string> imported;
  // Every other ID is already on the list (in upper case); the rest are new.
  for (int i = 0; i < 100000; ++i) imported.push_back((i % 2 ? "old" : "OLD") + std::to_string(i));
  // Reversed so the input reaches Merge in descending order, not already sorted.
  std::reverse(imported.begin(), imported.end());
  const MergeResult r = ignore.Merge(imported, "me");
  EXPECT_EQ(r.merged, 50000u);
  ASSERT_EQ(lists.ignored.size(), 100000u);
  const auto& lines = lists.ignored.lines();
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return CompareIgnoreCase(a, b) < 0;
  }));
  // In a sorted list any case-insensitive duplicate would sit next to its twin, so checking
  // neighbours finds every duplicate.
  EXPECT_TRUE(std::adjacent_find(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                return EqualsIgnoreCase(a, b);
              }) == lines.end());
  // The spellings already held stay as they were.
  EXPECT_EQ(lines[lists.ignored.IndexOf("old0")], "old0");
}

TEST(IgnoreAnnouncement, TemplateOnlyWhenTheOptionsAndThePresenceAllowIt) {
  struct Case {
    bool emoteOn, autoEmote, automatic, silent, present;
    const char* want;  // nullptr: nothing is posted
  };
  // The rows show the template is given only when ignoreEmoteOn is set, the ignore is not silent
  // and the user is present; an automatic ignore also needs autoIgnoreEmote and gets "
  // %AutoIgnore" added.
  const Case cases[] = {
      {true, false, false, false, true, "T %s"},
      {true, false, false, false, false, nullptr},  // not in the room, not a recent leaver
      {true, false, false, true, true, nullptr},    // silent
      {false, true, false, false, true, nullptr},   // "Ignore Emote" off
      {true, false, true, false, true, nullptr},    // automatic without the auto option
      {false, true, true, false, true, nullptr},    // auto option without "Ignore Emote"
      {true, true, true, false, true, "T %s %AutoIgnore"},
      {true, true, true, false, false, nullptr},
  };
  for (const Case& c : cases) {
    FilterOptions o;
    o.ignoreEmoteOn = c.emoteOn;
    o.autoIgnoreEmote = c.autoEmote;
    o.ignoreEmoteText = "T %s";
    const auto got = IgnoreAnnouncementTemplate(o, c.automatic, c.silent, c.present);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want));
    } else {
      EXPECT_EQ(got, std::nullopt) << c.emoteOn << c.autoEmote << c.automatic << c.silent << c.present;
    }
  }
  // Default options give no unignore template; with unignoreEmoteOn set, the stored
  // unignoreEmoteText is given unchanged.
  FilterOptions o;
  EXPECT_EQ(UnignoreAnnouncementTemplate(o), std::nullopt);
  o.unignoreEmoteOn = true;
  EXPECT_EQ(UnignoreAnnouncementTemplate(o), std::optional<std::string>(o.unignoreEmoteText));
}

TEST(IgnoreAnnouncement, AutomaticAnnouncementEndsWithAutoIgnoreInPurple) {
  FilterOptions o;
  o.ignoreEmoteOn = true;
  o.autoIgnoreEmote = true;
  const auto tmpl = IgnoreAnnouncementTemplate(o, true, false, true);
  ASSERT_TRUE(tmpl);
  // The default template is expanded with counts 12, 30 and 2, so the red "12" checked below shows
  // one of the counts was put in, and the text must end with the purple " {Auto Ignore}" tag
  // followed by blue.
  const std::string text = ExpandEmote(*tmpl, "bot1", {12, 30, 2}, "6/10/04 1:23 PM");
  const std::string tail =
      EscapeCode(esc::kPurple) + " {Auto Ignore}" + EscapeCode(esc::kBlue);
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find(EscapeCode(esc::kRed) + "12" + EscapeCode(esc::kBlue)), std::string::npos);
}

}  // namespace
}  // namespace zorbit

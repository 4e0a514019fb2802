/*
 * A DispatchView for tests that draws nothing. It stores each chat line and each run list, counts
 * scrolls and trims, and answers the games question from a flag that starts true, so tests can
 * check afterwards what dispatch produced.
 */
#pragma once
#include <string>
#include <vector>

#include "protocol/dispatch/dispatch_view.h"

namespace zorbit::testing {

class RecordingDispatchView : public DispatchView {
 public:
  void AppendChatLine(const std::string& text) override { lines.push_back(text); }
  void AppendChatRuns(const std::vector<ChatRun>& r) override { runs.push_back(r); }
  void ScrollChatToEnd() override { ++scrolls; }
  void TrimChatDisplay() override { ++trims; }
  bool ProcessGamesMessages() const override { return games; }

  std::vector<std::string> lines;
  std::vector<std::vector<ChatRun>> runs;
  int scrolls = 0;
  int trims = 0;
  bool games = true;
};

}  // namespace zorbit::testing

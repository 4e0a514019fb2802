#pragma once
// A dispatch view that shows nothing: the dispatch benchmarks measure the
// reading and the handlers, not a display.
#include <string>
#include <vector>

#include "protocol/dispatch/dispatch_view.h"

namespace zorbit::bench {

class NullDispatchView : public DispatchView {
 public:
  void AppendChatLine(const std::string&) override {}
  void AppendChatRuns(const std::vector<ChatRun>&) override {}
  void ScrollChatToEnd() override {}
  void TrimChatDisplay() override {}
  bool ProcessGamesMessages() const override { return false; }
};

}  // namespace zorbit::bench

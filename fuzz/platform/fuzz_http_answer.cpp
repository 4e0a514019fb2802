// Feeds arbitrary bytes to HttpAnswerReader as an answer arriving in pieces
// (the first byte chooses the piece size) and checks what it promises: the
// verdict does not depend on how the bytes were cut, the body stays within
// its cap, and a complete answer has a three-digit status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/http_answer.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorbit;
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  HttpAnswerLimits limits;
  limits.max_head = 512;
  limits.max_body = 1024;

  HttpAnswerReader whole(limits);
  whole.Feed(bytes);
  whole.Finish();
  HttpAnswerReader cut(limits);
  for (std::size_t i = 0; i < bytes.size(); i += piece) cut.Feed(bytes.substr(i, piece));
  cut.Finish();

  Check(whole.state() == cut.state());
  Check(whole.failure() == cut.failure());
  Check(whole.status() == cut.status());
  Check(whole.body().size() <= limits.max_body);
  if (whole.state() == HttpAnswerState::kComplete) {
    Check(whole.body() == cut.body());
    Check(whole.status() >= 100 && whole.status() <= 999);
  }
  Check(whole.state() != HttpAnswerState::kNeedsMore);  // Finish decides
  return 0;
}

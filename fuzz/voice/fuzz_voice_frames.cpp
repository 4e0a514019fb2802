// Feeds arbitrary bytes to the voice frame reader, whole and cut into
// pieces (the first byte chooses the piece size), and reads every field
// kind from each frame: the same frames however the bytes are cut, no
// body over the limit, and fields that stay inside their frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/fuzz_check.h"
#include "voice/voice_wire.h"

namespace {
using namespace zorbit;

struct Run {
  std::vector<std::string> bodies;
  bool broken = false;
};

Run Drive(std::string_view bytes, std::size_t piece) {
  VoiceFrameReader reader;
  Run run;
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    reader.Feed(bytes.substr(i, piece));
    while (auto f = reader.Next()) {
      run.bodies.push_back(std::string(1, static_cast<char>(f->type)) + f->fields);
      VoiceFieldReader r(f->fields);
      const auto n = r.Number();
      const auto t = r.Text();
      Check(!t || t->size() <= kMaxVoiceName);
      Check(r.Samples().size() <= kMaxVoiceFrame / 2);
      (void)n;
    }
  }
  run.broken = reader.broken();
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 13;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Run whole = Drive(bytes, bytes.size() + 1);
  const Run cut = Drive(bytes, piece);
  Check(whole.bodies == cut.bodies);
  Check(whole.broken == cut.broken);
  for (const std::string& body : whole.bodies) Check(!body.empty() && body.size() <= kMaxVoiceFrame);
  return 0;
}

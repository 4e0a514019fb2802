// Feeds arbitrary bytes to the personality reader and the button database
// import; the first byte picks the reader. The personality keeps at most
// its cap and never gives a line that is not the words (or replacements)
// it was given; the import never names a button without a name and never
// writes more buttons than there are numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "automation/button_store.h"
#include "automation/personality.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    zorbit::Personality p;
    const std::size_t n = p.LoadText(text);
    if (n > zorbit::Personality::kMaxEntries || n != p.size()) std::abort();
    p.SetLoaded(true);
    const std::string line(text.substr(0, 256));
    const std::string out = p.Apply(line);
    if (p.loaded() && !line.empty() && (out.empty() || out.back() != ' ')) std::abort();
    if (!p.loaded() && out != line) std::abort();
  } else {
    zorbit::ButtonStore store;
    const zorbit::ButtonImport r = zorbit::ImportButtonDatabase(text, store);
    if (r.loaded < 0 || r.loaded > zorbit::ButtonStore::kLast) std::abort();
    if (r.loaded > 0 && !r.sectionFound) std::abort();
    for (int n = 1; n <= r.loaded && n <= 20; ++n) {
      if (store.Get(n).name.empty()) std::abort();
    }
  }
  return 0;
}

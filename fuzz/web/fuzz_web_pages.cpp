// Every page parser of the look-ups and profiles on any page: no read past
// the page, the result is one line within the cap, and the address
// conversion ends with at most its cap of rewritten addresses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../support/fuzz_check.h"
#include "web/address_conversion.h"
#include "web/lookups.h"
#include "web/profiles.h"
#include "web/web_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorbit::web;
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const WebServices services;
  for (LookupKind kind : {LookupKind::kSearch, LookupKind::kPublicAddress, LookupKind::kUkWeather,
                          LookupKind::kPlaceWeather, LookupKind::kDictionary, LookupKind::kAcronym,
                          LookupKind::kNewsHeadlines, LookupKind::kNewsStory}) {
    const std::string line = LookupResult({kind, "ab", "me"}, page, services);
    Check(line.size() <= kMaxResultChars);
    Check(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
  }
  const std::string body = ProfileBody(page);
  Check(body.size() <= page.size());
  Check(ProfileSummary(body, PictureLinkPrefix(services.picture)).size() <= kMaxResultChars);
  PictureLink(page, PictureLinkPrefix(services.picture));
  int resolved = 0;
  const std::string converted = ConvertAddresses(page, [&](const std::string&) {
    ++resolved;
    return std::string("10.0.0.1");
  });
  Check(resolved <= kMaxConvertedAddresses);
  return 0;
}

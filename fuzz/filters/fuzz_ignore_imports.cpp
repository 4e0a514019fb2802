// Feeds arbitrary bytes to the two ignore list importers (YahElite's INI
// file, Cheeta Chat's cignore.dat) and merges what they give into an ignore
// list. The first byte picks the importer. Every ID must be non-empty,
// trimmed, free of control bytes and within the length limit, and the merge
// must keep the list sorted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/ignore_imports.h"
#include "filters/ignore_lists.h"
#include "platform/file_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto ids = (data[0] & 1) ? zorbit::ParseCheetaIgnore(text) : zorbit::ParseYahEliteIgnore(text);
  if (ids.size() > zorbit::kMaxImportIds) std::abort();
  for (const auto& id : ids) {
    if (id.empty() || id.size() > zorbit::kMaxImportIdBytes) std::abort();
    for (const char c : id)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    if (static_cast<unsigned char>(id.back()) <= ' ') std::abort();
  }
  zorbit::ListsModel lists;
  lists.ignored.Add("m");
  zorbit::IgnoreLists ignore(lists);
  const auto result = ignore.Merge(ids, "me");
  if (result.merged > ids.size() || lists.ignored.size() > ids.size() + 1) std::abort();
  const auto& lines = lists.ignored.lines();
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (zorbit::CompareIgnoreCase(lines[i - 1], lines[i]) >= 0) std::abort();
  (void)zorbit::MergeReportText(result);
  return 0;
}

/*
 * Inserts a new, non-empty URL at the front, with duplicates found by exact comparison, then cuts
 * from the back; a negative max counts as zero.
 */
#include "filters/url_catcher.h"

#include <algorithm>

namespace zorbit {

bool CatchUrl(std::vector<std::string>& urls, std::string_view url, int max) {
  if (url.empty() || std::find(urls.begin(), urls.end(), url) != urls.end()) return false;
  urls.emplace(urls.begin(), url);
  const std::size_t keep = static_cast<std::size_t>(std::max(max, 0));
  if (urls.size() > keep) urls.resize(keep);
  return true;
}

}  // namespace zorbit

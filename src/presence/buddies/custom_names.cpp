/*
 * Sets a buddy's alias in the in-memory alias lines: the id is cleaned and refused if it has a
 * comma, the alias loses control bytes and is folded to lower case, then the first line for that
 * id is replaced or a new one appended.
 */
#include "presence/buddies/custom_names.h"

#include "platform/cp1252_fold.h"
#include "platform/file_case.h"
#include "presence/buddies/buddy_packets.h"

namespace zorbit {

std::optional<std::string> AssignCustomName(std::vector<std::string>& alias_lines, std::string_view id,
                                            std::string_view alias) {
  const auto name = CleanBuddyName(id);
  // A comma in the id would end the id part of its line early.
  if (!name || name->find(',') != std::string::npos) return std::nullopt;
  std::string lowered;
  for (char c : alias) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    // Each kept byte is folded through the code page 1252 table: "Bob\n" becomes "bob".
    lowered.push_back(static_cast<char>(kCp1252Fold[u]));
  }
  if (lowered.empty()) return std::nullopt;
  const std::string line = *name + "," + lowered;
  for (std::string& existing : alias_lines) {
    const std::size_t comma = existing.find(',');
    // Lines without a comma never match; only the first matching line is replaced.
    if (comma != std::string::npos && EqualsIgnoreCase(std::string_view(existing).substr(0, comma), *name)) {
      existing = line;
      return lowered;
    }
  }
  alias_lines.push_back(line);
  return lowered;
}

}  // namespace zorbit

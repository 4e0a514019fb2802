/*
 * Keeps user buttons numbered kFirst..kLast in a profile file. Each button has its own section,
 * named by its decimal number, with the keys Name, Command and CR. A caption takes the form
 * "number.name", and ButtonNumberOfCaption reads the number back from it. The import fills free
 * numbers, in ascending order, from the lines after a "[userbuttons]" header.
 */
#include "automation/button_store.h"

#include <algorithm>
#include <charconv>

#include "platform/text_search.h"

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;
namespace {

std::string Section(int number) { return std::to_string(number); }

}  // namespace

ButtonDef ButtonStore::Get(int number) const {
  const std::string s = Section(number);
  // CR is true only for the exact stored text "True". A missing section gives empty strings and
  // false.
  return ButtonDef{file_.ReadString(s, "Name", ""), file_.ReadString(s, "Command", ""),
                   file_.ReadString(s, "CR", "") == "True"};
}

void ButtonStore::Set(int number, const ButtonDef& def) {
  const std::string s = Section(number);
  file_.WriteString(s, "Name", def.name);
  file_.WriteString(s, "Command", def.command);
  file_.WriteString(s, "CR", def.cr ? "True" : "False");
}

// For example, button 5 named "Hi" gives "5.Hi", and an unnamed button gives "5.", which
// ButtonCaptionIsEmpty detects.
std::string ButtonStore::Caption(int number) const { return Section(number) + "." + Get(number).name; }

std::vector<int> ButtonStore::FreeNumbers() const {
  std::vector<int> free;
  for (int n = kFirst; n <= kLast; ++n) {
    // A number counts as free when its Name is empty, even if a Command is stored.
    if (file_.ReadString(Section(n), "Name", "").empty()) free.push_back(n);
  }
  return free;
}

std::optional<int> ButtonNumberOfCaption(std::string_view caption) {
  const std::size_t dot = caption.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  int number = 0;
  const auto [end, ec] = std::from_chars(caption.data(), caption.data() + dot, number);
  // The digits must fill everything before the first dot, so "5x.Hi" is rejected. "-3.x" parses,
  // but the range check below rejects it.
  if (ec != std::errc() || end != caption.data() + dot) return std::nullopt;
  if (number < ButtonStore::kFirst || number > ButtonStore::kLast) return std::nullopt;
  return number;
}

bool ButtonCaptionIsEmpty(std::string_view caption) {
  const std::size_t dot = caption.find('.');
  // Only the first dot counts: "7." gives true and "7.a." gives false.
  return dot != std::string_view::npos && dot + 1 == caption.size();
}

std::vector<std::string> ButtonBarCaptions(const ButtonStore& store, int page) {
  page = std::clamp(page, ButtonStore::kFirst, ButtonStore::kLast);
  std::vector<std::string> captions;
  for (int k = 0; k < ButtonStore::kBarSize; ++k) captions.push_back(store.Caption(page + k));
  return captions;
}

ButtonImport ImportButtonDatabase(std::string_view text, ButtonStore& store) {
  ButtonImport result;
  // The free numbers are read once, before anything is written, and are then used in order.
  const std::vector<int> free = store.FreeNumbers();
  std::size_t next_free = 0;
  std::size_t start = 0;
  int after_section = -1;  // lines read since "[userbuttons]"; -1 before it
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (after_section < 0) {
      if (LowerAscii(line) == "[userbuttons]") {
        after_section = 0;
        result.sectionFound = true;
      }
      continue;
    }
    // The first line after the header is skipped whatever it holds.
    if (after_section++ == 0) continue;  // the line after the section name
    // A line starting with '[' is skipped but does not end the section.
    if (!line.empty() && line.front() == '[') continue;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
    if (line.empty()) continue;
    // The separator is the two characters backslash and 'n'. So "b1=Greet!\nhey" gives the name
    // "Greet!" and the command "hey".
    const std::size_t sep = line.find("\\n");
    if (sep == std::string_view::npos) continue;
    // The file keeps values trimmed, so a name of blanks would be no name.
    const std::string_view name = Trim(line.substr(0, sep));
    if (name.empty()) continue;
    // Once the free numbers run out, the remaining lines are neither stored nor counted.
    if (next_free >= free.size()) break;
    ButtonDef def;
    def.name = std::string(name);
    def.command = std::string(line.substr(sep + 2));
    // A name ending in '!' turns on CR. The name cannot be empty here, so back() is valid.
    def.cr = def.name.back() == '!';
    store.Set(free[next_free++], def);
    ++result.loaded;
  }
  return result;
}

}  // namespace zorbit

#pragma once
// The smiley web server of the bundled server, on its web port: the table
// "/~zorbit/rtfimages/smileyref.txt" and a picture for every picture path
// "/~zorbit/rtfimages/<name>" (a small generated bitmap fragment, its
// colour taken from the name). A few names answer badly on purpose, for
// the client's tests:
//   short_*  - "200" with a ten-byte body
//   gone_*   - "404"
//   slow_*   - a good picture, ten bytes every 100 ms
//   html_*   - "200" with a 401-byte HTML page
//   inject_* - "200" with an RTF fragment that carries a field
// Every request is counted by path.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/listeners.h"

namespace zorbit::devserver {

class SmileyWeb {
 public:
  SmileyWeb();

  // The web route: answers the smiley paths, nothing else.
  std::optional<WebAnswer> Answer(std::string_view head);

  // The table text served (tests may change it).
  void SetTable(std::string text) { table_ = std::move(text); }
  const std::string& table() const { return table_; }
  // The table answers "404" with a long error page instead.
  void SetTableMissing(bool missing) { table_missing_ = missing; }
  // How often a path ("/~zorbit/rtfimages/y_01") was asked for.
  int Requests(const std::string& path) const;

  // The fragment served for a picture name.
  static std::string PictureFragment(std::string_view name);

 private:
  std::string table_;
  bool table_missing_ = false;
  std::map<std::string, int> requests_;
};

}  // namespace zorbit::devserver

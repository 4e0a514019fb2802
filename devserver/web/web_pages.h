#pragma once
// The pages the client's web look-ups, profiles and avatars read, on the
// bundled server's web port, in the shapes the client cuts them by:
//   /search?q=...                      six result links and a link to itself
//   /                                  the public-address page (title
//                                      "Current IP: 127.0.0.1")
//   /weather/story/sm_763573/0/        the UK summary (WAP)
//   /weather/scripts/world.wml?l=P     a place's weather; "nowhere": none
//   /wap/Dictionary.php?Query=W...     a definition; "zzz": none
//   /af-query.asp?...Acronym=A...      three meanings of any acronym
//   /config/isp_suggest_email?l=ID     the ID check: "taken*" is taken,
//                                      "bad*" illegal, "empty*" an empty
//                                      answer, any other ID free
//   /news_headlines.asp                six headlines
//   /news_headlines_story.asp?...storyN...  story N
//   /<id>                              a profile page (ids with a profile:
//                                      AddProfile; "user_*" always), with
//                                      its markers and picture link;
//                                      "nopic_*" without the picture link;
//                                      "adult_*" a page without the markers
//   /photos/<id>.jpg                   a profile picture (JPEG)
//   /~zorbit/visagio_pgg/avas/<n>.jpg  a Visagio (JPEG); "missing*": 404
//   /avatar/<n>.jpg                    a Cheeta avatar; "moved_<x>": 301 to
//                                      "Avatar/<x>.jpg"; "loop*": 301 to
//                                      itself forever; "giant*": a JPEG whose
//                                      header says 30000 x 30000
// A fault switch makes every one of these answer badly: 404, 302, a page
// without any marker, an answer that never ends, one byte per second, or
// a 50 MB body. Every request is counted by path.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "devserver/listeners.h"

namespace zorbit::devserver {

enum class WebFault { kNone, kNotFound, kFound, kNoMarkers, kNeverEnds, kOneBytePerSecond, kHuge };

class WebPages {
 public:
  // The host:port the pages' own links name (the picture server, the
  // search service's own site).
  void SetSelf(std::string host_port) { self_ = std::move(host_port); }
  void SetFault(WebFault fault) { fault_ = fault; }
  void AddProfile(const std::string& id) { profiles_.insert(id); }
  // Every id this says is known (the server's accounts) has a profile too.
  void SetKnownIds(std::function<bool(const std::string&)> known) { known_ = std::move(known); }

  std::optional<WebAnswer> Answer(std::string_view head);

  int Requests(const std::string& path) const;
  // Requests whose path starts with `prefix`.
  int RequestsStartingWith(const std::string& prefix) const;

  // A small JPEG picture coloured after `seed`.
  static std::string Jpeg(std::string_view seed, int side = 32);

 private:
  std::optional<std::string> Page(std::string_view target) const;
  WebAnswer Faulty(std::string_view page) const;

  std::string self_ = "127.0.0.1";
  WebFault fault_ = WebFault::kNone;
  std::set<std::string> profiles_;
  std::function<bool(const std::string&)> known_;
  std::map<std::string, int> requests_;
};

}  // namespace zorbit::devserver

/*
 * Serves canned pages and pictures on the web port. Answer takes a request head, decodes its path
 * and tries Page first, then the picture and avatar prefixes, then a single-segment profile path;
 * a head matching none gets no answer. Pages and most pictures go through Faulty, which swaps in
 * the answer the fault switch chooses. Pictures are small JPEGs coloured by a hash of their name,
 * so the same name gives the same picture. Each answered request adds one to requests_ under its
 * decoded path.
 */
#include "devserver/web/web_pages.h"

#include "platform/npos.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cctype>

namespace zorbit::devserver {
namespace {

// The length the kHuge fault announces: 52,428,800 bytes.
constexpr std::size_t kHugeBytes = 50u * 1024 * 1024;


// The text with its %XX escapes decoded (the client encodes every digit
// of a profile id); in a query "+" is a blank.
std::string Decoded(std::string_view text, bool plus_is_blank) {
  // Example: "%41b+c" gives "Ab c" in a query and "Ab+c" in a path. A '%' not followed by two hex
  // digits is kept as it is.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (plus_is_blank && text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The decoded value of `key` in a query ("a=b&c=d"); "+" is a blank.
std::string QueryValue(std::string_view target, std::string_view key) {
  // Returns the first '&'-separated pair whose name is exactly `key`. For "?lang=en&l=Leeds" and
  // key "l", the pair "lang=en" fails the '=' check and "Leeds" is returned. A missing key, or no
  // query, gives an empty string.
  const std::size_t q = target.find('?');
  if (q == npos) return {};
  std::string_view query = target.substr(q + 1);
  std::size_t pos = 0;
  while (pos <= query.size()) {
    const std::size_t end = std::min(query.find('&', pos), query.size());
    const std::string_view pair = query.substr(pos, end - pos);
    if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=') {
      return Decoded(pair.substr(key.size() + 1), /*plus_is_blank=*/true);
    }
    pos = end + 1;
  }
  return {};
}

// Every answer built here closes the connection and states the body's length. `extra` must hold
// whole header lines, each ending in CRLF.
std::string Status(int code, std::string_view reason, std::string_view extra = {}, std::string_view body = {}) {
  return "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) + "\r\nConnection: close\r\n" +
         std::string(extra) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string ProfilePage(const std::string& id, const std::string& self) {
  // "adult_*": a page without the profile's markers, as an adult profile
  // shows to a fetch; "nopic_*": a profile without a picture link.
  if (id.starts_with("adult_")) {
    return "<html><head><title>Adult Profile</title></head><body>Adult Profile of " + id +
           ": confirm your age to view.</body></html>";
  }
  // The picture link names `self`, so the client's fetch of the picture comes back to /photos/ on
  // this server.
  const std::string picture = id.starts_with("nopic_") ? std::string()
      : "<a href=\"http://" + self + "/photos/" + id + ".jpg\"><img src=\"http://" + self + "/photos/" + id +
            ".jpg\"></a><br>\n";
  return "<html><head><title>Yahoo! Member Directory - " + id +
         "</title></head><body><table><tr><td>"
         "<font face=\"Arial\" size=\"+1\"><b>" + id + "</b></font><br>\n"
         "<font size=\"-1\">Last Updated: Dec 1, 2026</font><br>\n" + picture +
         "Name: <b>Member " + id + "</b><br>\nLocation: <b>Loopback</b><br>\nAge: <b>30</b><br>\n"
         "Marital Status: <b>Single</b><br>\nOccupation: <b>Tester</b><br>\n"
         "</td><td width=\"1%\" valign=top>sponsored</td></tr></table></body></html>";
}

// A JPEG whose frame header states 30000 x 30000 pixels.
std::string GiantJpeg() {
  // Starts from a real 8x8 JPEG and rewrites its baseline frame header (marker FF C0). After the
  // marker come two length bytes and one precision byte, so the height sits at offsets 5-6 and the
  // width at 7-8, big-endian. With no such header, the small picture is returned unchanged.
  std::string jpeg = WebPages::Jpeg("giant", 8);
  const std::size_t sof = jpeg.find("\xFF\xC0");
  if (sof != std::string::npos && sof + 9 <= jpeg.size()) {
    jpeg[sof + 5] = static_cast<char>(0x75);  // height 30000
    jpeg[sof + 6] = static_cast<char>(0x30);
    jpeg[sof + 7] = static_cast<char>(0x75);  // width 30000
    jpeg[sof + 8] = static_cast<char>(0x30);
  }
  return jpeg;
}

}  // namespace

std::string WebPages::Jpeg(std::string_view seed, int side) {
  // A 32-bit FNV-1a hash of the seed. Its low three bytes give red, green and blue.
  unsigned hash = 2166136261u;
  for (char c : seed) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(QColor(static_cast<int>(hash & 0xFF), static_cast<int>((hash >> 8) & 0xFF),
                    static_cast<int>((hash >> 16) & 0xFF)));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int WebPages::Requests(const std::string& path) const {
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

int WebPages::RequestsStartingWith(const std::string& prefix) const {
  int n = 0;
  for (const auto& [path, count] : requests_)
    if (path.starts_with(prefix)) n += count;
  return n;
}

std::optional<std::string> WebPages::Page(std::string_view target) const {
  // Matches the raw path before the '?', not the decoded one; the query values are decoded by
  // QueryValue.
  const std::string_view path = target.substr(0, target.find('?'));
  if (path == "/search") {
    std::string page = "<html><body>Results <b>1</b> - <b>6</b> of about <b>60</b><br>";
    page += "<a href=http://" + self_ + "/preferences>Preferences</a><br>";
    for (int i = 1; i <= 6; ++i) {
      page += "<p><a href=http://site" + std::to_string(i) + ".example/page>Result " + std::to_string(i) + "</a>";
    }
    return page + "</body></html>";
  }
  if (path == "/") {
    return std::string("<html><head><TITLE>Current IP: 127.0.0.1</TITLE></head><body>127.0.0.1</body></html>");
  }
  if (path == "/weather/story/sm_763573/0/") {
    return std::string("<wml><card><p>\nSunny spells and a few showers in the south.<br/>Mild.<br/><br/>"
                       "<a href=\"/more\">More</a></p></card></wml>");
  }
  if (path == "/weather/scripts/world.wml") {
    const std::string place = QueryValue(target, "l");
    if (place == "nowhere") return std::string("<wml><card><p>\n  <a href=\"/back\">Back</a></p></card></wml>");
    return "<wml><card><p>\n" + place + ": 18\xB0" + "C, <br/>Cloudy\tlater rain<a href=\"/back\">Back</a></p></card></wml>";
  }
  if (path == "/wap/Dictionary.php") {
    const std::string word = QueryValue(target, "Query");
    if (word == "zzz") return std::string("<wml><card><p>No match</p></card></wml>");
    return "<wml><card><p>Results<br/><b>" + word +
           "</b>   n. a word that was looked up<br/>\n(more)<a href=\"/back\">Back</a></p></card></wml>";
  }
  if (path == "/af-query.asp") {
    const std::string a = QueryValue(target, "Acronym");
    std::string page = "<html><body><h1>Acronym Finder: <b>" + a + "</b></h1>\n<table>";
    for (const char* meaning : {"As Soon As Possible", "Always Say A Prayer", "Another Silly Acronym Page"}) {
      page += "<tr><td><b>" + a + "</b></td><td><a href=\"/m\">" + meaning + "</a></td></tr>\n";
    }
    return page + "</table></body></html>";
  }
  if (path == "/config/isp_suggest_email") {
    const std::string id = QueryValue(target, "l");
    // Answers are "status:code:text" lines. Example: l=taken7 gives "ok:0:taken7_1,taken7_2", and
    // l=joe gives "ok:0:joe,joe_1".
    if (id.starts_with("bad")) return std::string("error:130:can not suggest a name\n");
    if (id.starts_with("empty")) return std::string();
    if (id.starts_with("taken")) return "ok:0:" + id + "_1," + id + "_2\n";
    return "ok:0:" + id + "," + id + "_1\n";
  }
  if (path == "/news_headlines.asp") {
    std::string page = "<html><body>";
    for (int i = 1; i <= 6; ++i) {
      page += "<a href='story" + std::to_string(i) + "'>Headline  Number " + std::to_string(i) + "</a><br/>";
    }
    return page + "</body></html>";
  }
  if (path == "/news_headlines_story.asp") {
    const std::string file = QueryValue(target, "xmlfilename");
    // Drops the first five characters of a longer name, so xmlfilename=story3 gives "Story 3
    // title". A name of five characters or fewer is shown whole.
    return "<html><body><b>Story " + file.substr(file.size() > 5 ? 5 : 0) +
           " title</b><br/><br/>The text\r\n of the story.<br/><a href=\"/back\">Back</a></body></html>";
  }
  return std::nullopt;
}

WebAnswer WebPages::Faulty(std::string_view page) const {
  switch (fault_) {
    case WebFault::kNone: break;
    case WebFault::kNotFound: return WebAnswer{Status(404, "Not Found", {}, "Not Found")};
    case WebFault::kFound:
      return WebAnswer{Status(302, "Found", "Location: http://" + self_ + "/elsewhere\r\n", "Moved")};
    case WebFault::kNoMarkers: return WebAnswer{OkAnswer(std::string(3000, 'z'), "text/html")};
    case WebFault::kNeverEnds: {
      // Announces 100000 bytes, sends seven and keeps the connection open, so a reader waits for a
      // body that never comes.
      WebAnswer a{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npartial"};
      a.keep_open = true;
      return a;
    }
    // The trailing 1 and 1000 fill WebAnswer's pacing fields for the one-byte-per-second answer.
    case WebFault::kOneBytePerSecond: return WebAnswer{OkAnswer(page, "text/html"), 1, 1000};
    case WebFault::kHuge: {
      // Only the head is built here; filler_bytes asks for that many more bytes after it.
      WebAnswer a{"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(kHugeBytes) + "\r\n\r\n"};
      a.filler_bytes = kHugeBytes;
      return a;
    }
  }
  return WebAnswer{OkAnswer(page, "text/html")};
}

std::optional<WebAnswer> WebPages::Answer(std::string_view head) {
  const std::string_view target = GetTarget(head);
  if (target.empty()) return std::nullopt;
  // The decoded path chooses among the picture, avatar and profile routes and is the key requests
  // are counted under. Example: "/%75ser_1" reaches the profile of user_1.
  const std::string decoded = Decoded(target.substr(0, target.find('?')), /*plus_is_blank=*/false);
  const std::string_view path = decoded;
  std::optional<std::string> page = Page(target);
  std::optional<WebAnswer> answer;
  if (page) {
    answer = Faulty(*page);
  } else if (path.starts_with("/photos/")) {
    // Under a fault, the photo gets Faulty's answer. With no fault, it is replaced by the JPEG
    // with an image content type instead of text/html.
    answer = Faulty(Jpeg(path));
    if (fault_ == WebFault::kNone) answer = WebAnswer{OkAnswer(Jpeg(path), "image/jpeg")};
  } else if (path.starts_with("/~zorbit/visagio_pgg/avas/")) {
    // 26 is the length of the avatar folder prefix tested above, so the name keeps any ".jpg", and
    // the whole name is hashed for the colour.
    const std::string_view name = path.substr(26);
    if (name.starts_with("missing")) {
      answer = WebAnswer{Status(404, "Not Found", {}, "Not Found")};
    } else {
      answer = fault_ == WebFault::kNone ? WebAnswer{OkAnswer(Jpeg(name), "image/jpeg")} : Faulty(Jpeg(name));
    }
  } else if (path.starts_with("/avatar/")) {
    const std::string_view name = path.substr(8);
    if (name.starts_with("moved_")) {
      // "moved_x.jpg" redirects to "/Avatar/x.jpg" with a capital A, which no route in this file
      // answers. "loop" names redirect to the same name under /Avatar/. Giant pictures ignore the
      // fault switch.
      const std::string to = "Avatar/" + std::string(name.substr(6));
      answer = WebAnswer{Status(301, "Moved Permanently", "Location: http://" + self_ + "/" + to + "\r\n",
                                "301 Moved to " + to)};
    } else if (name.starts_with("loop")) {
      answer = WebAnswer{Status(301, "Moved Permanently", "Location: http://" + self_ + "/Avatar/" + std::string(name) + "\r\n",
                                "301 Moved")};
    } else if (name.starts_with("giant")) {
      answer = WebAnswer{OkAnswer(GiantJpeg(), "image/jpeg")};
    } else {
      answer = fault_ == WebFault::kNone ? WebAnswer{OkAnswer(Jpeg(name), "image/jpeg")} : Faulty(Jpeg(name));
    }
  } else if (path.size() > 1 && path.find('/', 1) == npos) {
    const std::string id(path.substr(1));
    if (profiles_.count(id) || (known_ && known_(id)) || id.starts_with("user_") || id.starts_with("adult_") ||
        id.starts_with("nopic_"))
      answer = Faulty(ProfilePage(id, self_));
  }
  // Only answered requests are counted, under the decoded path without its query.
  if (answer) ++requests_[std::string(path)];
  return answer;
}

}  // namespace zorbit::devserver

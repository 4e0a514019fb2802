/*
 * Picks a web look-up from a command's argument, writes the request for the service that look-up
 * uses, and cuts the result line out of the page the service returns. A Lookup made by one of the
 * *Lookup functions goes to LookupRequest, which chooses the endpoint through ServiceOf. The
 * fetched page then goes, with the same Lookup, to LookupResult, which hands it to the parser for
 * its kind. Parsers look for fixed markers in the page and fall back to the whole text or an empty
 * result when a marker is missing.
 */
#include "web/lookups.h"

#include <vector>

#include "platform/npos.h"
#include "web/web_text.h"

namespace zorbit::web {
namespace {

// Loops over a page stop after this many rounds whatever the page holds.
constexpr int kMaxRounds = 200;

// An empty view when pos is at or past the end, so callers can pass an offset past a marker
// without checking the length first.
std::string_view After(std::string_view text, std::size_t pos) {
  return pos >= text.size() ? std::string_view() : text.substr(pos);
}

// Drops everything before `marker` (kept as is when it is missing).
std::string_view DropBefore(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? text : text.substr(at);
}

// Cuts the text at `marker` (kept whole when it is missing).
std::string_view CutAt(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? text : text.substr(0, at);
}

std::string WapHeaders(const WebEndpoint& e) {
  return "Accept: text/html, text/vnd.wap.wml, image/gif, image/jpeg, image/vnd.wap.wbmp\r\n"
         "Accept-Language: en\r\n"
         "User-Agent: Nokia7110 (DeckIt/1.2.3)\r\n"
         "Host: " + HostLine(e) + "\r\n";
}

std::string Quoted(std::string_view text) { return "\"" + ShownText(text) + "\""; }

// The query string is built once and used both in the request line and in the Referer.
std::string AcronymRequest(const std::string& acronym, const WebEndpoint& e) {
  const std::string query = "/af-query.asp?String=exact&Acronym=" + UrlEncode(acronym) + "&Find=Find";
  // No Accept-Encoding: the shared reader takes identity answers only.
  return "GET " + query + " HTTP/1.1\r\n"
         "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
         "application/msword, */*\r\n"
         "Referer: http://" + HostLine(e) + query + "\r\n"
         "Accept-Language: en-au\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)\r\n"
         "Host: " + HostLine(e) + "\r\n"
         "Connection: Close\r\n"
         "Cookie: he=llo; ASPSESSIONIDWKTZMRVS=KTRWZSMVYQXAUTRWZSMVYQXA; h2=o\r\n\r\n";
}

// Takes the text after the first "<p>" (and a newline right after it), up to the first
// "<br/><br/>", then removes every "<br/>" and every CR, tab and LF. Without "<p>" the cut starts
// at the page start.
std::string UkWeather(std::string_view page) {
  std::string_view t = page;
  const std::size_t p = FindNoCase(t, "<p>");
  if (p != npos) {
    t = After(t, p + 3);
    if (!t.empty() && t.front() == '\n') t.remove_prefix(1);
  }
  t = CutAt(t, "<br/><br/>");
  return ShownText(DropChars("\r\t\n", RemoveAll("<br/>", t)));
}

// Empty when nothing was found.
std::string PlaceWeather(std::string_view page) {
  std::string_view t = page;
  const std::size_t p = FindNoCase(t, "<p>");
  // The offset is one past the 3-byte "<p>", so one more byte after the tag is skipped too.
  if (p != npos) t = After(t, p + 4);
  t = CutAt(t, "<a href=");
  // Fewer than 6 bytes before the first link counts as no result, which LookupResult reports as
  // "Found nothing".
  if (t.size() < 6) return {};
  std::string out = RemoveAll("<br/>", t);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xB0) c = ' ';
  }
  return ShownText(out);
}

std::string DictionaryText(std::string_view page) {
  // The marker is checked on the raw page first; the text starts 8 bytes after it, past "<br/><b>"
  // itself, and runs to the first link.
  if (FindNoCase(page, "<br/><b>") == npos) return {};
  const std::string collapsed = CollapseBlanks(page);
  std::string_view t = collapsed;
  t = After(t, FindNoCase(t, "<br/><b>") + 8);
  t = CutAt(t, "<a href=");
  return ShownText(StripTags(DropChars("\n", RemoveAll("<br/>", t))));
}

// Lowers the page, then takes up to 5 link texts, each from a "'>" to the next "</a>", numbering
// them and joining them with ", ". Example: "...'>Rain</a>...'>Sun</a>" gives "rain[1], sun[2]".
// Without a closing "</a>" the headline runs to the page end.
std::string Headlines(std::string_view page) {
  const std::string text = LowerAscii(CollapseBlanks(page));
  std::string out;
  std::size_t pos = 0;
  for (int n = 1; n <= 5; ++n) {
    const std::size_t at = text.find("'>", pos);
    if (at == npos) break;
    pos = at + 2;
    const std::size_t end = text.find("</a>", pos);
    const std::string_view headline = std::string_view(text).substr(pos, end == npos ? npos : end - pos);
    out += std::string(headline) + "[" + std::to_string(n) + "], ";
  }
  if (out.size() >= 2) out.resize(out.size() - 2);
  return ShownText(out);
}

// The result is the bold title, cut to kMaxResultChars, then ": " and the text between
// "</b><br/><br/>" (14 bytes) and the next "<br/><a", with CR, tab and LF dropped; with no such
// marker the story part is empty.
std::string Story(std::string_view page) {
  const std::string text = CollapseBlanks(page);
  const std::string title = Between("<b>", "</b>", text);
  std::string_view story;
  const std::size_t start = FindNoCase(text, "</b><br/><br/>");
  if (start != npos) {
    story = After(text, start + 14);
    story = CutAt(story, "<br/><a");
  }
  return ShownText(title.substr(0, kMaxResultChars) + ": " + DropChars("\r\t\n", story));
}

}  // namespace

std::optional<Lookup> WeatherLookup(std::string_view arg, std::string own_id) {
  // Only the exact argument matches; "weather>" needs its prefix, and the place after it is
  // trimmed and may be empty.
  if (arg == "uk weather") return Lookup{LookupKind::kUkWeather, {}, std::move(own_id)};
  if (arg.substr(0, 8) == "weather>") {
    return Lookup{LookupKind::kPlaceWeather, Trim(arg.substr(8)), std::move(own_id)};
  }
  return std::nullopt;
}

std::optional<Lookup> NewsLookup(std::string_view arg) {
  if (arg == "news headlines") return Lookup{LookupKind::kNewsHeadlines, {}, {}};
  // Only the one byte after "headline>" is kept: "headline>12" gives "1", and a bare "headline>"
  // gives an empty text, which LookupRequest turns into no request.
  if (arg.substr(0, 9) == "headline>") return Lookup{LookupKind::kNewsStory, std::string(arg.substr(9, 1)), {}};
  return std::nullopt;
}

std::optional<Lookup> DictionaryLookup(std::string_view arg, std::string own_id) {
  if (arg.substr(0, 11) != "dictionary>") return std::nullopt;
  return Lookup{LookupKind::kDictionary, Trim(arg.substr(11)), std::move(own_id)};
}

const WebEndpoint& ServiceOf(LookupKind kind, const WebServices& s) {
  switch (kind) {
    case LookupKind::kSearch: return s.search;
    case LookupKind::kPublicAddress: return s.public_address;
    case LookupKind::kUkWeather:
    case LookupKind::kPlaceWeather: return s.weather;
    case LookupKind::kDictionary: return s.dictionary;
    case LookupKind::kAcronym: return s.acronym;
    case LookupKind::kNewsHeadlines:
    case LookupKind::kNewsStory: return s.news;
  }
  // Reached only for a value outside the enumerators; it falls back to the search endpoint.
  return s.search;
}

std::string LookupRequest(const Lookup& l, const WebServices& services) {
  const WebEndpoint& e = ServiceOf(l.kind, services);
  switch (l.kind) {
    case LookupKind::kSearch: {
      std::string query = l.text;
      // A query under 30 bytes has its spaces turned into dashes before encoding, so "red car" is
      // sent as "red-car"; longer queries keep their spaces for UrlEncode.
      if (query.size() < 30) {
        for (char& c : query)
          if (c == ' ') c = '-';
      }
      return "GET /search?q=" + UrlEncode(query) + "&ie=ISO-8859-1&hl=en&meta= HTTP/1.0\r\nAccept: */*\r\n\r\n";
    }
    case LookupKind::kPublicAddress:
      return "GET / HTTP/1.1\r\nAccept: */*\r\nAccept-Language: en-us\r\nHost: " + HostLine(e) +
             "\r\nConnection: close\r\n\r\n";
    case LookupKind::kUkWeather:
      return "GET /weather/story/sm_763573/0/ HTTP/1.1\r\n" + WapHeaders(e) + "\r\n";
    case LookupKind::kPlaceWeather:
      return "GET /weather/scripts/world.wml?l=" + UrlEncode(l.text) + " HTTP/1.1\r\n" + WapHeaders(e) + "\r\n";
    case LookupKind::kDictionary:
      return "GET /wap/Dictionary.php?Query=" + UrlEncode(l.text) +
             "&Form=DictionaryWap1&Strategy=%2a&Database=%2a HTTP/1.1\r\n" + WapHeaders(e) + "\r\n";
    case LookupKind::kAcronym: return AcronymRequest(l.text, e);
    case LookupKind::kNewsHeadlines:
      return "GET /news_headlines.asp HTTP/1.0\r\nHost: " + HostLine(e) + "\r\n\r\n";
    case LookupKind::kNewsStory:
      // Only a single digit 1 to 5 is put into the file name; anything else yields an empty
      // request.
      if (l.text.size() != 1 || l.text[0] < '1' || l.text[0] > '5') return {};
      return "GET /news_headlines_story.asp?net=&xmlfilename=story" + l.text + "&i=11&x=1 HTTP/1.0\r\nHost: " +
             HostLine(e) + "\r\n\r\n";
  }
  return {};
}

// Lists the link addresses of a results page. It starts at "Results <b>" when present and at the
// first "<b>" from there, then walks each "<a href=...>", strips one pair of matching quotes, and
// keeps addresses starting with "http" that do not contain own_domain (any address when own_domain
// is empty). The walk stops after kMaxRounds links or at a link with no closing '>'.
std::string SearchAddresses(std::string_view page, std::string_view own_domain, int max_results) {
  std::string_view t = page;
  const std::size_t results = FindNoCase(t, "Results <b>");
  if (results != npos) t = After(t, results);
  const std::size_t bold = FindNoCase(t, "<b>", results != npos ? 1 : 0);
  if (bold != npos) t = After(t, bold);
  std::string list;
  int kept = 0;
  for (int round = 0; round < kMaxRounds; ++round) {
    const std::size_t href = FindNoCase(t, "<a href=");
    if (href == npos) break;
    const std::size_t from = href + 8;
    const std::size_t close = t.find('>', from);
    if (close == npos) break;
    std::string address = Trim(t.substr(from, close - from));
    if (address.size() >= 2 && (address.front() == '"' || address.front() == '\'') && address.back() == address.front()) {
      address = address.substr(1, address.size() - 2);
    }
    t = After(t, close);
    const std::size_t end_a = FindNoCase(t, "</a>");
    t = end_a == npos ? std::string_view() : After(t, end_a + 4);
    const bool usable = LowerAscii(address.substr(0, 4)) == "http" &&
                        (own_domain.empty() || FindNoCase(address, own_domain) == npos);
    if (!usable) continue;
    // The count is raised before the address is added, so at most max_results - 1 addresses are
    // listed: with 5, the fifth usable one ends the loop.
    if (++kept >= max_results) break;
    list += " , " + address;
  }
  // Drops the first two bytes of the leading " , ", so the list keeps a leading space.
  return list.size() >= 2 ? list.substr(2) : list;
}

// Meanings follow the first "<b>" plus acronym: the text skips past it and 6 more bytes, then to
// the next such marker. Each meaning is the trimmed text from a "\">" to the next "</", with one
// leading "<b>" removed.
std::string AcronymMeanings(std::string_view page, std::string_view acronym) {
  const std::string marker = "<b>" + std::string(acronym);
  std::string_view t = page;
  const std::size_t first = FindNoCase(t, marker);
  if (acronym.empty() || first == npos) return {};
  t = After(t, first + marker.size() + 6);
  for (int i = 0; i < 2; ++i) t = DropBefore(t, marker);
  std::string out;
  for (int round = 0; round < kMaxRounds; ++round) {
    const std::size_t open = FindNoCase(t, "\">");
    if (open == npos) break;
    const std::size_t end = FindNoCase(t, "</", open + 2);
    if (end == npos) break;
    std::string_view taken = t.substr(open + 2, end - open - 2);
    t = After(t, end);
    t = DropBefore(t, marker);
    std::string meaning = Trim(taken);
    if (meaning.substr(0, 3) == "<b>") meaning = Trim(std::string_view(meaning).substr(3));
    // A meaning shorter than 2 bytes or starting with a tag ends the list, as does going past
    // kMaxResultChars (the last meaning is still kept).
    if (meaning.size() < 2 || meaning.front() == '<') break;
    out += meaning + ", ";
    if (out.size() > kMaxResultChars) break;
  }
  if (out.size() >= 2) out.resize(out.size() - 2);
  return ShownText(out);
}

// The title is the text between "<title>" and the next "</title>"; a page without both gives an
// empty result.
std::string PublicAddressOf(std::string_view page) {
  const std::size_t open = FindNoCase(page, "<title>");
  if (open == npos) return {};
  const std::size_t close = FindNoCase(page, "</title>", open + 7);
  if (close == npos) return {};
  const std::string_view title = page.substr(open + 7, close - open - 7);
  // The first word of the title that is a dotted IPv4 address.
  std::size_t pos = 0;
  while (pos < title.size()) {
    while (pos < title.size() && (title[pos] < '0' || title[pos] > '9')) ++pos;
    std::size_t end = pos;
    while (end < title.size() && ((title[end] >= '0' && title[end] <= '9') || title[end] == '.')) ++end;
    const std::string_view word = title.substr(pos, end - pos);
    if (IsIpv4Address(word)) return std::string(word);
    pos = end;
  }
  return {};
}

std::string LookupResult(const Lookup& l, std::string_view page, const WebServices& services) {
  switch (l.kind) {
    case LookupKind::kSearch:
      // The search server's own host is the excluded domain, so links back to it are not listed.
      return ShownText("Google Search Results for " + Quoted(l.text) + " are: " +
                       SearchAddresses(page, services.search.host, 5));
    case LookupKind::kPublicAddress: {
      // The address is only a check here; the line shown is the whole title.
      if (PublicAddressOf(page).empty()) return {};
      return ShownText(Between("<TITLE>", "</TITLE>", page));
    }
    case LookupKind::kUkWeather: return ShownText("The Summary for uk weather: " + UkWeather(page));
    case LookupKind::kPlaceWeather: {
      const std::string text = PlaceWeather(page);
      if (text.empty()) return ShownText("Search For " + Quoted(l.text) + " Found nothing");
      return ShownText("Search For " + Quoted(l.text) + " results: " + text);
    }
    case LookupKind::kDictionary: {
      const std::string text = DictionaryText(page);
      if (text.empty()) return "Dictionary Search Results found nothing!";
      return ShownText("Dictionary Search Results for " + Quoted(l.text) + " are: " + text);
    }
    case LookupKind::kAcronym: {
      const std::string text = AcronymMeanings(page, l.text);
      if (text.empty()) return ShownText("Nothing found for " + l.own_id + "'s " + Quoted(l.text) + " Search");
      return ShownText("Acronymn Results For " + Quoted(l.text) + " are: " + text);
    }
    case LookupKind::kNewsHeadlines: return ShownText("UK headlines: " + Headlines(page));
    case LookupKind::kNewsStory: return Story(page);
  }
  return {};
}

}  // namespace zorbit::web

// The look-ups as text: requests carry user text only URL-encoded, the
// parsers cut the service pages by their markers and never show more than
// the cap, the public address is an IPv4 address or nothing, and the
// address conversion rewrites each address once and keeps unresolved hosts.
#include <gtest/gtest.h>

#include <map>

#include "web/address_conversion.h"
#include "web/id_check.h"
#include "web/lookups.h"
#include "web/web_text.h"

namespace zorbit::web {
namespace {

// Both look-up hosts are fixed fake names, so each expected request below can show the exact path
// and the Host line with its port.
WebServices Services() {
  WebServices s;
  s.search = {"search.test", 80};
  s.weather = {"wap.test", 8080};
  return s;
}

// Digits are encoded too, so "7" becomes "%37". A space becomes "+", and CR, LF and the colon
// become "%0d", "%0a" and "%3a", which keeps any header text inside the query.
TEST(WebTextTest, UrlEncodeKeepsLettersAndFiveMarksAndEncodesTheRest) {
  EXPECT_EQ(UrlEncode("hello world"), "hello+world");
  EXPECT_EQ(UrlEncode("a7"), "a%37");
  EXPECT_EQ(UrlEncode("*-._@"), "*-._@");
  EXPECT_EQ(UrlEncode("x\r\nHost: evil"), "x%0d%0aHost%3a+evil");
}

TEST(WebTextTest, ShownTextIsOneCappedLine) {
  // Leading and trailing blanks are trimmed, and the CR LF and tab between "a" and "b" fold into
  // one space; a 5000-character input comes back at exactly kMaxResultChars.
  EXPECT_EQ(ShownText("  a\r\n\tb  "), "a b");
  EXPECT_EQ(ShownText(std::string(5000, 'z')).size(), kMaxResultChars);
}

TEST(LookupsTest, RequestsEncodeEveryUserTextSoNoHeaderCanBeInjected) {
  const WebServices s = Services();
  const std::string evil = "x\r\nX-Evil: 1";
  // Each kind must keep the CR LF of the user text out of the request and still end its head with
  // the blank line.
  for (LookupKind kind : {LookupKind::kSearch, LookupKind::kPlaceWeather, LookupKind::kDictionary,
                          LookupKind::kAcronym}) {
    const std::string request = LookupRequest({kind, evil, "me"}, s);
    EXPECT_EQ(request.find("\r\nX-Evil"), std::string::npos) << request;
    EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
  }
  // In this short query the space appears as "-", while the longer query checked next keeps "+",
  // so a search request's text depends on the query's length.
  EXPECT_EQ(LookupRequest({LookupKind::kSearch, "hello world", "me"}, s),
            "GET /search?q=hello-world&ie=ISO-8859-1&hl=en&meta= HTTP/1.0\r\nAccept: */*\r\n\r\n");
  const std::string long_query(30, 'a');
  EXPECT_NE(LookupRequest({LookupKind::kSearch, long_query + " b", "me"}, s).find(long_query + "+b"),
            std::string::npos);
  // The place name is encoded with "+" and sent as an HTTP/1.1 request, which is why the next
  // check expects a Host line carrying the port.
  EXPECT_NE(LookupRequest({LookupKind::kPlaceWeather, "New York", "me"}, s)
                .find("GET /weather/scripts/world.wml?l=New+York HTTP/1.1\r\nAccept: text/html"),
            std::string::npos);
  EXPECT_NE(LookupRequest({LookupKind::kPlaceWeather, "x", "me"}, s).find("Host: wap.test:8080\r\n"),
            std::string::npos);
  // No compressed answers are asked for.
  EXPECT_EQ(LookupRequest({LookupKind::kAcronym, "ASAP", "me"}, s).find("Accept-Encoding"), std::string::npos);
  // Only stories 1 to 5 are asked for.
  EXPECT_TRUE(LookupRequest({LookupKind::kNewsStory, "6", {}}, s).empty());
  EXPECT_FALSE(LookupRequest({LookupKind::kNewsStory, "5", {}}, s).empty());
}

TEST(LookupsTest, CommandArgumentsChooseTheLookup) {
  // WeatherLookup returns something testable as a bool, with kind and text members. "weathers"
  // gives nothing, so the command word must be followed by a space or ">".
  EXPECT_EQ(WeatherLookup("uk weather", "me")->kind, LookupKind::kUkWeather);
  EXPECT_EQ(WeatherLookup("weather> Paris", "me")->text, "Paris");
  EXPECT_FALSE(WeatherLookup("weathers", "me"));
  EXPECT_EQ(NewsLookup("news headlines")->kind, LookupKind::kNewsHeadlines);
  // The story number comes after "headline>" with no space needed.
  EXPECT_EQ(NewsLookup("headline>3")->text, "3");
  EXPECT_EQ(DictionaryLookup("dictionary>cat", "me")->text, "cat");
}

// The search page holds a link back to the search host (prefs) and six result links; only the four
// results after the marker are expected in the line.
TEST(LookupsTest, ParsersCutThePagesByTheirMarkers) {
  const WebServices s = Services();
  std::string search = "junk Results <b>1</b> of <b>9</b><a href=http://search.test/prefs>p</a>";
  for (int i = 1; i <= 6; ++i) search += "<a href=http://r" + std::to_string(i) + ".example/>x</a>";
  // Each case pairs a page with its expected line. The Oslo page splits "\xB0" and "C" into two
  // literals so C is not read as a hex digit, and the expected line shows that byte as a space.
  struct Case {
    Lookup lookup;
    std::string page;
    std::string line;
  } cases[] = {
      {{LookupKind::kSearch, "q", "me"}, search,
       "Google Search Results for \"q\" are: http://r1.example/ , http://r2.example/ , http://r3.example/ , "
       "http://r4.example/"},
      {{LookupKind::kUkWeather, {}, "me"}, "<p>\nSunny<br/>warm<br/><br/>more", "The Summary for uk weather: Sunnywarm"},
      {{LookupKind::kPlaceWeather, "Oslo", "me"}, "<p>\nOslo: 3\xB0" "C<br/>snow<a href=x>", "Search For \"Oslo\" results: Oslo: 3 Csnow"},
      {{LookupKind::kPlaceWeather, "nowhere", "me"}, "<p>\n <a href=x>", "Search For \"nowhere\" Found nothing"},
      {{LookupKind::kDictionary, "cat", "me"}, "x<br/><b>cat</b>  n.  a pet<br/><a href=y>", "Dictionary Search Results for \"cat\" are: cat n. a pet"},
      {{LookupKind::kDictionary, "zzz", "me"}, "no match", "Dictionary Search Results found nothing!"},
      {{LookupKind::kAcronym, "ASAP", "me"},
       "<h1><b>ASAP</b></h1><tr><td><b>ASAP</b></td><td><a href=\"m\">As Soon</a></td></tr>"
       "<tr><td><b>ASAP</b></td><td><a href=\"m\">Always Say</a></td></tr></table>",
       "Acronymn Results For \"ASAP\" are: As Soon, Always Say"},
      {{LookupKind::kAcronym, "QQ", "me"}, "<html>nothing</html>", "Nothing found for me's \"QQ\" Search"},
      {{LookupKind::kNewsHeadlines, {}, {}},
       "<a href='1'>One</a><a href='2'>Two</a><a href='3'>3</a><a href='4'>4</a><a href='5'>5</a><a href='6'>6</a>",
       "UK headlines: one[1], two[2], 3[3], 4[4], 5[5]"},
      {{LookupKind::kNewsStory, "2", {}}, "<b>Title</b><br/><br/>Body\r\n text<br/><a href=x>", "Title: Body text"},
      {{LookupKind::kPublicAddress, {}, {}}, "<TITLE>Current IP: 10.1.2.3</TITLE>", "Current IP: 10.1.2.3"},
      {{LookupKind::kPublicAddress, {}, {}}, "<title>Current IP: <script>x</script></title>", ""},
  };
  // The page is streamed on failure because it is the input that most often explains a wrong cut.
  for (const Case& c : cases) EXPECT_EQ(LookupResult(c.lookup, c.page, s), c.line) << c.page;
}

TEST(LookupsTest, APageWithoutMarkersShowsAtMostTheCap) {
  // A 100000-character page with no markers checks that every kind still caps what it shows, even
  // when its cuts find nothing.
  const std::string page(100000, 'z');
  for (LookupKind kind : {LookupKind::kSearch, LookupKind::kUkWeather, LookupKind::kPlaceWeather,
                          LookupKind::kDictionary, LookupKind::kAcronym, LookupKind::kNewsHeadlines,
                          LookupKind::kNewsStory}) {
    EXPECT_LE(LookupResult({kind, "w", "me"}, page, Services()).size(), kMaxResultChars);
  }
}

TEST(LookupsTest, ThePublicAddressIsOnlyAnIpv4Address) {
  EXPECT_EQ(PublicAddressOf("<title>Current IP: 192.168.1.20</title>"), "192.168.1.20");
  // Rejected in turn: an octet over 255, three parts, no title, a leading zero in an octet, and an
  // end tag before the start tag.
  for (const char* page : {"<title>Current IP: 999.1.1.1</title>", "<title>1.2.3</title>", "no title",
                           "<title>01.2.3.4</title>", "</title><title>"}) {
    EXPECT_EQ(PublicAddressOf(page), "") << page;
  }
}

TEST(AddressConversionTest, EachAddressIsRewrittenOnceAndUnresolvedHostsStay) {
  std::map<std::string, int> asked;
  // The resolver counts every host it is asked about, so the test can check how often each address
  // is looked up.
  const HostResolver resolve = [&](const std::string& host) {
    ++asked[host];
    if (host == "example.com") return std::string("93.184.216.34");
    // A resolver answering with text holding the host again cannot loop.
    if (host == "echo.net") return std::string("echo.net.1.2");
    return std::string();
  };
  EXPECT_EQ(ConvertAddresses("see http://www.example.com/a and www.example.com too", resolve),
            "see http://93.184.216.34/a and http://93.184.216.34 too");
  // Unresolved hosts stay; the last pass still drops "http://" and turns
  // "www." into "http://", over the whole text.
  EXPECT_EQ(ConvertAddresses("go www.nowhere.invalid/x or http://echo.net", resolve),
            "go http://nowhere.invalid/x or echo.net");
  EXPECT_EQ(ConvertAddresses("at http://example.com/x", resolve), "at 93.184.216.34/x");
  // Dotted numbers are passed over.
  EXPECT_EQ(ConvertAddresses("http://1.2.3.4.5 plain", resolve), "1.2.3.4.5 plain");
  // Three asks: the two occurrences in the first text and the one in the third. Each address in
  // the text is resolved once, and the rewritten text is not searched again.
  EXPECT_EQ(asked["example.com"], 3);
  EXPECT_EQ(AddressHost("http://www.a.org/path"), "a.org");
  EXPECT_EQ(AddressHost("www.b.net"), "b.net");
}

TEST(IdCheckTest, TheAnswerGivesTheVerdictAndAnEmptyAnswerIsAFailure) {
  // With "ok", the verdict is free when the id itself is among the names in the answer and taken
  // when it is not; "error" gives illegal, and blank or unrelated text gives no answer.
  const std::pair<const char*, const char*> cases[] = {
      {"ok:0:free_one,free_one_1\n", kIdFree},
      {"ok:0:someone_1,someone_2\n", kIdTaken},
      {"error:130:can not suggest a name\n", kIdIllegal},
      {"", kIdNoAnswer},
      {"  \r\n", kIdNoAnswer},
      {"<html>maintenance</html>", kIdNoAnswer},
  };
  for (const auto& [answer, verdict] : cases) {
    // The id is picked to match the answer: "free_one" for the answers naming it, "someone"
    // otherwise.
    const std::string id = std::string(answer).find("free_one") != std::string::npos ? "free_one" : "someone";
    EXPECT_EQ(IdCheckVerdict(answer, id), verdict) << answer;
  }
  const std::string request = IdCheckRequest("Evil\r\nX: 1", {"acct.test", 80}, "Y=v\r\n");
  EXPECT_EQ(request.find("\r\nX: 1"), std::string::npos);
  // The id is lowercased before encoding, so "Evil" becomes "evil" and the digit 1 becomes "%31".
  EXPECT_NE(request.find("?l=evil%0d%0ax%3a+%31&"), std::string::npos);
  // The head ends with the cookie line; the cookie follows once more.
  EXPECT_TRUE(request.ends_with("Cookie: B=qmtar7wx318j9&b=2; C=mg=1; Y=v;\r\n\r\nY=v\r\n\r\n")) << request;
}

}  // namespace
}  // namespace zorbit::web

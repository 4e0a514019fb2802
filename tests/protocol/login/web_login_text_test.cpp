// UrlEncode, the web login request and the parsing of the server's answer.
#include <gtest/gtest.h>

#include "protocol/login/url_encode.h"
#include "protocol/login/web_login.h"

namespace zorbit {
namespace {

// Letters, digits and the listed punctuation pass through, a space becomes a plus, and every other
// byte, including ~ and NUL, becomes a percent sign and two uppercase hex digits; empty input
// stays empty.
TEST(UrlEncode, KeepsListedBytesAndEscapesTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"abcXYZ019", "abcXYZ019"},
      {"a&b", "a&b"},
      {"two words", "two+words"},
      {"~", "%7E"},
      {"$-_@.&+!*\"'(),;/#?:", "$-_@.&+!*\"'(),;/#?:"},
      {"%=<>", "%25%3D%3C%3E"},
      {std::string("\x00\xFF\x80", 3), "%00%FF%80"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

// The id's underscore becomes %5F, while the password and the done address go in unchanged, as the
// caller already encoded the password.
TEST(WebLoginRequest, HasTheExactLinesAndEscapesUnderscoresInTheId) {
  const std::string r = BuildWebLoginRequest("my_id", "login.example", "p%25w", "http://x/");
  EXPECT_EQ(r,
            "GET /config/login?.tries=1&.src=chat&.last=&promo=&lg=us&.intl=us&.bypass=&.chkP=Y&.done="
            "http://x/&login=my%5Fid&passwd=p%25w HTTP/1.1\r\n"
            "Accept: */*\r\n"
            "Accept-Language: en-us\r\n"
            "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.1)\r\n"
            "Host: login.example\r\n"
            "Connection: close\r\n"
            "\r\n");
}

// 302, 403 and 404 answers count as refusals and a 200 does not; an empty or unparsable answer is
// not treated as a refusal either.
TEST(WebLoginRequest, TunnelRequestAndProxyRefusals) {
  EXPECT_EQ(BuildWebLoginTunnelRequest("h", 8080), "CONNECT h:8080 HTTP/1.0\r\nHost: h\r\n\r\n");
  EXPECT_TRUE(ProxyAnswerRefuses("HTTP/1.0 403 Forbidden\r\n\r\n"));
  EXPECT_TRUE(ProxyAnswerRefuses("HTTP/1.0 302 Found\r\n"));
  EXPECT_TRUE(ProxyAnswerRefuses("HTTP/1.1 404 Not Found\r\n\r\n"));
  EXPECT_FALSE(ProxyAnswerRefuses("HTTP/1.0 200 Connection established\r\n\r\n"));
  EXPECT_FALSE(ProxyAnswerRefuses(""));
  EXPECT_FALSE(ProxyAnswerRefuses("garbage"));
}

// Three Set-Cookie headers, B, Y and T, each with attributes after its first semicolon.
constexpr const char* kGoodAnswer =
    "HTTP/1.1 302 Found\r\n"
    "Set-Cookie: B=abc&b=3; expires=Thu, 15 Apr 2038 20:00:00 GMT; path=/\r\n"
    "Set-Cookie: Y=v=1&n=q&l=me/o; path=/\r\n"
    "Set-Cookie: T=z=tok&a=QAE; path=/\r\n"
    "\r\n";

// Each cookie's value is taken up to its first semicolon and the result is B, Y, T and then Y
// again, each ending in a semicolon and separated by spaces.
TEST(WebLoginCookie, BuildsTheFourPartCookieText) {
  const std::string cookie = ParseWebLoginCookie(kGoodAnswer);
  EXPECT_EQ(cookie, "B=abc&b=3; Y=v=1&n=q&l=me/o; T=z=tok&a=QAE; Y=v=1&n=q&l=me/o;");
  EXPECT_TRUE(IsGoodCookie(cookie));
}

TEST(WebLoginCookie, BadAnswersGiveNoUsableCookie) {
  const std::string good(kGoodAnswer);
  // Ends right after Y=v=1, before the rest of the Y value and its semicolon.
  const std::string cut = good.substr(0, good.find("Y=v") + 5);  // inside the Y cookie
  const std::string huge_line = "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(1 << 20, 'a');
  const std::string cases[] = {
      "",
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",  // no Set-Cookie
      "HTTP/1.1 302 Found\r\nSet-Cookie: B=abc; expires=x\r\n\r\n",  // wrong password: no Y
      "Set-Cookie:",                                              // ends after the header name
      "Set-Cookie: Set-Cookie",                                   // second header without colon
      "Set-Cookie: a\r\nSet-Cookie:",                             // second cookie past the end
      "Set-Cookie: a\r\nSet-Cookie: Y=v no semicolon",
      cut,
      huge_line,
  };
  for (const auto& answer : cases) {
    const std::string cookie = ParseWebLoginCookie(answer);
    EXPECT_FALSE(IsGoodCookie(cookie)) << answer.substr(0, 80);
  }
  // An empty answer still gives three spaces rather than an empty string, so an emptiness check
  // alone would not catch the failure.
  EXPECT_EQ(ParseWebLoginCookie(""), "   ");
  EXPECT_FALSE(IsGoodCookie("    "));
}

}  // namespace
}  // namespace zorbit

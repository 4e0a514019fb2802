/*
 * Handles the web login and its cookies. WebLoginAnswer parses the login query, checks the
 * password with the accounts and answers with a 302 that always sets the B cookie, plus Y (the
 * lower-case id) and T (a token) when the password matches. VerifyCookie reads the id from Y and
 * the token from T and recomputes the token from the account's password, returning the lower-case
 * id or an empty string. Because the token is derived from the id and password, nothing about a
 * session is stored.
 */
#include "devserver/web_cookies.h"

#include "protocol/cryptlib/sha256.h"

namespace zorbit::devserver {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text after `name` up to the next '&' or ';' (or the end).
std::string_view ValueAfter(std::string_view text, std::string_view name) {
  const std::size_t at = text.find(name);
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + name.size());
  const std::size_t end = rest.find_first_of("&;");
  return rest.substr(0, end);
}

constexpr std::string_view kTokenKey = "T=z=";

}  // namespace

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::map<std::string, std::string> ParseQuery(std::string_view target) {
  std::map<std::string, std::string> out;
  const std::size_t q = target.find('?');
  if (q == std::string_view::npos) return out;
  std::string_view rest = target.substr(q + 1);
  // At most 64 pairs are kept. A pair without '=' is skipped, and a repeated name keeps its last
  // value.
  while (!rest.empty() && out.size() < 64) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    out[UrlDecode(pair.substr(0, eq))] = UrlDecode(pair.substr(eq + 1));
  }
  return out;
}

std::string CookieToken(std::string_view id, std::string_view password) {
  std::string seed = "zorbit-cookie|";
  seed.append(LowerAscii(id)).append("|").append(password);
  // The first 32 hex digits of SHA-256 over "zorbit-cookie|", the lower-case id, "|" and the
  // password. The id's case never changes the token.
  return cryptlib::Sha256Hex(seed).substr(0, 32);
}

std::string WebLoginAnswer(const Accounts& accounts, std::string_view target) {
  const auto query = ParseQuery(target);
  const auto find = [&](const char* key) {
    const auto it = query.find(key);
    return it == query.end() ? std::string{} : it->second;
  };
  const std::string id = find("login");
  const std::string password = find("passwd");
  const std::string done = find(".done");
  // Ids go into the cookie text; keep them to what a cookie value can hold.
  bool id_ok = !id.empty() && id.size() <= 64;
  for (char c : id) {
    if (c == ';' || c == '&' || c == ' ' || c == '=' || static_cast<unsigned char>(c) < 0x21) id_ok = false;
  }
  const auto expected = id_ok ? accounts.PasswordOf(id) : std::nullopt;
  const bool good = expected.has_value() && *expected == password;

  // The B cookie is set on every answer, good login or not.
  const std::string browser = cryptlib::Sha256Hex("b|" + id).substr(0, 13);
  std::string answer = "HTTP/1.1 302 Found\r\n";
  answer += "Server: zorbit-devserver\r\n";
  answer += "Set-Cookie: B=" + browser +
            "&b=3&s=q4; expires=Thu, 15 Apr 2038 20:00:00 GMT; path=/; domain=127.0.0.1\r\n";
  if (good) {
    const std::string lower = LowerAscii(id);
    answer += "Set-Cookie: Y=v=1&n=zorbitdev&l=" + lower +
              "/o&p=m2&r=ch&lg=us&intl=us; path=/; domain=127.0.0.1\r\n";
    answer += "Set-Cookie: T=z=" + CookieToken(lower, *expected) +
              "&a=QAE&sk=DAA&d=c2wBTV; path=/; domain=127.0.0.1\r\n";
  }
  // Both outcomes redirect to .done, or to "/" without one; a failed login differs only by the
  // missing Y and T cookies.
  answer += "Location: " + (done.empty() ? std::string("/") : done) + "\r\n";
  answer += "Connection: close\r\n";
  answer += "Content-Length: 0\r\n\r\n";
  return answer;
}

std::string VerifyCookie(const Accounts& accounts, std::string_view cookie) {
  const std::size_t y = cookie.find("Y=v=");
  if (y == std::string_view::npos) return {};
  // Example: "Y=v=1&n=zorbitdev&l=joe/o&p=m2" gives "joe", the value up to '/'. The token is the
  // text after "T=z=" up to the next '&' or ';'. If either is empty, no user is returned.
  std::string_view id = ValueAfter(cookie.substr(y), "&l=");
  const std::size_t slash = id.find('/');
  id = id.substr(0, slash);
  const std::string_view token = ValueAfter(cookie, kTokenKey);
  if (id.empty() || token.empty()) return {};
  const auto password = accounts.PasswordOf(id);
  // The token is recomputed from the account's current password, so changing a password makes
  // older cookies fail here.
  if (!password || CookieToken(id, *password) != token) return {};
  return LowerAscii(id);
}

}  // namespace zorbit::devserver

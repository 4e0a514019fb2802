#pragma once
// The web cookie login as the bundled server plays it.
//
// The answer to a good login carries three "Set-Cookie" lines, B (with an
// "expires" attribute), Y ("Y=v=1&...&l=<id>/o...") and T ("T=z=<token>..."),
// which is the shape the client's cookie parser reads. A wrong password gets
// the B cookie alone, so the client finds no Y cookie. The T token is a hash
// of the id and the password: the chat port checks a cookie without keeping
// state, and a cookie survives a restart of the server.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/accounts.h"

namespace zorbit::devserver {

// "%XX" and "+" decoded; a bad escape is kept as it is.
std::string UrlDecode(std::string_view text);

// The query parameters of a request target ("/path?a=1&b=2"), decoded.
// At most 64 parameters are kept.
std::map<std::string, std::string> ParseQuery(std::string_view target);

// The T token for an account.
std::string CookieToken(std::string_view id, std::string_view password);

// The whole HTTP answer to "GET /config/login?..." (request line `target`).
std::string WebLoginAnswer(const Accounts& accounts, std::string_view target);

// The id a cookie text vouches for, when its Y and T parts belong together
// and the account still has that password. Empty otherwise.
std::string VerifyCookie(const Accounts& accounts, std::string_view cookie);

}  // namespace zorbit::devserver

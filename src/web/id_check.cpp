/*
 * Builds the raw HTTP request that asks the account server whether a chat ID is free, and reads
 * the server's answer body into one of the four verdict labels of the header; sending the request
 * and reading the answer happen elsewhere.
 */
#include "web/id_check.h"

#include "platform/http/http_fetch.h"
#include "web/web_text.h"

namespace zorbit::web {

std::string IdCheckRequest(std::string_view id, const WebEndpoint& server, std::string_view cookie) {
  // The ID is lowered before URL-encoding, so any casing of the typed ID sends the same query.
  return "GET /config/isp_suggest_email?l=" + UrlEncode(LowerAscii(id)) +
         "&fname=Zorbit&lname=User&zip=12345&max=3&.src=pg HTTP/1.1\r\n"
         "Referer: http://" + HostLine(server) + "/\r\n"
         "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/msword, applica tion/vnd.ms-excel, "
         "application/vnd.ms-powerpoint, */*\r\n"
         "Accept-Language: en-us\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 5.01; Windows 98)\r\n"
         "Host: " + HostLine(server) + "\r\n"
         "Cookie: B=qmtar7wx318j9&b=2; C=mg=1; " + HttpHeaderValue(cookie) + ";\r\n\r\n" +
         // The service expects the login cookie once more after the head.
         HttpHeaderValue(cookie) + "\r\n\r\n";
}

std::string IdCheckVerdict(std::string_view answer, std::string_view id) {
  const std::string lower = LowerAscii(answer);
  const std::size_t ok = lower.find("ok:0:");
  if (Trim(lower).empty() || (ok == std::string::npos && lower.find("error:") == std::string::npos)) {
    return kIdNoAnswer;
  }
  // Example: "OK:0:alice,bob\n" lowers to "ok:0:alice,bob\n"; the last byte is dropped, then the 5
  // bytes of "ok:0:", leaving "alice,bob" and first = "alice", which is compared with the ID as
  // typed, not lowered.
  const std::size_t from = ok == std::string::npos ? 0 : ok;
  std::string rest = lower.substr(from, lower.size() - 1 - from);
  rest = rest.size() > 5 ? rest.substr(5) : std::string();
  if (lower.find("error:130:can not suggest a name") != std::string::npos) return kIdIllegal;
  const std::size_t comma = rest.find(',');
  const std::string first = comma == std::string::npos ? std::string() : rest.substr(0, comma);
  return first != id ? kIdTaken : kIdFree;
}

}  // namespace zorbit::web

#pragma once
// The web buddy-list edits of the "Online Friends" pop-up ("Add Buddy",
// "Remove Buddy"): the HTTP request each sends to the messenger service's
// web configuration host with the login cookie, and how its answer is
// judged. The request runs as a worker job (FetchHttp, platform/http).
//
// The id and the return address are URL-encoded (every byte but letters,
// digits and "-._~" as %XX), so an id cannot add parameters or break the
// request line; the cookie loses any CR or LF. No Accept-Encoding is sent:
// the answer reader takes no compressed bodies. An edit succeeded when the
// status line says 200, nothing else in the answer counts.
#include <QtGlobal>

#include <string>
#include <string_view>

#include "platform/http/http_fetch.h"

namespace zorbit {

struct BuddyWebServer {
  std::string host = "127.0.0.1";
  quint16 port = 8080;
};

// "[Servers]" BuddyWebHost / BuddyWebPort of config.ini in the program
// folder, defaulting to the bundled server's web port on loopback.
BuddyWebServer LoadBuddyWebServer();

// Every byte but A-Z a-z 0-9 - . _ ~ as "%" and two upper-case hex digits.
std::string UrlEncodeStrict(std::string_view text);

std::string BuildWebAddRequest(const BuddyWebServer& server, std::string_view id, std::string_view cookie);
std::string BuildWebRemoveRequest(const BuddyWebServer& server, std::string_view id, std::string_view cookie);

// The worker job of one edit: the whole request within 20 s, the answer at
// most 64 KiB.
HttpFetchJob WebEditJob(const BuddyWebServer& server, std::string request);

// The edit took effect: a complete answer whose status is 200.
bool WebEditSucceeded(const HttpFetchResult& result);

}  // namespace zorbit

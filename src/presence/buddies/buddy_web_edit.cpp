/*
 * Builds the two HTTP requests that add or remove a buddy through the messenger service's web
 * configuration page, and the worker job that carries one of them. The server comes from
 * config.ini through LoadBuddyWebServer; each request URL-encodes the id and the "/chat/" return
 * address with UrlEncodeStrict and sends the login cookie. The add is a form POST with a counted
 * body, the remove a GET with everything in its query string. The result of a job is judged by
 * WebEditSucceeded.
 */
#include "presence/buddies/buddy_web_edit.h"

#include "platform/profile_file.h"

namespace zorbit {
namespace {

// Fixed header lines sent as they stand by both requests.
constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, application/msword, */*";
constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)";
// 20000 ms for the whole fetch; 64 * 1024 = 65536 bytes of answer at most.
constexpr int kEditDeadlineMs = 20000;
constexpr std::size_t kEditAnswerCap = 64 * 1024;

std::string HostHeader(const BuddyWebServer& server) { return HttpHostValue(server.host, server.port); }
// The configuration page (Referer) and the page to return to.
std::string ConfigPage(const BuddyWebServer& server) { return "http://" + HostHeader(server) + "/config/set_buddygrp"; }
std::string ReturnAddress(const BuddyWebServer& server) { return "http://" + HostHeader(server) + "/chat/"; }

}  // namespace

BuddyWebServer LoadBuddyWebServer() {
  BuddyWebServer out;
  LoadConfigServer("BuddyWebHost", "BuddyWebPort", out.host, out.port);
  return out;
}

std::string UrlEncodeStrict(std::string_view text) {
  // The high nibble then the low one: a space (0x20) becomes "%20", a comma "%2C".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three bytes per input byte is the most any byte can need.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string BuildWebAddRequest(const BuddyWebServer& server, std::string_view id, std::string_view cookie) {
  // The body ends in CRLF, and those two bytes are counted in Content-Length since it is taken
  // from body.size().
  const std::string body = ".done=" + UrlEncodeStrict(ReturnAddress(server)) +
                           "&.old_bg=Chat&.src=&.partner=&.bg=Chat&.bdl=" + UrlEncodeStrict(id) +
                           "&.amsg=hi&.id=chat_pf_1&.add=+Add+Friend+&.new_bg=Chat\r\n";
  std::string r = "POST /config/set_buddygrp HTTP/1.1\r\n";
  r += std::string(kAccept) + "\r\n";
  r += "Referer: " + ConfigPage(server) + "\r\n";
  r += "Accept-Language: en-au\r\n";
  r += "Content-Type: application/x-www-form-urlencoded\r\n";
  r += std::string(kUserAgent) + "\r\n";
  r += "Host: " + HostHeader(server) + "\r\n";
  // Taken from the finished body, so the body must not change after this line.
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  r += "Connection: Close\r\n";
  r += "Cache-Control: no-cache\r\n";
  r += "Cookie: " + HttpHeaderValue(cookie) + "\r\n";
  r += "\r\n";
  r += body;
  return r;
}

std::string BuildWebRemoveRequest(const BuddyWebServer& server, std::string_view id, std::string_view cookie) {
  const std::string bdl = UrlEncodeStrict(id);
  const std::string done = UrlEncodeStrict(ReturnAddress(server));
  // A GET with no body, hence no Content-Type or Content-Length; the encoded id and return address
  // are reused in the Referer.
  std::string r = "GET /config/set_buddygrp?.done=" + done + "&.cmd=d&.src=&.bg=Chat&.bdl=" + bdl +
                  "&confirm=1 HTTP/1.1\r\n";
  r += std::string(kAccept) + "\r\n";
  r += "Referer: " + ConfigPage(server) + "?.src=&.cmd=d&.bg=Chat&.bdl=" + bdl + "&.done=" + done + "\r\n";
  r += "Accept-Language: en-au\r\n";
  r += std::string(kUserAgent) + "\r\n";
  r += "Host: " + HostHeader(server) + "\r\n";
  r += "Connection: Close\r\n";
  r += "Cookie: " + HttpHeaderValue(cookie) + "\r\n";
  r += "\r\n";
  return r;
}

HttpFetchJob WebEditJob(const BuddyWebServer& server, std::string request) {
  HttpFetchJob job;
  job.host = server.host;
  job.port = server.port;
  job.request = std::move(request);
  // Connecting gets 10 s of the 20 s the whole job may take.
  job.connect_ms = 10000;
  job.overall_ms = kEditDeadlineMs;
  job.limits.max_body = kEditAnswerCap;
  return job;
}

// Both a complete answer and status 200 are needed; a redirect such as 302 counts as failure.
bool WebEditSucceeded(const HttpFetchResult& result) { return result.answered() && result.status == 200; }

}  // namespace zorbit

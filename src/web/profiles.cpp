/*
 * Builds the profile page request, cuts the profile part out of the page, and reads the summary
 * fields and picture link from it. It also runs two fetches on the shared HTTP fetcher:
 * RunPageFetch returns a page body for ProfileBody and the summary functions to read.
 * RunPictureFetch checks a picture address with SplitAddress, fetches it and, once it decodes,
 * stores it at the given path, such as one from PictureCachePath. Failures come back as text from
 * FetchFailureText rather than as codes.
 */
#include "web/profiles.h"

#include "platform/http/http_fetch.h"
#include "platform/npos.h"
#include "web/picture_files.h"
#include "web/web_text.h"

namespace zorbit::web {
namespace {

// Caps set as each fetch's max_body: 1 MiB for pages, 4 MiB for pictures.
constexpr std::size_t kMaxPageBytes = 1024 * 1024;
constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

// The text of the first "<b>" .. "</b>" after `label`; "No Answer" when
// empty.
std::string BoldAfter(std::string_view body, std::string_view label) {
  std::string value;
  const std::size_t at = FindNoCase(body, label);
  if (at != npos) {
    // The bold tag is searched only after the label, so a label with an empty field takes the next
    // bold text on the page.
    const std::size_t open = FindNoCase(body, "<b>", at + label.size());
    const std::size_t close = open == npos ? npos : FindNoCase(body, "</b>", open + 3);
    if (close != npos) value = ShownText(StripTags(body.substr(open + 3, close - open - 3)));
  }
  return value.empty() ? "No Answer" : value;
}

}  // namespace

std::string ProfileRequest(std::string_view id, const WebEndpoint& server, std::string_view cookie) {
  // No Accept-Encoding: the shared reader takes identity answers only.
  return "GET /" + UrlEncode(id) +
         " HTTP/1.1\r\n"
         "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
         "application/msword, */*\r\n"
         "Accept-Language: en-au\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)\r\n"
         "Host: " + HostLine(server) + "\r\n"
         "Connection: Keep-Alive\r\n"
         "Cookie: " + HttpHeaderValue(cookie) + "\r\n\r\n";
}

std::string ProfileBody(std::string_view page) {
  const std::size_t start = FindNoCase(page, kProfileStartMarker);
  if (start == npos) return {};
  const std::size_t end = FindNoCase(page, kProfileEndMarker, start);
  // The 7 bytes before the end marker are dropped too, so an end marker closer than 7 bytes to the
  // start gives an empty body. Example: start 100, end 500 gives bytes 100 to 492.
  if (end == npos || end < start + 7) return {};
  return std::string(page.substr(start, end - 7 - start));
}

std::string PictureLinkPrefix(const WebEndpoint& picture_server) {
  return "<a href=\"http://" + HostLine(picture_server);
}

std::string PictureLink(std::string_view body, std::string_view prefix) {
  const std::size_t at = FindNoCase(body, prefix);
  if (at == npos) return {};
  const std::size_t from = at + 9;  // after `<a href="`
  const std::size_t quote = body.find('"', from);
  if (quote == npos) return {};
  return std::string(body.substr(from, quote - from));
}

std::string SummaryPictureAddress(std::string_view body, std::string_view prefix) {
  const std::size_t link = FindNoCase(body, prefix);
  if (link == npos) return {};
  const std::size_t from = link + 9;
  const std::size_t end = body.find("\">", from);
  // Unlike PictureLink it ends at `">`, and a text shorter than 5 bytes counts as no picture.
  if (end == npos || end - from < 5) return {};
  return ShownText(body.substr(from, end - from));
}

std::string ProfilePictureLine(std::string_view body, std::string_view prefix, std::string_view id) {
  const std::string picture = SummaryPictureAddress(body, prefix);
  if (picture.empty()) return ShownText("No Picture Found for " + std::string(id));
  return ShownText("Profile Picture: " + picture);
}

std::string ProfileSummary(std::string_view body, std::string_view prefix) {
  std::string date;
  const std::size_t updated = FindNoCase(body, "Last Updated");
  if (updated != npos) {
    // 12 is the length of "Last Updated"; without "</font>" the date is the next 64 bytes at most,
    // with leading colons and spaces removed.
    const std::size_t from = updated + 12;
    const std::size_t end = FindNoCase(body, "</font>", from);
    std::string_view d = body.substr(from, end == npos ? 64 : end - from);
    while (!d.empty() && (d.front() == ':' || d.front() == ' ')) d.remove_prefix(1);
    date = ShownText(StripTags(d));
  }
  const std::string picture = SummaryPictureAddress(body, prefix);
  return ShownText("info...Last Updated: " + date + " Name: " + BoldAfter(body, "Name:") +
                   " Location: " + BoldAfter(body, "Location:") + " Age: " + BoldAfter(body, "Age:") +
                   " Marrital Status: " + BoldAfter(body, "Marital") + " Occupation: " +
                   BoldAfter(body, "Occupation:") + " Profile Pic: " + picture);
}

std::string PictureCachePath(const std::string& folder, std::string_view id, std::string_view address) {
  const std::size_t slash = address.rfind('/');
  const std::string_view file = slash == npos ? address : address.substr(slash + 1);
  const std::size_t dot = file.find('.');
  if (dot == npos) return {};
  const std::string ext = LowerAscii(file.substr(dot, 4));
  if (ext != ".jpg" && ext != ".gif" && ext != ".bmp" && ext != ".png") return {};
  return PathInFolder(folder, std::string(id) + ext);
}

bool SplitAddress(std::string_view address, WebAddress& out) {
  if (LowerAscii(address.substr(0, 7)) != "http://") return false;
  std::string_view rest = address.substr(7);
  const std::size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  out.path = slash == npos ? std::string() : std::string(rest.substr(slash + 1));
  const std::size_t colon = authority.find(':');
  out.host = std::string(authority.substr(0, colon));
  out.port = 80;
  if (colon != npos) {
    const std::string_view digits = authority.substr(colon + 1);
    // At most 5 digits keeps std::stoi in range before the 1 to 65535 check.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != npos) return false;
    const int port = std::stoi(std::string(digits));
    if (port < 1 || port > 65535) return false;
    out.port = static_cast<quint16>(port);
  }
  // Spaces, control bytes and "@" in the host, or spaces, control bytes and DEL in the path, make
  // the address unusable, so no CR or LF reaches the request.
  if (out.host.empty() || out.host.size() > 255) return false;
  for (char c : out.host)
    if (static_cast<unsigned char>(c) <= ' ' || c == '@') return false;
  for (char c : out.path)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

std::string WithScheme(const std::string& address) {
  return LowerAscii(address.substr(0, 7)) == "http://" ? address : "http://" + address;
}

std::string AddressRequest(const WebAddress& address) {
  return "GET /" + address.path + " HTTP/1.0\r\nHost: " + HostLine({address.host, address.port}) + "\r\n\r\n";
}

std::string FetchFailureText(int outcome, int status, int failure) {
  // The ints are cast back to HttpFetchOutcome and HttpAnswerFailure; a value outside the listed
  // outcomes gives "failed".
  switch (static_cast<HttpFetchOutcome>(outcome)) {
    case HttpFetchOutcome::kAnswered: return "the server answered " + std::to_string(status);
    case HttpFetchOutcome::kConnectFailed: return "the server could not be reached";
    case HttpFetchOutcome::kSendFailed: return "the request could not be sent";
    case HttpFetchOutcome::kTimedOut: return "no complete answer in time";
    case HttpFetchOutcome::kCancelled: return "cancelled";
    case HttpFetchOutcome::kProxyRefused: return "the proxy refused the connection";
    case HttpFetchOutcome::kBadAnswer:
      return std::string("unusable answer (") + HttpAnswerFailureText(static_cast<HttpAnswerFailure>(failure)) + ")";
  }
  return "failed";
}

namespace {

// The fetch's byte count hook: hands the count to `received`, if any.
std::function<void(std::size_t)> CountInto(const ReceivedBytes& received) {
  if (!received) return {};
  return [received](std::size_t n) { received->store(n); };
}

}  // namespace

WebFetchOutcome RunPageFetch(const PageFetch& fetch, const CancelToken& cancel) {
  HttpFetchJob job;
  job.host = fetch.server.host;
  job.port = fetch.server.port;
  job.request = fetch.request;
  job.connect_ms = fetch.connect_ms;
  job.overall_ms = fetch.overall_ms;
  job.limits.max_body = kMaxPageBytes;
  job.on_received = CountInto(fetch.received);
  const HttpFetchResult answer = FetchHttp(job, cancel);
  WebFetchOutcome out;
  // Only a 200 answer counts; any other status reports its code through FetchFailureText.
  if (answer.answered() && answer.status == 200) {
    out.ok = true;
    out.text = answer.body;
  } else {
    out.error = FetchFailureText(static_cast<int>(answer.outcome), answer.status, static_cast<int>(answer.failure));
  }
  return out;
}

WebFetchOutcome RunPictureFetch(const PictureFetch& fetch, const CancelToken& cancel) {
  WebFetchOutcome out;
  WebAddress address;
  if (!SplitAddress(fetch.address, address)) {
    out.error = "not a picture address";
    return out;
  }
  HttpFetchJob job;
  job.host = address.host;
  job.port = address.port;
  job.request = AddressRequest(address);
  job.connect_ms = fetch.connect_ms;
  job.overall_ms = fetch.overall_ms;
  job.limits.max_body = kMaxPictureBytes;
  job.on_received = CountInto(fetch.received);
  const HttpFetchResult answer = FetchHttp(job, cancel);
  if (!answer.answered() || answer.status != 200) {
    out.error = FetchFailureText(static_cast<int>(answer.outcome), answer.status, static_cast<int>(answer.failure));
    return out;
  }
  // A body of 3 bytes or less, or one that does not decode within kMaxPictureSide, is not stored.
  // The parent folder is made just before writing, and the stored path is returned as the text.
  if (answer.body.size() <= 3 || DecodeBounded(answer.body).isNull()) {
    out.error = "the answer is no picture";
    return out;
  }
  const std::size_t slash = fetch.path.find_last_of('/');
  if (slash != std::string::npos) EnsureFolder(fetch.path.substr(0, slash));
  if (!StoreDownload(fetch.path, answer.body)) {
    out.error = "the picture could not be written";
    return out;
  }
  out.ok = true;
  out.text = fetch.path;
  return out;
}

}  // namespace zorbit::web

#pragma once
// Profile pages and profile pictures as text and worker functions: the
// profile request, the body cut out between its markers, the picture link,
// the summary line, the picture's cache name, and the downloads of profile
// pictures and of pictures clicked in the chat display.
//
// Ids and picture names from the server or a peer become file names only
// through PathInFolder (safe names, the resolved path in its folder). A
// picture is kept only from a complete 200 answer that decodes as a
// picture, written under ".$$$" and renamed, byte for byte.
#include <atomic>
#include <memory>
#include <QtGlobal>

#include <string>
#include <string_view>

#include "platform/worker_jobs.h"
#include "web/web_services.h"

namespace zorbit::web {

inline constexpr std::string_view kProfileStartMarker = "<font face=\"Arial\" size=\"+1\">";
inline constexpr std::string_view kProfileEndMarker = "<td width=\"1%\" valign=top>";

// The profile page request for `id` (URL-encoded) with the login cookie.
std::string ProfileRequest(std::string_view id, const WebEndpoint& server, std::string_view cookie);

// From the start marker up to 7 characters before the end marker; empty
// when either is missing or the end comes before the start.
std::string ProfileBody(std::string_view page);

// The picture link prefix: `<a href="http://` and the picture server.
std::string PictureLinkPrefix(const WebEndpoint& picture_server);
// The address after the prefix ("http://" included) up to the next
// double quote; empty when the body has none.
std::string PictureLink(std::string_view body, std::string_view prefix);

// "info...Last Updated: " ... " Profile Pic: " address.
std::string ProfileSummary(std::string_view body, std::string_view prefix);
// The summary's picture address: after the prefix's `<a href="` up to the
// next `">`; empty when there is none or it is shorter than 5 characters.
std::string SummaryPictureAddress(std::string_view body, std::string_view prefix);
// The summary's second form: "Profile Picture: " address, or "No Picture
// Found for " id.
std::string ProfilePictureLine(std::string_view body, std::string_view prefix, std::string_view id);

// "ProfilePics/" + id + the picture's extension (".jpg", ".gif", ".bmp",
// ".png"), inside `folder`; empty for an unsafe id or another extension.
std::string PictureCachePath(const std::string& folder, std::string_view id, std::string_view address);

// An address "http://host[:port]/path" split; false when it is none.
struct WebAddress {
  std::string host;
  quint16 port = 80;
  std::string path;  // without the leading "/"
};
bool SplitAddress(std::string_view address, WebAddress& out);
// `address` with "http://" in front unless it starts with it (any case).
std::string WithScheme(const std::string& address);
// A plain GET of an address split by SplitAddress (whose checks keep blanks
// and control characters out of the request line).
std::string AddressRequest(const WebAddress& address);

// The outcome of a page or picture fetch, with a plain-text reason.
struct WebFetchOutcome {
  bool ok = false;
  std::string text;  // the page (profiles); the stored path (pictures)
  std::string error;
};

// Optional on a fetch: the answer bytes received so far, written by the
// fetching thread, for a status line that shows them growing.
using ReceivedBytes = std::shared_ptr<std::atomic<std::size_t>>;

struct PageFetch {
  WebEndpoint server;
  std::string request;
  int connect_ms = 10000;
  int overall_ms = 20000;
  ReceivedBytes received;
};
// The body of a complete 200 answer, or the reason why not.
WebFetchOutcome RunPageFetch(const PageFetch& fetch, const CancelToken& cancel);

struct PictureFetch {
  std::string address;  // "http://host[:port]/path"
  std::string path;     // where the picture goes
  int connect_ms = 10000;
  int overall_ms = 20000;
  ReceivedBytes received;
};
WebFetchOutcome RunPictureFetch(const PictureFetch& fetch, const CancelToken& cancel);

// A plain text for a failed fetch ("the server answered 404", ...).
std::string FetchFailureText(int outcome, int status, int failure);

}  // namespace zorbit::web

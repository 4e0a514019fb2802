/*
 * Builds the room directory's HTTP/1.0 GET for either the category list or one category's rooms.
 * The request is wrapped in a fetch job with the directory's time and size limits. A fetched
 * answer is then turned into entries by the room directory parsers. The server comes from
 * config.ini or from the host box's text. The request, the job and the result check are used in
 * that order.
 */
#include "presence/room_lists/directory_fetch.h"

#include <charconv>

#include "platform/profile_file.h"
#include "presence/buddies/buddy_web_edit.h"

namespace zorbit {
namespace {

constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 [en] (Zorbit) ";

}  // namespace

RoomListServer LoadRoomListServer() {
  RoomListServer out;
  // out starts at the struct's loopback defaults and is passed to LoadConfigServer by reference.
  LoadConfigServer("RoomListHost", "RoomListPort", out.host, out.port);
  return out;
}

std::optional<RoomListServer> ServerFromHostBox(std::string_view text, quint16 fallback_port) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are trimmed, so a tab or other control byte at either end is refused by the loop
  // below.
  if (text.empty() || text.size() > 255) return std::nullopt;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
  }
  RoomListServer out;
  out.port = fallback_port;
  const std::size_t colon = text.rfind(':');
  // One colon: host and port; none, or more (an IPv6 address): the host.
  if (colon != std::string_view::npos && text.find(':') == colon) {
    const std::string_view digits = text.substr(colon + 1);
    int port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) return std::nullopt;
    out.port = static_cast<quint16>(port);
    text = text.substr(0, colon);
    if (text.empty()) return std::nullopt;
  }
  out.host = std::string(text);
  return out;
}

std::string BuildDirectoryRequest(const RoomListServer& server, DirectoryKind kind, std::string_view category,
                                  std::string_view cookie, std::string_view own_id) {
  const std::string host = HttpHostValue(server.host, server.port);
  const std::string referer = "Referer: http://" + host + "/c/roomlist/";
  std::string r;
  if (kind == DirectoryKind::kCategories) {
    r = "GET /c/roomlist/catfeed.html HTTP/1.0\r\n";
    r += referer + "\r\n";
    r += "Host: " + host + "\r\n";
    r += "Accept-Language: en..Accept: */*\r\n";
  } else {
    r = "GET /c/roomlist/feed.html?.rmcat=" + UrlEncodeStrict(category) + "&chat_client=Voice HTTP/1.0\r\n";
    r += referer + "\r\n";
    r += "Host: " + host + "\r\n";
    r += "Accept-Language: en\r\n";
    r += "Accept: */*\r\n";
  }
  r += std::string(kUserAgent) + "\r\n";
  r += "Cache-Control: no-cache\r\n";
  r += "Connection: Keep-Alive\r\n";
  r += "Cookie: " + HttpHeaderValue(cookie) + " CHT=chid=" + HttpHeaderValue(own_id) + "&face=\r\n";
  // The empty line ends the request head.
  r += "\r\n";
  return r;
}

HttpFetchJob DirectoryJob(const RoomListServer& server, std::string request) {
  HttpFetchJob job;
  job.host = server.host;
  job.port = server.port;
  job.request = std::move(request);
  job.connect_ms = kDirectoryConnectMs;
  job.overall_ms = kDirectoryDeadlineMs;
  // Only the body cap is set among the limits; the job's other fields keep their defaults.
  job.limits.max_body = kDirectoryBodyCap;
  return job;
}

std::optional<std::vector<DirectoryEntry>> DirectoryEntriesOf(DirectoryKind kind, const HttpFetchResult& result) {
  if (!result.answered() || result.status != 200) return std::nullopt;
  std::vector<DirectoryEntry> entries =
      kind == DirectoryKind::kCategories ? ParseRoomCategories(result.body) : ParseRoomList(result.body);
  // An empty parse counts as a failure, like an error status.
  if (entries.empty()) return std::nullopt;
  return entries;
}

}  // namespace zorbit

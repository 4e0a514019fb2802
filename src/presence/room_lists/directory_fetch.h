#pragma once
// The room directory's web requests and how their answers are judged. The
// fetch itself is a worker job (FetchHttp, platform/http): connected within
// 10 s (a connection that is not up yet is waited for, never skipped), the
// whole answer within 30 s, the body at most 4 MiB, so a server that never
// ends its head, sends a hundred megabytes or one byte a second ends the
// fetch without touching the lists.
//
// The category id goes into the query string URL-encoded, and the cookie
// and the id lose CR and LF, so nothing from the directory or the settings
// can add request lines.
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_fetch.h"
#include "presence/room_lists/room_directory.h"

namespace zorbit {

// "RoomCat": the categories; "RoomList": the rooms of one category.
enum class DirectoryKind { kCategories, kRooms };

struct RoomListServer {
  std::string host = "127.0.0.1";
  quint16 port = 8080;
};

// "[Servers]" RoomListHost / RoomListPort of config.ini in the program
// folder, defaulting to the bundled server's web port on loopback.
RoomListServer LoadRoomListServer();

// The host box's text: a host, or host ":" port; the port defaults to
// `fallback_port`. Nothing for a blank text, one with blanks or control
// bytes inside, or a bad port.
std::optional<RoomListServer> ServerFromHostBox(std::string_view text, quint16 fallback_port);

std::string BuildDirectoryRequest(const RoomListServer& server, DirectoryKind kind, std::string_view category,
                                  std::string_view cookie, std::string_view own_id);

inline constexpr int kDirectoryConnectMs = 10000;
inline constexpr int kDirectoryDeadlineMs = 30000;
inline constexpr std::size_t kDirectoryBodyCap = 4u << 20;

HttpFetchJob DirectoryJob(const RoomListServer& server, std::string request);

// The entries of an answer that may replace the list: a complete answer
// whose status is 200 and that holds at least one entry. Nothing otherwise
// (an error page, a failed or cut-off answer, an empty list).
std::optional<std::vector<DirectoryEntry>> DirectoryEntriesOf(DirectoryKind kind, const HttpFetchResult& result);

}  // namespace zorbit

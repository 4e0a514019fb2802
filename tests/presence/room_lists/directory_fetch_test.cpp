// The directory's requests, the host box, and which answers may replace a
// list.
#include "presence/room_lists/directory_fetch.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

// Builds one request of each kind and compares the bytes, so that text handed in for the cookie,
// the own id or the category can neither add a header line nor change the request line.
TEST(DirectoryFetch, RequestsCarryTheirLinesAndNothingInjected) {
  const RoomListServer server{"rooms.test", 8080};
  // The arguments after the kind are the category, the cookie text and the own id. The expected
  // bytes show that CR and LF are dropped from both, so "Y=1\r\nX: 2" becomes "Y=1X: 2" inside the
  // one Cookie line and "me\n" becomes "me". Port 8080 is written into both Referer and Host.
  const std::string cats = BuildDirectoryRequest(server, DirectoryKind::kCategories, "", "Y=1\r\nX: 2", "me\n");
  EXPECT_EQ(cats,
            "GET /c/roomlist/catfeed.html HTTP/1.0\r\n"
            "Referer: http://rooms.test:8080/c/roomlist/\r\n"
            "Host: rooms.test:8080\r\n"
            "Accept-Language: en..Accept: */*\r\n"
            "User-Agent: Mozilla/4.0 [en] (Zorbit) \r\n"
            "Cache-Control: no-cache\r\n"
            "Connection: Keep-Alive\r\n"
            "Cookie: Y=1X: 2 CHT=chid=me&face=\r\n"
            "\r\n");
  // With port 80 the port is left out of Referer and Host. The category is percent-encoded ('&'
  // becomes %26, '=' becomes %3D, ' ' becomes %20), so "12&x=1 HTTP" can neither add a query field
  // nor end the request line early.
  const std::string rooms =
      BuildDirectoryRequest(RoomListServer{"rooms.test", 80}, DirectoryKind::kRooms, "12&x=1 HTTP", "c", "me");
  // rfind with a start of 0 can only match at position 0, so this checks that the request begins
  // with these lines and ignores the rest.
  EXPECT_EQ(rooms.rfind("GET /c/roomlist/feed.html?.rmcat=12%26x%3D1%20HTTP&chat_client=Voice HTTP/1.0\r\n"
                        "Referer: http://rooms.test/c/roomlist/\r\nHost: rooms.test\r\n"
                        "Accept-Language: en\r\nAccept: */*\r\n",
                        0),
            0u)
      << rooms;
}

TEST(DirectoryFetch, TheHostBoxNamesAHostAndMaybeAPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    quint16 port;
  };
  // A bare host takes the default port, 8080 here. Spaces around the text are trimmed. A port must
  // be digits in 1..65535. The host may not be empty or hold a space or a line break. "::1", with
  // more than one colon, is taken whole as the host with the default port rather than split.
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1", 8080},      {" rooms.test:81 ", true, "rooms.test", 81},
      {"rooms.test:0", false, "", 0},              {"rooms.test:65536", false, "", 0},
      {"rooms.test:8x", false, "", 0},             {":81", false, "", 0},
      {"", false, "", 0},                          {"two words", false, "", 0},
      {"::1", true, "::1", 8080},                  {"bad\r\nhost", false, "", 0},
  };
  for (const Case& c : cases) {
    const auto server = ServerFromHostBox(c.text, 8080);
    // ASSERT stops at the first wrong case, so the dereferences below only run on a server that
    // was returned.
    ASSERT_EQ(server.has_value(), c.ok) << c.text;
    if (!server) continue;
    EXPECT_EQ(server->host, c.host);
    EXPECT_EQ(server->port, c.port);
  }
}

TEST(DirectoryFetch, OnlyA200AnswerWithEntriesReplacesAList) {
  struct Case {
    HttpFetchOutcome outcome;
    int status;
    const char* body;
    DirectoryKind kind;
    bool replaces;
  };
  // A list is replaced only when the outcome is kAnswered, the status is 200 and the body yields
  // at least one entry of the asked kind. A 200 error page, an empty 200 body, another status, or
  // kBadAnswer with an otherwise good 200 body all leave the old list.
  const Case cases[] = {
      {HttpFetchOutcome::kAnswered, 200, "1\t1\tA\n", DirectoryKind::kCategories, true},
      {HttpFetchOutcome::kAnswered, 200, "<html>Server error</html>", DirectoryKind::kCategories, false},
      {HttpFetchOutcome::kAnswered, 500, "1\t1\tA\n", DirectoryKind::kCategories, false},
      {HttpFetchOutcome::kAnswered, 404, "", DirectoryKind::kRooms, false},
      {HttpFetchOutcome::kAnswered, 200, "", DirectoryKind::kRooms, false},
      {HttpFetchOutcome::kAnswered, 200, "1\tA\t\t0\t1:1:1\n", DirectoryKind::kRooms, true},
      {HttpFetchOutcome::kBadAnswer, 200, "1\t1\tA\n", DirectoryKind::kCategories, false},
      {HttpFetchOutcome::kTimedOut, 0, "", DirectoryKind::kCategories, false},
      {HttpFetchOutcome::kConnectFailed, 0, "", DirectoryKind::kRooms, false},
  };
  for (const Case& c : cases) {
    HttpFetchResult r;
    r.outcome = c.outcome;
    r.status = c.status;
    r.body = c.body;
    EXPECT_EQ(DirectoryEntriesOf(c.kind, r).has_value(), c.replaces) << c.status << " " << c.body;
  }
}

}  // namespace
}  // namespace zorbit

// The web edits' requests and how their answers are judged.
#include "presence/buddies/buddy_web_edit.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

// Every request here is built for this one host and port, which is why the expected ".done"
// address in the remove request reads web.test:8080.
BuddyWebServer Server() { return BuddyWebServer{"web.test", 8080}; }

TEST(BuddyWebEdit, TheIdIsEncodedSoItCannotAddParametersOrLines) {
  // The id carries '&', '=', CR, LF, ':' and a space, and the cookie carries CR LF. The
  // expectations show each such byte of the id percent-encoded, while the cookie only loses CR and
  // LF, leaving "Evil: 1" joined to its last value.
  const std::string add = BuildWebAddRequest(Server(), "amy&.cmd=d\r\nX: 1", "Y=v=1; T=z=2\r\nEvil: 1");
  EXPECT_NE(add.find("&.bdl=amy%26.cmd%3Dd%0D%0AX%3A%201&.amsg=hi"), std::string::npos) << add;
  EXPECT_NE(add.find("Cookie: Y=v=1; T=z=2Evil: 1\r\n"), std::string::npos);
  EXPECT_EQ(add.find("Accept-Encoding"), std::string::npos);
  EXPECT_EQ(add.rfind("POST /config/set_buddygrp HTTP/1.1\r\n", 0), 0u);
  // The length counts the body exactly.
  const std::size_t body = add.find("\r\n\r\n") + 4;
  EXPECT_NE(add.find("Content-Length: " + std::to_string(add.size() - body) + "\r\n"), std::string::npos);

  // Removal is a GET whose query holds the encoded id ("b ob/..?" becomes "b%20ob%2F..%3F"), so
  // the request has no body and ends at the blank line.
  const std::string remove = BuildWebRemoveRequest(Server(), "b ob/..?", "c");
  EXPECT_EQ(remove.rfind("GET /config/set_buddygrp?.done=http%3A%2F%2Fweb.test%3A8080%2Fchat%2F&.cmd=d&.src=&.bg=Chat"
                         "&.bdl=b%20ob%2F..%3F&confirm=1 HTTP/1.1\r\n",
                         0),
            0u)
      << remove;
  EXPECT_EQ(remove.find("Accept-Encoding"), std::string::npos);
  EXPECT_EQ(remove.substr(remove.size() - 4), "\r\n\r\n");
}

TEST(BuddyWebEdit, OnlyAnAnswerWithStatus200Counts) {
  struct Case {
    HttpFetchOutcome outcome;
    int status;
    std::string body;
    bool ok;
  };
  // The 302 and 404 cases carry "200 OK" in their body and still fail, and kBadAnswer fails
  // despite status 200, so only the outcome and the status decide.
  const Case cases[] = {
      {HttpFetchOutcome::kAnswered, 200, "", true},
      {HttpFetchOutcome::kAnswered, 302, "200 OK", false},
      {HttpFetchOutcome::kAnswered, 404, "HTTP/1.1 200 OK", false},
      {HttpFetchOutcome::kBadAnswer, 200, "", false},
      {HttpFetchOutcome::kTimedOut, 0, "", false},
      {HttpFetchOutcome::kConnectFailed, 0, "", false},
  };
  for (const Case& c : cases) {
    HttpFetchResult r;
    r.outcome = c.outcome;
    r.status = c.status;
    r.body = c.body;
    EXPECT_EQ(WebEditSucceeded(r), c.ok) << c.status;
  }
}

}  // namespace
}  // namespace zorbit

// The CRVN address look-up's reading of the address file and the account
// operations' judging of the server's answer, plus the account job against
// loopback servers that answer partly, refuse, or never close.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "../packet_bytes.h"
#include "protocol/crvn/crvn_account.h"
#include "protocol/crvn/crvn_address.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

using testing::Cf;
using testing::CrvnBytes;
using testing::kNoCrvnSession;

struct AddressCase {
  const char* name;
  std::string body;
  std::optional<std::string> expected;
  friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

class CrvnAddressBody : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CrvnAddressBody, TakesOneTrimmedHostAfterTheMarker) {
  EXPECT_EQ(CrvnAddressFromBody(GetParam().body), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrvnAddressBody,
    ::testing::Values(AddressCase{"Plain", "$IP$10.1.2.3", "10.1.2.3"},
                      AddressCase{"TextBefore", "server list\r\n$IP$chat.example.org", "chat.example.org"},
                      AddressCase{"TrailingLineBreak", "$IP$10.1.2.3\r\n", "10.1.2.3"},
                      AddressCase{"Blanks", "$IP$  10.1.2.3  \n", "10.1.2.3"},
                      AddressCase{"OnlyFirstLine", "$IP$10.1.2.3\r\n<html>junk</html>", "10.1.2.3"},
                      AddressCase{"FirstMarkerCounts", "$IP$a.b$IP$c.d", "a.b$IP$c.d"},
                      AddressCase{"NoMarker", "10.1.2.3", std::nullopt},
                      AddressCase{"MarkerOnly", "$IP$", std::nullopt},
                      AddressCase{"TwoWords", "$IP$10.1.2.3 and more", std::nullopt},
                      AddressCase{"ControlByte", std::string("$IP$10.1\x01.2"), std::nullopt},
                      AddressCase{"TooLong", "$IP$" + std::string(256, 'a'), std::nullopt}));

TEST(CrvnAddress, OnlyACompleteOkAnswerCounts) {
  HttpFetchResult ok;
  ok.outcome = HttpFetchOutcome::kAnswered;
  ok.status = 200;
  ok.body = "$IP$10.9.8.7";
  EXPECT_EQ(CrvnAddressFromFetch(ok), "10.9.8.7");
  HttpFetchResult not_found = ok;
  not_found.status = 404;  // a 404 page that happens to hold the marker
  EXPECT_EQ(CrvnAddressFromFetch(not_found), std::nullopt);
  HttpFetchResult timed_out = ok;
  timed_out.outcome = HttpFetchOutcome::kTimedOut;
  EXPECT_EQ(CrvnAddressFromFetch(timed_out), std::nullopt);
  HttpFetchResult bad = ok;
  bad.outcome = HttpFetchOutcome::kBadAnswer;
  EXPECT_EQ(CrvnAddressFromFetch(bad), std::nullopt);
}

TEST(CrvnAddress, RequestAndBounds) {
  EXPECT_EQ(CrvnAddressRequest("www.example.org", 80),
            "GET /~zorbit/servip.txt HTTP/1.0\r\nHost: www.example.org\r\nCache-Control: no-cache\r\n"
            "Content-Type: text\r\n\r\n");
  const HttpFetchJob job = CrvnAddressJob("h\r\nX: y", 8080);
  EXPECT_EQ(job.request.find("\r\nX: y"), std::string::npos);
  EXPECT_LE(job.limits.max_body, kMaxCrvnAddressBody);
  EXPECT_GT(job.overall_ms, 0);
}

TEST(CrvnAccount, EmptyFieldsGetTheirDefaults) {
  CrvnAccount a;
  a.user_name = "n";
  a.password = "p";
  const CrvnAccount d = WithAccountDefaults(a);
  EXPECT_EQ(d.gender, "U");
  EXPECT_EQ(d.location, "Not Specified");
  EXPECT_EQ(d.age, "0");
  EXPECT_EQ(d.email, "Not Specified");
  EXPECT_EQ(d.home_page, "Not Secified");
  CrvnAccount typed = a;
  typed.gender = "F";
  EXPECT_EQ(WithAccountDefaults(typed).gender, "F");
}

struct VerdictCase {
  const char* name;
  CrvnAccountResult result;
  bool success;
  std::string text;
  friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
};

class AccountVerdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(AccountVerdicts, SuccessOnlyWhenKey100StartsWithOk) {
  const AccountVerdict v = JudgeAccountAnswer(GetParam().result);
  EXPECT_EQ(v.success, GetParam().success);
  EXPECT_EQ(v.text, GetParam().text);
}

CrvnAccountResult Answer(std::string bytes, bool closed = true) { return {true, closed, std::move(bytes)}; }
const std::string kOk = CrvnBytes(kNoCrvnSession, 255, Cf("100", "OK Account Created"));

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountVerdicts,
    ::testing::Values(
        VerdictCase{"Ok", Answer(kOk), true, "OK Account Created"},
        VerdictCase{"NotOk", Answer(CrvnBytes(kNoCrvnSession, 255, Cf("100", "NOT OK taken"))), false,
                    std::string(account_text::kRefusedPrefix) + "NOT OK taken"},
        VerdictCase{"OkElsewhere", Answer(CrvnBytes(kNoCrvnSession, 255, Cf("200", "OK") + Cf("100", "no"))), false,
                    std::string(account_text::kRefusedPrefix) + "no"},
        VerdictCase{"OkAsKeyName", Answer(CrvnBytes(kNoCrvnSession, 255, Cf("OK", "100"))), false, account_text::kBadAnswer},
        VerdictCase{"ErrorKey200", Answer(CrvnBytes(kNoCrvnSession, 255, Cf("200", "Bad password"))), false,
                    std::string(account_text::kRefusedPrefix) + "Bad password"},
        VerdictCase{"Partial", Answer(kOk.substr(0, kOk.size() - 3)), false, account_text::kBadAnswer},
        VerdictCase{"NeverClosed", Answer(kOk, false), false, account_text::kBadAnswer},
        VerdictCase{"NotCrvn", Answer("HTTP/1.0 200 OK\r\n\r\nOK"), false, account_text::kBadAnswer},
        VerdictCase{"Nothing", Answer(""), false, account_text::kNoAnswer},
        VerdictCase{"NoConnection", CrvnAccountResult{}, false, account_text::kUnableToConnect}));

// A loopback account server that answers `reply` and then closes, or keeps
// the connection open. Its events run while the job waits on this thread.
class FakeAccountServer {
 public:
  FakeAccountServer(std::string reply, bool close) {
    server_ = std::make_unique<QTcpServer>();
    server_->listen(QHostAddress::LocalHost, 0);
    port_ = server_->serverPort();
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this, reply, close] {
      QTcpSocket* s = server_->nextPendingConnection();
      QObject::connect(s, &QIODevice::readyRead, s, [s, reply, close] {
        s->readAll();
        s->write(reply.data(), static_cast<qint64>(reply.size()));
        if (close) s->disconnectFromHost();
      });
    });
  }
  quint16 port() const { return port_; }

 private:
  std::unique_ptr<QTcpServer> server_;
  quint16 port_ = 0;
};

CrvnAccountResult RunAgainst(quint16 port, int overall_ms) {
  CrvnAccountJob job;
  job.host = "127.0.0.1";
  job.port = port;
  job.packet = BuildCrvnChangePassword("me", "a", "b");
  job.overall_ms = overall_ms;
  return RunCrvnAccountJob(job, CancelToken::Never());
}

struct JobCase {
  const char* name;
  std::string reply;
  bool close;
  bool success;
};

class AccountJobs : public ::testing::TestWithParam<JobCase> {};

TEST_P(AccountJobs, AnswersAreReadUntilCloseOrDeadline) {
  const JobCase& c = GetParam();
  FakeAccountServer server(c.reply, c.close);
  const CrvnAccountResult r = RunAgainst(server.port(), c.close ? 20000 : 300);
  EXPECT_TRUE(r.connected);
  EXPECT_EQ(r.closed_by_server, c.close);
  EXPECT_EQ(JudgeAccountAnswer(r).success, c.success);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountJobs,
    ::testing::Values(JobCase{"Ok", kOk, true, true},
                      JobCase{"PartialThenClose", kOk.substr(0, 20), true, false},
                      JobCase{"NotOk", CrvnBytes(kNoCrvnSession, 255, Cf("100", "NOT OK")), true, false},
                      JobCase{"NeverClosed", kOk, false, false},
                      JobCase{"Flood", std::string(64 * 1024, 'x'), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountJobs, RefusedConnectionIsUnableToConnect) {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  const CrvnAccountResult r = RunAgainst(port, 5000);
  EXPECT_FALSE(r.connected);
  EXPECT_EQ(JudgeAccountAnswer(r).text, account_text::kUnableToConnect);
}

}  // namespace
}  // namespace zorbit

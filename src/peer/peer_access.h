#pragma once
// Access to the file share and the drawing game, negotiated by private
// messages ("<FTR " id ">", "<FTR OK: " address ">", "<FTR FAIL>", and the
// same with "<PICT"). Widget-free; the clock is injected.
//
// Owner side: a request gets one permission question per sender and
// service at a time (a repeated request while it is open is dropped), or
// an immediate grant for a local friend when "Auto Allow Friends Access"
// is on (at most one per friend per PmAnswerGate cooldown). Requester side: an answer counts only from the user who was
// asked, within kAnswerWindowMs of asking; any other "OK" or "FAIL" is
// dropped, so nobody can point the client at an address it did not ask
// for.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "presence/pm/pm_answer_gate.h"

namespace zorbit {

enum class PeerService { kFileShare, kDrawing };

struct PeerEndpoint {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const PeerEndpoint&) const = default;
};

// "<FTR " / "<PICT " + own id + ">".
std::string AccessRequestText(PeerService service, std::string_view own_id);
std::string AccessGrantText(PeerService service, std::string_view address);
std::string AccessRefusalText(PeerService service);

// The address of a grant: the text after its first 9 bytes up to the
// first ">"; of a list of several ("a, b") the second entry; trimmed; an
// optional ":port" (else `default_port`). Nullopt when no usable host is
// left (empty, blanks or control bytes inside, longer than 255 bytes).
std::optional<PeerEndpoint> ParseGrantAddress(std::string_view text, std::uint16_t default_port);

// The address offered with a grant: the host, with ":port" when the port
// is not the service's usual one.
std::string OfferedAddressText(const std::string& host, std::uint16_t port, std::uint16_t usual_port);

struct PeerAccessPorts {
  virtual ~PeerAccessPorts() = default;
  virtual void SendPm(const std::string& to, const std::string& text) = 0;
  // Friend and "Auto Allow Friends Access": granted without a question.
  virtual bool AutoAllowed(const std::string& sender) = 0;
  // The address text offered for `service` ("" when there is none).
  virtual std::string OfferedAddress(PeerService service) = 0;
  // Ask the user; the answer comes back through PeerAccess::Answer.
  virtual void AskPermission(PeerService service, const std::string& sender) = 0;
  // The answer to the own request arrived.
  virtual void Granted(PeerService service, const std::string& owner, const PeerEndpoint& where) = 0;
  virtual void Refused(PeerService service, const std::string& owner) = 0;
};

class PeerAccess {
 public:
  static constexpr std::int64_t kAnswerWindowMs = 120000;
  static constexpr std::size_t kMaxOpenQuestions = 16;

  PeerAccess(PeerAccessPorts& ports, std::function<std::uint16_t(PeerService)> usual_port,
             PmMsClock clock = &PmSteadyMs);

  // The own request to `owner`.
  void Request(PeerService service, const std::string& owner, const std::string& own_id);
  // A request from `sender` reached the handler (the service is enabled).
  void RequestArrived(PeerService service, const std::string& sender);
  // An "OK" (granted) or "FAIL" answer from `sender`.
  void AnswerArrived(PeerService service, const std::string& sender, std::string_view text, bool granted);
  // The user's answer to AskPermission.
  void Answer(PeerService service, const std::string& sender, bool yes);

  bool Asking(PeerService service, const std::string& sender) const;

 private:
  using Key = std::pair<PeerService, std::string>;  // lower-case id
  void Grant(PeerService service, const std::string& to);

  PeerAccessPorts& ports_;
  std::function<std::uint16_t(PeerService)> usual_port_;
  PmMsClock clock_;
  std::map<Key, std::int64_t> asked_;  // own requests and when
  std::set<Key> questions_;            // open permission questions
  // Automatic grants: at most one per sender per cooldown, so a friend's
  // repeated requests cannot make the client answer each of them.
  PmAnswerGate auto_grants_;
};

}  // namespace zorbit

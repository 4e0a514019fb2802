/*
 * Builds and parses the private-message texts of the access handshake and keeps its state for both
 * sides. Request records in asked_ when the own request went out, and AnswerArrived accepts an
 * answer only against that record. RequestArrived either grants at once through the auto_grants_
 * gate or opens a question in questions_ that only Answer closes. Both are keyed by service and
 * lower-cased id, so "Bob" and "bob" share one entry.
 */
#include "peer/peer_access.h"

#include "platform/text_search.h"

namespace zorbit {
namespace {

const char* Tag(PeerService s) { return s == PeerService::kFileShare ? "<FTR" : "<PICT"; }

}  // namespace

std::string AccessRequestText(PeerService service, std::string_view own_id) {
  return std::string(Tag(service)) + " " + std::string(own_id) + ">";
}

std::string AccessGrantText(PeerService service, std::string_view address) {
  return std::string(Tag(service)) + " OK: " + std::string(address) + ">";
}

std::string AccessRefusalText(PeerService service) { return std::string(Tag(service)) + " FAIL>"; }

std::optional<PeerEndpoint> ParseGrantAddress(std::string_view text, std::uint16_t default_port) {
  // Nine bytes is the length of "<FTR OK: "; for the longer "<PICT OK: " one leading blank stays
  // in front of the address until the trim below.
  if (text.size() <= 9) return std::nullopt;
  std::string_view address = text.substr(9);
  address = address.substr(0, address.find('>'));
  if (const std::size_t comma = address.find(','); comma != std::string_view::npos)
    address = address.substr(comma + 1);
  address = markup::Trim(address);
  PeerEndpoint out{std::string(address), default_port};
  // A port is read only when the address has exactly one colon, so "host:2000" gives port 2000
  // while a bare IPv6 address such as "::1" keeps every colon in the host and takes default_port.
  if (const std::size_t colon = address.rfind(':');
      colon != std::string_view::npos && address.find(':') == colon) {
    const std::string_view digits = address.substr(colon + 1);
    // At most five digits keeps v below 100000, so the loop cannot overflow; 0 and values above
    // 65535 are refused just after.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v == 0 || v > 65535) return std::nullopt;
    out.port = static_cast<std::uint16_t>(v);
    out.host = std::string(address.substr(0, colon));
  }
  if (out.host.empty() || out.host.size() > 255) return std::nullopt;
  for (unsigned char c : out.host)
    if (c <= ' ' || c == 0x7F) return std::nullopt;
  return out;
}

std::string OfferedAddressText(const std::string& host, std::uint16_t port, std::uint16_t usual_port) {
  if (host.empty()) return {};
  return port == usual_port ? host : host + ":" + std::to_string(port);
}

PeerAccess::PeerAccess(PeerAccessPorts& ports, std::function<std::uint16_t(PeerService)> usual_port,
                       PmMsClock clock)
    : ports_(ports), usual_port_(std::move(usual_port)), clock_(clock), auto_grants_(clock) {}

void PeerAccess::Request(PeerService service, const std::string& owner, const std::string& own_id) {
  if (owner.empty()) return;
  const std::int64_t now = clock_();
  // Requests older than the answer window are pruned here, so asked_ does not grow with owners who
  // never answer.
  std::erase_if(asked_, [&](const auto& entry) { return now - entry.second > kAnswerWindowMs; });
  asked_[{service, markup::LowerAscii(owner)}] = now;
  ports_.SendPm(owner, AccessRequestText(service, own_id));
}

void PeerAccess::RequestArrived(PeerService service, const std::string& sender) {
  const Key key{service, markup::LowerAscii(sender)};
  if (questions_.count(key)) return;  // one question per sender at a time
  if (ports_.AutoAllowed(sender)) {
    // The gate key joins the lower-cased id with a per-service suffix, so a friend's file-share
    // and drawing requests are limited separately; a request inside the cooldown gets no reply at
    // all.
    if (auto_grants_.TryAnswer(markup::LowerAscii(sender) + (service == PeerService::kFileShare ? "\n1" : "\n2")))
      Grant(service, sender);
    return;
  }
  if (questions_.size() >= kMaxOpenQuestions) return;
  questions_.insert(key);
  ports_.AskPermission(service, sender);
}

void PeerAccess::Answer(PeerService service, const std::string& sender, bool yes) {
  // Erasing first makes the answer count once; an answer with no open question sends nothing.
  if (questions_.erase({service, markup::LowerAscii(sender)}) == 0) return;
  if (yes) {
    Grant(service, sender);
  } else {
    ports_.SendPm(sender, AccessRefusalText(service));
  }
}

void PeerAccess::Grant(PeerService service, const std::string& to) {
  const std::string address = ports_.OfferedAddress(service);
  // Without an address to offer there is nothing to grant.
  ports_.SendPm(to, address.empty() ? AccessRefusalText(service) : AccessGrantText(service, address));
}

void PeerAccess::AnswerArrived(PeerService service, const std::string& sender, std::string_view text, bool granted) {
  const auto it = asked_.find({service, markup::LowerAscii(sender)});
  if (it == asked_.end()) return;
  // The record is erased whether or not the answer is in time, so a second answer from the same
  // sender finds nothing and is dropped.
  const bool in_time = clock_() - it->second <= kAnswerWindowMs;
  asked_.erase(it);
  if (!in_time) return;
  if (granted) {
    if (const auto where = ParseGrantAddress(text, usual_port_(service))) {
      ports_.Granted(service, sender, *where);
      return;
    }
  }
  ports_.Refused(service, sender);
}

bool PeerAccess::Asking(PeerService service, const std::string& sender) const {
  return questions_.count({service, markup::LowerAscii(sender)}) > 0;
}

}  // namespace zorbit

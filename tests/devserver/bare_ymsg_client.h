#pragma once
// A YMSG client of the bundled server reduced to what its tests need: the
// login of either chat port (challenge and response on the messenger port,
// the web cookie on the DHTML chat port), one room request, raw packets
// out, and every received packet kept in order, its pairs read as the
// server writes them.
#include <QTcpSocket>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/web_cookies.h"
#include "devserver/ymsg_pairs.h"
#include "devserver/ymsg_session.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/packet_builders.h"
#include "protocol/packet_frame.h"
#include "protocol/ymsg_header.h"
#include "support/event_wait.h"

namespace zorbit::devserver::test_client {

struct Packet {
  int service = 0;
  std::vector<std::pair<std::string, std::string>> pairs;

  std::string Get(std::string_view key) const {
    for (const auto& [k, v] : pairs) {
      if (k == key) return v;
    }
    return {};
  }
  bool Has(std::string_view key) const {
    for (const auto& [k, v] : pairs) {
      if (k == key) return true;
    }
    return false;
  }
  // "+id" a single join, "-id" a leave, "sender: text" a room line.
  std::string Event() const {
    if (service == 152 && !Has("126")) return "+" + Get("109");
    if (service == 155) return "-" + Get("109");
    if (service == 168) return Get("109") + ": " + Get("117");
    return "service " + std::to_string(service);
  }
};

class BareClient {
 public:
  explicit BareClient(quint16 port, ChatPort kind = ChatPort::kMessenger) : kind_(kind) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
  }

  // Logs in as the client of this port would; true once the server has
  // let the client in (buddy list, or the DHTML login reply), false on a
  // refusal (service 84) or when no answer comes.
  bool Login(const std::string& id, const std::string& password) {
    id_ = id;
    if (!WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; })) return false;
    if (kind_ == ChatPort::kDhtml) {
      // The cookie the web login would have handed out: the Y part names the
      // id, the T part carries its token.
      const std::string cookie = "Y=v=1&n=zorbitdev&l=" + id + "/o&p=m2; T=z=" + CookieToken(id, password) + "&a=QAE";
      Write(BuildWebLogin(id, cookie));
      return Answered(30);
    }
    Send(YmsgService::kLoginRequest, {{"1", id}});
    const Packet* challenge = WaitForPacket([](const Packet& p) { return p.service == 87 && p.Has("94"); });
    if (!challenge) return false;
    const auto results = cryptlib::ComputeThornfield(id, password, challenge->Get("94"));
    Send(YmsgService::kLoginResponse, {{"0", id}, {"6", results.result1}, {"96", results.result2}});
    return Answered(1);
  }
  // True when the login was refused (service 84).
  bool Refused() const {
    for (const Packet& p : packets) {
      if (p.service == 84) return true;
    }
    return false;
  }
  // True once the room-entered reply has come; `entered` is that reply.
  bool Enter(const std::string& room, const Packet** entered = nullptr) {
    Send(YmsgService::kJoinRoom, {{"104", room}});
    const Packet* reply =
        WaitForPacket([&](const Packet& p) { return p.service == 152 && p.Has("126") && p.Get("104") == room; });
    if (entered) *entered = reply;
    return reply != nullptr;
  }
  // Packets received after the room-entered reply (and the client's own
  // join notice that follows it).
  std::vector<Packet> SinceEntry() const {
    std::vector<Packet> out;
    bool in = false;
    for (const Packet& p : packets) {
      if (in && !(p.service == 152 && !p.Has("126") && p.Get("109") == id_)) out.push_back(p);
      if (p.service == 152 && p.Has("126")) in = true;
    }
    return out;
  }
  std::vector<std::string> EventsSinceEntry() const {
    std::vector<std::string> out;
    for (const Packet& p : SinceEntry()) out.push_back(p.Event());
    return out;
  }
  // The received packets of `service`, in order.
  std::vector<Packet> Of(int service) const {
    std::vector<Packet> out;
    for (const Packet& p : packets) {
      if (p.service == service) out.push_back(p);
    }
    return out;
  }

  void Send(YmsgService service, std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    YmsgWriter writer(kV12, service, kStatusZero, std::string_view("\0\0\0\0", 4));
    for (const auto& [key, value] : pairs) writer.Pair(key, value);
    Write(writer.Finish());
  }
  void Write(const std::string& bytes) { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }

  const Packet* WaitForPacket(const std::function<bool(const Packet&)>& match, int ms = 15000) {
    const Packet* found = nullptr;
    WaitFor(
        [&] {
          for (const Packet& p : packets) {
            if (match(p)) found = &p;
          }
          return found != nullptr;
        },
        ms);
    return found;
  }

  std::vector<Packet> packets;

 private:
  void Read() {
    const QByteArray bytes = socket_.readAll();
    in_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t at = 0;
    for (;;) {
      const std::string_view rest = std::string_view(in_).substr(at);
      const Frame frame = NextFrame(WireProtocol::kYmsg, rest);
      if (frame.status != FrameStatus::kWhole) break;
      const std::string_view whole = rest.substr(0, frame.length);
      Packet packet;
      packet.service = ParseYmsgHeader(whole)->service;
      const YmsgPairs pairs(whole.substr(kYmsgHeaderSize));
      for (const auto& [key, value] : pairs.pairs()) {
        packet.pairs.emplace_back(key, value);
      }
      packets.push_back(std::move(packet));
      at += frame.length;
    }
    in_.erase(0, at);
  }

  // Waits for `welcome` or a refusal; true for the welcome.
  bool Answered(int welcome) {
    const Packet* answer = WaitForPacket([&](const Packet& p) { return p.service == welcome || p.service == 84; });
    return answer && answer->service == welcome;
  }

  ChatPort kind_;
  std::string id_;
  QTcpSocket socket_;
  std::string in_;
};

}  // namespace zorbit::devserver::test_client

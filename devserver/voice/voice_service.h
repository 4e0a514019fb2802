#pragma once
// The voice service of the bundled server: members join a room's voice
// conference ("ch/" + room + "::" + room space) with the room's voice
// authorisation, hear each other's entry, exit, on-air and off-air, and
// get every audio frame of a talker unless they muted it. A talker hears
// how many listeners it reaches; a muted talker hears when someone
// unmutes it. Frames are bounded (voice_wire.h); a peer that sends a
// longer one, or anything before joining but a join, is dropped.
#include <QHostAddress>
#include <QTcpServer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "voice/voice_wire.h"

class QTcpSocket;

namespace zorbit::devserver {

class RoomModel;

class VoiceService : public QObject {
  Q_OBJECT
 public:
  // Refusal codes.
  static constexpr std::int32_t kBadConference = 1;
  static constexpr std::int32_t kBadKey = 2;
  static constexpr std::int32_t kNameInUse = 3;
  static constexpr std::int32_t kFull = 4;
  static constexpr std::size_t kMaxMembers = 2000;

  explicit VoiceService(const RoomModel& rooms, QObject* parent = nullptr);
  ~VoiceService() override;

  bool Listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return server_.serverPort(); }
  // Closes the port and every member's connection (a service that stops).
  void Stop();

  // Members of a conference (its name ignoring case).
  std::size_t MembersOf(const std::string& conference) const;
  // Audio frames forwarded so far.
  std::uint64_t forwarded() const { return forwarded_; }
  // Audio frames taken from talkers so far.
  std::uint64_t received() const { return received_; }

 private:
  struct Member {
    QTcpSocket* socket = nullptr;
    zorbit::VoiceFrameReader reader;
    std::int32_t id = 0;  // 0 until admitted
    std::string name;
    std::string conference;  // lower case
    bool talking = false;
    std::set<std::int32_t> muted;  // sources this member does not hear
  };
  void Accept();
  void Read(QTcpSocket* socket);
  void Handle(Member& m, const zorbit::VoiceFrame& frame);
  void Join(Member& m, zorbit::VoiceFieldReader& r);
  void Drop(QTcpSocket* socket);
  // Everyone else admitted to `m`'s conference.
  template <typename F>
  void ForOthers(const Member& m, F f);
  Member* ById(const std::string& conference, std::int32_t id);
  void Report(Member& talker);
  void Write(Member& m, const std::string& frame);
  // Empty when admitted, else the refusal code.
  std::int32_t Admit(const std::string& user, const std::string& conference, const std::string& key) const;

  const RoomModel& rooms_;
  QTcpServer server_;
  std::map<QTcpSocket*, std::unique_ptr<Member>> members_;
  std::int32_t next_id_ = 1;
  std::uint64_t forwarded_ = 0;
  std::uint64_t received_ = 0;
};

}  // namespace zorbit::devserver

/*
 * Runs the voice conferences over TCP. Each accepted socket gets a Member in members_, keyed by
 * the socket, and its bytes pass through that member's frame reader into Handle. A member with id
 * 0 may send only a join: Join checks it with Admit against the room model, gives it an id and
 * exchanges entry and on-air notices with the rest of its conference. After that, talk, audio and
 * mute frames fan out through ForOthers and Write. Drop is the one way out: it removes the member
 * before telling the others, so no notice goes back to the leaving socket.
 */
#include "devserver/voice/voice_service.h"

#include <QTcpSocket>

#include "devserver/accounts.h"
#include "devserver/room_model.h"

namespace zorbit::devserver {
namespace {

using zorbit::VoiceFieldReader;
using zorbit::VoiceFrameWriter;
using zorbit::VoiceMsg;

// Bytes a member may have waiting to be sent before it is dropped (a
// listener that stopped reading must not make the service hold audio).
constexpr qint64 kMaxBacklog = 1 << 20;

}  // namespace

VoiceService::VoiceService(const RoomModel& rooms, QObject* parent) : QObject(parent), rooms_(rooms) {
  connect(&server_, &QTcpServer::newConnection, this, &VoiceService::Accept);
}

VoiceService::~VoiceService() { Stop(); }

bool VoiceService::Listen(const QHostAddress& address, quint16 port, QString* error) {
  if (server_.listen(address, port)) return true;
  if (error) *error = QStringLiteral("voice port %1: %2").arg(port).arg(server_.errorString());
  return false;
}

// Moving the map out and clearing it leaves members_ empty before any socket is touched. Each
// socket's signals to this object are cut before abort, so no Drop runs for a socket about to be
// deleted.
void VoiceService::Stop() {
  server_.close();
  auto members = std::move(members_);
  members_.clear();
  for (auto& [socket, m] : members) {
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
}

std::size_t VoiceService::MembersOf(const std::string& conference) const {
  const std::string key = LowerAscii(conference);
  std::size_t n = 0;
  for (const auto& [s, m] : members_) n += m->id != 0 && m->conference == key;
  return n;
}

// Takes every pending connection in one call. Once kMaxMembers sockets (joined or not) are held,
// each further one is aborted at once. The lambdas capture the raw socket, which stays a key of
// members_ until Drop removes it.
void VoiceService::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    if (members_.size() >= kMaxMembers) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto m = std::make_unique<Member>();
    m->socket = socket;
    members_.emplace(socket, std::move(m));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
  }
}

// Handles whole frames one by one. Handle can drop the member and destroy it, so the map is
// checked before each next frame. A reader that reports a broken stream ends the connection, after
// the frames before the break have been handled.
void VoiceService::Read(QTcpSocket* socket) {
  auto it = members_.find(socket);
  if (it == members_.end()) return;
  Member& m = *it->second;
  const QByteArray bytes = socket->readAll();
  m.reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  while (std::optional<zorbit::VoiceFrame> frame = m.reader.Next()) {
    Handle(m, *frame);
    if (!members_.count(socket)) return;  // dropped while handling
  }
  if (m.reader.broken()) Drop(socket);
}

template <typename F>
void VoiceService::ForOthers(const Member& m, F f) {
  for (auto& [s, other] : members_)
    if (other.get() != &m && other->id != 0 && other->conference == m.conference) f(*other);
}

VoiceService::Member* VoiceService::ById(const std::string& conference, std::int32_t id) {
  for (auto& [s, m] : members_)
    if (m->id == id && m->conference == conference) return m.get();
  return nullptr;
}

// Beyond kMaxBacklog (1 MiB) of unsent bytes, the frame is skipped instead of queued: a stalled
// reader loses frames but stays connected.
void VoiceService::Write(Member& m, const std::string& frame) {
  if (m.socket->bytesToWrite() > kMaxBacklog) return;  // drop audio for a stalled listener
  m.socket->write(frame.data(), static_cast<qint64>(frame.size()));
}

// Returns 0 on success. Example: "ch/Lobby::Main" splits at the last "::" into room "Lobby",
// looked up as given, and space "Main", which must equal the room's space exactly. The key must
// equal the room's voice authorisation, and the name must be free in the conference, ignoring
// case.
std::int32_t VoiceService::Admit(const std::string& user, const std::string& conference, const std::string& key) const {
  // "ch/" + room + "::" + room space.
  if (user.empty() || conference.rfind("ch/", 0) != 0) return kBadConference;
  const std::size_t sep = conference.rfind("::");
  if (sep == std::string::npos || sep < 3) return kBadConference;
  const Room* room = rooms_.Find(std::string_view(conference).substr(3, sep - 3));
  if (!room || room->space != conference.substr(sep + 2)) return kBadConference;
  if (key.empty() || key != room->voice_auth) return kBadKey;
  for (const auto& [s, m] : members_)
    if (m->id != 0 && m->conference == LowerAscii(conference) && LowerAscii(m->name) == LowerAscii(user))
      return kNameInUse;
  return 0;
}

void VoiceService::Join(Member& m, VoiceFieldReader& r) {
  const auto user = r.Text();
  const auto conference = r.Text();
  const auto key = r.Text();
  // A join whose three text fields cannot be read ends the connection. On a refusal, the code (1
  // to 4) picks the reason text, and the socket closes gracefully so the refusal frame is still
  // sent.
  if (!user || !conference || !key) return Drop(m.socket);
  if (const std::int32_t refusal = Admit(*user, *conference, *key)) {
    static const char* const kWhy[] = {"", "No such voice conference", "Wrong conference key",
                                       "That name is already in the conference", "The conference is full"};
    Write(m, VoiceFrameWriter(VoiceMsg::kRefused).Number(refusal).Text(kWhy[refusal]).Finish());
    m.socket->disconnectFromHost();
    return;
  }
  m.id = next_id_++;
  // After the largest int32 the counter wraps, and this puts it back to 1.
  if (next_id_ <= 0) next_id_ = 1;  // ids stay positive
  m.name = *user;
  m.conference = LowerAscii(*conference);
  Write(m, VoiceFrameWriter(VoiceMsg::kReady).Number(m.id).Finish());
  // Order: the newcomer gets its id, then each present member's entry and on-air state, while each
  // of them gets the newcomer's entry. Last, the newcomer sees its own entry. Talkers then get a
  // fresh report, because their listener count changed.
  const std::string entry = VoiceFrameWriter(VoiceMsg::kEntry).Number(m.id).Text(m.name).Finish();
  ForOthers(m, [&](Member& other) {
    Write(m, VoiceFrameWriter(VoiceMsg::kEntry).Number(other.id).Text(other.name).Finish());
    if (other.talking) Write(m, VoiceFrameWriter(VoiceMsg::kOnAir).Number(other.id).Text(other.name).Finish());
    Write(other, entry);
  });
  Write(m, entry);
  ForOthers(m, [&](Member& other) {
    if (other.talking) Report(other);
  });
}

void VoiceService::Report(Member& talker) {
  // Example: four other admitted members, one of them muting the talker, gives receiving 3 of
  // total 4.
  int total = 0;
  int receiving = 0;
  ForOthers(talker, [&](Member& other) {
    ++total;
    receiving += !other.muted.count(talker.id);
  });
  Write(talker, VoiceFrameWriter(VoiceMsg::kReport).Number(receiving).Number(total).Finish());
}

void VoiceService::Handle(Member& m, const zorbit::VoiceFrame& frame) {
  VoiceFieldReader r(frame.fields);
  if (m.id == 0) {
    if (frame.type == VoiceMsg::kJoin) return Join(m, r);
    return Drop(m.socket);
  }
  switch (frame.type) {
    case VoiceMsg::kLeave: return Drop(m.socket);
    case VoiceMsg::kTalkStart:
    case VoiceMsg::kTalkStop: {
      const bool on = frame.type == VoiceMsg::kTalkStart;
      if (m.talking == on) return;
      m.talking = on;
      const std::string notice =
          VoiceFrameWriter(on ? VoiceMsg::kOnAir : VoiceMsg::kOffAir).Number(m.id).Text(m.name).Finish();
      ForOthers(m, [&](Member& other) { Write(other, notice); });
      if (on) Report(m);
      return;
    }
    case VoiceMsg::kAudio: {
      // One frame of samples at most; longer ones are not relayed.
      if (!m.talking || frame.fields.empty() || frame.fields.size() > zorbit::kVoiceFrameSamples * 2) return;
      // received_ counts frames taken from talkers, and forwarded_ counts one per listener copy. A
      // frame in a conference of three others, one muting the talker, adds 1 and 2.
      ++received_;
      const std::string whole = VoiceFrameWriter(VoiceMsg::kAudioFrom).Number(m.id).Bytes(frame.fields).Finish();
      ForOthers(m, [&](Member& other) {
        if (other.muted.count(m.id)) return;
        Write(other, whole);
        ++forwarded_;
      });
      return;
    }
    case VoiceMsg::kMute:
    case VoiceMsg::kUnmute: {
      const auto id = r.Number();
      const auto name = r.Text();
      if (!id || !name) return;
      Member* target = ById(m.conference, *id);
      // The id and the name must be the same member, so a stale id never
      // silences someone else.
      if (!target || target == &m || LowerAscii(target->name) != LowerAscii(*name)) return;
      // A mute is silent for the target, though the target's report shows it. An unmute tells the
      // target only if a mute was in place, along with how many others still mute it.
      if (frame.type == VoiceMsg::kMute) {
        m.muted.insert(*id);
      } else if (m.muted.erase(*id)) {
        int still = 0;
        ForOthers(*target, [&](Member& other) { still += other.muted.count(target->id) > 0; });
        Write(*target, VoiceFrameWriter(VoiceMsg::kUnmuted).Number(still).Text(m.name).Finish());
      }
      if (target->talking) Report(*target);
      return;
    }
    default: return;
  }
}

void VoiceService::Drop(QTcpSocket* socket) {
  auto it = members_.find(socket);
  if (it == members_.end()) return;
  // The member leaves the map before any notice, and its signals are cut so the coming disconnect
  // does not call Drop again. The others lose their mute entries for its id. deleteLater is used
  // because Drop may run inside the socket's own signal.
  std::unique_ptr<Member> m = std::move(it->second);
  members_.erase(it);
  socket->disconnect(this);
  if (m->id != 0) {
    const std::string exit = VoiceFrameWriter(VoiceMsg::kExit).Number(m->id).Text(m->name).Finish();
    for (auto& [s, other] : members_) {
      if (other->id == 0 || other->conference != m->conference) continue;
      if (m->talking) Write(*other, VoiceFrameWriter(VoiceMsg::kOffAir).Number(m->id).Text(m->name).Finish());
      Write(*other, exit);
      other->muted.erase(m->id);
    }
  }
  socket->disconnectFromHost();
  socket->deleteLater();
}

}  // namespace zorbit::devserver

#include "moc_voice_service.cpp"

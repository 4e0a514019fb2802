#pragma once
// The bundled local server: the accounts, the rooms (seeded with residents
// and visitors), the relay that tells a room's clients what happens in it,
// the visitors' timer, the private messages, the rough roles (users who misbehave on purpose) and
// one listener per port. Tests run it in-process
// with every port 0 (the system picks free ones) and read the chosen ports
// back.
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "devserver/accounts.h"
#include "devserver/buddies/buddy_relay.h"
#include "devserver/friend/scripted_friend.h"
#include "devserver/listeners.h"
#include "devserver/pm/pm_relay.h"
#include "devserver/relay/room_relay.h"
#include "devserver/roles/rough_roles.h"
#include "devserver/smileys/smiley_web.h"
#include "devserver/web/web_pages.h"
#include "devserver/update/update_web.h"
#include "devserver/rooms/room_directory.h"
#include "devserver/rooms/room_lists_relay.h"
#include "devserver/room_model.h"
#include "devserver/crvn/crvn_server.h"
#include "devserver/ycht/ycht_server.h"
#include "devserver/voice/voice_service.h"

namespace zorbit::devserver {

struct DevServerOptions {
  QHostAddress bind_address = QHostAddress(QStringLiteral("127.0.0.1"));
  quint16 messenger_port = 5050;  // YMSG mode
  quint16 dhtml_port = 8001;      // DHTML chat (YMSG packets after the web login)
  quint16 web_port = 8080;        // the HTTP web cookie login
  // "id:password" lines; empty: kDefaultAccounts (tests add more with
  // accounts().Add).
  std::string accounts_file;
  std::optional<std::string> any_id_password;  // any id logs in with this
  // Milliseconds between two steps of the simulated visitors; 0: they
  // stay where they start.
  int visitor_interval_ms = 0;
  // The rough roles' rooms, plans and whether they start when a client
  // enters their room (off by default).
  roles::RoughRoleOptions roles;
  // The YCHT chat server: an address of its own (8001 is the DHTML chat
  // port's on bind_address) and its two ports.
  QHostAddress ycht_address = QHostAddress(QStringLiteral("127.0.0.2"));
  quint16 ycht_port1 = 8001;
  quint16 ycht_port2 = 8002;
  // The CRVN server's chat and account ports (on bind_address); the web
  // port serves its address file.
  quint16 crvn_chat_port = 8866;
  quint16 crvn_account_port = 8100;
  // The voice conference service (on bind_address).
  quint16 voice_port = 5001;
};

// Every port left to the system to choose (tests read the ports back).
inline DevServerOptions AnyFreePorts() {
  DevServerOptions options;
  options.messenger_port = 0;
  options.dhtml_port = 0;
  options.web_port = 0;
  options.ycht_port1 = 0;
  options.ycht_port2 = 0;
  options.crvn_chat_port = 0;
  options.crvn_account_port = 0;
  options.voice_port = 0;
  return options;
}

class DevServer : public QObject {
  Q_OBJECT
 public:
  explicit DevServer(QObject* parent = nullptr);
  ~DevServer() override;

  // Loads the accounts and opens every port. On failure `error` says which
  // and nothing stays open.
  bool Start(const DevServerOptions& options, QString* error = nullptr);

  quint16 messenger_port() const;
  quint16 dhtml_port() const;
  quint16 web_port() const;
  quint16 ycht_port1() const { return ycht_ ? ycht_->port1() : 0; }
  quint16 ycht_port2() const { return ycht_ ? ycht_->port2() : 0; }
  quint16 crvn_chat_port() const { return crvn_ ? crvn_->chat_port() : 0; }
  quint16 crvn_account_port() const { return crvn_ ? crvn_->account_port() : 0; }
  quint16 voice_port() const { return voice_ ? voice_->port() : 0; }
  // The voice conferences (nullptr until started).
  VoiceService* voice() { return voice_.get(); }
  // The YCHT and CRVN servers (nullptr until started).
  ycht::YchtServer* ycht() { return ycht_.get(); }
  crvn::CrvnServer* crvn() { return crvn_.get(); }

  Accounts& accounts() { return accounts_; }
  RoomModel& rooms() { return rooms_; }
  RoomRelay& relay() { return relay_; }
  // Private messages and typing notices, and their Inject* primitives.
  PmRelay& pm() { return pm_; }
  // Buddy lists, presence, requests, the web edits, and their test hooks.
  BuddyRelay& buddies() { return buddies_; }
  // Flood, spam bots, clones, potty mouth and the Inject* primitives.
  roles::RoughRoles& roles() { return roles_; }
  // The smiley table and pictures of the web port, with its test hooks.
  SmileyWeb& smileys() { return smileys_; }
  // The room directory of the web port, and the invitations and created
  // rooms between the clients.
  RoomDirectory& directory() { return directory_; }
  RoomListsRelay& room_lists() { return room_lists_; }
  // Webcam tokens and invitations between the clients.
  WebcamRelay& webcam() { return webcam_; }
  // The build information, the signed release and the named files of the
  // update folder, with their fault switches.
  UpdateWeb& updates() { return updates_; }
  // The scripted friend who says "hi"/"wb" and posts emotes.
  ScriptedFriend& scripted_friend() { return friend_; }
  // The pages of the web look-ups, profiles, pictures and avatars, and
  // their fault switch.
  WebPages& web_pages() { return web_pages_; }
  // Adds a service to the web port (now or when it opens), after the
  // services the server brings itself.
  void AddWebRoute(WebRoute route);

 private:
  // Declared in the order they must be built; the listeners go first, while
  // the relay and the rooms still hear their sessions leave.
  Accounts accounts_;
  RoomModel rooms_;
  RoomRelay relay_{rooms_};
  PmRelay pm_{relay_};
  WebcamRelay webcam_{relay_};
  BuddyRelay buddies_{relay_, accounts_};
  roles::RoughRoles roles_{rooms_, relay_};
  SmileyWeb smileys_;
  WebPages web_pages_;
  UpdateWeb updates_;
  RoomDirectory directory_{rooms_};
  RoomListsRelay room_lists_{relay_, directory_};
  ScriptedFriend friend_{rooms_, relay_};
  std::vector<WebRoute> web_routes_;
  QTimer visitor_timer_;
  std::unique_ptr<YmsgListener> messenger_;
  std::unique_ptr<YmsgListener> dhtml_;
  std::unique_ptr<WebLoginListener> web_;
  std::unique_ptr<ycht::YchtServer> ycht_;
  std::unique_ptr<crvn::CrvnServer> crvn_;
  std::unique_ptr<VoiceService> voice_;
};

}  // namespace zorbit::devserver

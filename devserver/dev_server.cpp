/*
 * Builds and tears down the bundled server. The constructor seeds the rooms and ties the visitor
 * timer to the room model's Tick. Start loads the accounts and opens each listener in a fixed
 * order: the two YMSG ports, then the web port with its routes, then YCHT, CRVN and voice. The
 * first listener that fails undoes everything opened so far and reports why. Routes given to
 * AddWebRoute are kept, so they reach the web port whether they are added before or after Start.
 */
#include "devserver/dev_server.h"

#include "devserver/room_seed.h"

namespace zorbit::devserver {

DevServer::DevServer(QObject* parent) : QObject(parent) {
  seed::SeedRooms(rooms_);
  // The timer runs only once Start starts it with a positive visitor_interval_ms; until then Tick
  // never fires.
  connect(&visitor_timer_, &QTimer::timeout, this, [this] { rooms_.Tick(); });
}

DevServer::~DevServer() {
  // Stopping the timer first keeps Tick from moving visitors while the listeners are being reset.
  visitor_timer_.stop();
  // Sockets first: their sessions leave their rooms while the relay and
  // the rooms are whole.
  web_.reset();
  dhtml_.reset();
  messenger_.reset();
  ycht_.reset();
  crvn_.reset();
  voice_.reset();
}

bool DevServer::Start(const DevServerOptions& options, QString* error) {
  // Resets every listener, including any not yet built (resetting an empty unique_ptr does
  // nothing), so a failed Start leaves no port open and the port getters answer 0.
  const auto fail = [&](const QString& what) {
    if (error) *error = what;
    messenger_.reset();
    dhtml_.reset();
    web_.reset();
    ycht_.reset();
    crvn_.reset();
    voice_.reset();
    visitor_timer_.stop();
    return false;
  };
  // With no file the default accounts are added; a file that cannot be read fails before any port
  // opens.
  if (options.accounts_file.empty()) {
    accounts_.AddDefaults();
  } else if (!accounts_.LoadFile(options.accounts_file)) {
    return fail(QStringLiteral("cannot read the accounts file ") + QString::fromStdString(options.accounts_file));
  }
  // Applied only when the option holds a password.
  if (options.any_id_password) accounts_.SetAnyIdPassword(options.any_id_password);
  roles_.Configure(options.roles);

  // The messenger and DHTML listeners share the same accounts, rooms and relays, so clients on
  // either port see the same rooms and each other.
  messenger_ = std::make_unique<YmsgListener>(ChatPort::kMessenger, accounts_, rooms_, relay_, &pm_);
  messenger_->SetBuddyRelay(&buddies_);
  messenger_->SetRoomListsRelay(&room_lists_);
  messenger_->SetWebcamRelay(&webcam_);
  if (!messenger_->Listen(options.bind_address, options.messenger_port)) {
    return fail(QStringLiteral("messenger port %1: %2").arg(options.messenger_port).arg(messenger_->error()));
  }
  dhtml_ = std::make_unique<YmsgListener>(ChatPort::kDhtml, accounts_, rooms_, relay_, &pm_);
  dhtml_->SetBuddyRelay(&buddies_);
  dhtml_->SetRoomListsRelay(&room_lists_);
  dhtml_->SetWebcamRelay(&webcam_);
  if (!dhtml_->Listen(options.bind_address, options.dhtml_port)) {
    return fail(QStringLiteral("DHTML chat port %1: %2").arg(options.dhtml_port).arg(dhtml_->error()));
  }
  web_ = std::make_unique<WebLoginListener>(accounts_);
  // The web listener tries routes in the order they are added, and the first answer wins; the
  // buddy route wraps its answer in a WebAnswer.
  web_->AddRoute([this](std::string_view head, std::string_view body) -> std::optional<WebAnswer> {
    if (auto answer = buddies_.AnswerWeb(head, body)) return WebAnswer{std::move(*answer)};
    return std::nullopt;
  });
  web_->AddRoute([this](std::string_view head, std::string_view) { return smileys_.Answer(head); });
  web_->AddRoute([this](std::string_view head, std::string_view) { return updates_.Answer(head); });
  web_->AddRoute([this](std::string_view head, std::string_view body) { return directory_.Answer(head, body); });
  // The CRVN address file names the CRVN server on the bind address.
  const std::string crvn_address = options.bind_address.toString().toStdString();
  // The address is captured by value, so the route does not depend on `options` after Start
  // returns.
  web_->AddRoute([crvn_address](std::string_view head, std::string_view) {
    return crvn::AnswerAddressFile(head, crvn_address);
  });
  // Routes given to AddWebRoute before Start are added here, after the built-in routes and before
  // the profile-page catch-all.
  for (const WebRoute& route : web_routes_) web_->AddRoute(route);
  // Last: a profile page answers any "/<id>" the routes above left.
  web_->AddRoute([this](std::string_view head, std::string_view) { return web_pages_.Answer(head); });
  if (!web_->Listen(options.bind_address, options.web_port)) {
    return fail(QStringLiteral("web login port %1: %2").arg(options.web_port).arg(web_->error()));
  }
  // Shared by the YCHT, CRVN and voice listeners; whichever fails fills it with its own message.
  QString mode_error;
  ycht_ = std::make_unique<ycht::YchtServer>(accounts_);
  if (!ycht_->Listen(options.ycht_address, options.ycht_port1, options.ycht_port2, &mode_error)) return fail(mode_error);
  crvn_ = std::make_unique<crvn::CrvnServer>(accounts_);
  if (!crvn_->Listen(options.bind_address, options.crvn_chat_port, options.crvn_account_port, &mode_error))
    return fail(mode_error);
  voice_ = std::make_unique<VoiceService>(rooms_);
  if (!voice_->Listen(options.bind_address, options.voice_port, &mode_error)) return fail(mode_error);
  web_pages_.SetKnownIds([this](const std::string& id) { return accounts_.PasswordOf(id).has_value(); });
  web_pages_.SetSelf(options.bind_address.toString().toStdString() + ":" + std::to_string(web_->port()));
  if (options.visitor_interval_ms > 0) visitor_timer_.start(options.visitor_interval_ms);
  return true;
}

void DevServer::AddWebRoute(WebRoute route) {
  // Also kept in web_routes_, so a later Start adds the route to the new web listener.
  if (web_) web_->AddRoute(route);
  web_routes_.push_back(std::move(route));
}

// Answers 0 before Start has built the listener and after a failed Start.
quint16 DevServer::messenger_port() const { return messenger_ ? messenger_->port() : 0; }
quint16 DevServer::dhtml_port() const { return dhtml_ ? dhtml_->port() : 0; }
quint16 DevServer::web_port() const { return web_ ? web_->port() : 0; }

}  // namespace zorbit::devserver

#include "moc_dev_server.cpp"

/*
 * Builds the client session's parts, connects them and lets the session itself serve as the view
 * and sender each part asks for. The constructor builds the parts in the header's member order, so
 * each part gets only parts built before it. FillSlots routes the dispatcher's packets: login
 * replies go to the login conversation, room packets to the room session, and chat lines through
 * the pipeline. ApplySettings copies the settings model into every part before each login. The
 * private view methods write to the display port or forward to SessionView, and once Close sets
 * closed_, logins, joins, posts and packet sends return early.
 */
#include "shell/session/client_session.h"

#include "platform/app_dir.h"
#include "presence/room/room_options_settings.h"
#include "protocol/login/encrypt_challenge.h"
#include "protocol/login/web_login_config.h"
#include "shell/data_folders.h"

namespace zorbit {
namespace {

// A Windows colour (0x00BBGGRR) as red, green, blue.
Rgb FromWindowsColour(int colour) {
  // The cast to unsigned makes the shifts well defined for negative ints; for example, 0x00FF8000
  // gives red 0, green 128 and blue 255.
  const auto c = static_cast<std::uint32_t>(colour);
  return Rgb{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
             static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// Black, and any value the switch does not list, fall through to black.
Rgb ChatColourRgb(ChatColour colour) {
  switch (colour) {
    case ChatColour::kRed: return Rgb{255, 0, 0};
    case ChatColour::kBlue: return Rgb{0, 0, 255};
    case ChatColour::kBlack: break;
  }
  return Rgb{0, 0, 0};
}

// Two ids are the same when their YMSG-mode LoginId values compare equal.
bool SameId(std::string_view a, std::string_view b) {
  return LoginId(std::string(a), ConnectionMode::kYmsg) == LoginId(std::string(b), ConnectionMode::kYmsg);
}

// Only the DHTML and YCHT modes count as needing the cookie; AutoConnect uses this to decide
// whether to wait for it.
bool NeedsCookie(ConnectionMode mode) {
  return mode == ConnectionMode::kDhtml || mode == ConnectionMode::kYcht;
}

}  // namespace

// What the room session and the composer ask of the rest of the client.
// Subsystems that are not built yet keep the do-nothing answers.
class ClientSession::Hooks : public RoomHooks, public ComposerHooks {
 public:
  // Holds a reference to its owning session, which keeps it in hooks_ and detaches it from the
  // room session in the destructor.
  explicit Hooks(ClientSession& session) : session_(session) {}

  // Empty text is dropped; any style other than kNormal passes true as SendChatText's third
  // argument.
  void PostToRoom(const std::string& text, RoomPostStyle style) override {
    if (text.empty()) return;
    session_.sender_.SendChatText(text, false, style != RoomPostStyle::kNormal);
  }
  int UsersInRoom() override { return session_.room_.state().UserCount; }

 private:
  ClientSession& session_;
};

// The static_casts pick which private interface each part sees this session as. The lambdas
// capture this and run only after construction.
ClientSession::ClientSession(SettingsModel& settings, ListsModel& lists, SessionView& view,
                             ChatDisplayPort& display_port, ServerConfig servers, QObject* parent)
    : QObject(parent),
      settings_(settings),
      lists_(lists),
      view_(view),
      display_port_(display_port),
      dispatcher_(static_cast<DispatchView&>(*this)),
      connections_(static_cast<ConnectionView&>(*this), dispatcher_, log_, std::move(servers)),
      login_port_(connections_, log_),
      login_(login_port_, static_cast<LoginView&>(*this)),
      hooks_(std::make_unique<Hooks>(*this)),
      room_(static_cast<RoomView&>(*this), static_cast<RoomSender&>(*this), lists),
      display_(display_port, ChatDisplayOptions{},
               ChatDisplayHooks{
                   .status = [this](const std::string& t) { view_.SetStatusText(t, false); },
                   .showMessage = [this](const std::string& t) { view_.ShowMessage(t); },
                   .setPaused = [this](bool on) { connections_.SetPaused(on); },
                   .dispatchPending = [this] { connections_.ResumeDispatch(); },
                   .scrollChecked = [this](bool on) { view_.SetScrollChecked(on); },
                   .focusInput = [this] { view_.FocusInput(); },
                   .showSentLines = [this](int n) { view_.ShowSentLines(n); },
                   .avatarRtf = nullptr,
                   .lineShown = nullptr,
               }),
      chat_log_(ChatLog::Hooks{
          .logsFolder = [] { return EnsureFolder(DataFolder::Logs, AppDir()); },
          .shortDate = nullptr,
          .reportError = [this](const std::string& t) { view_.SetStatusText(t, true); },
      }),
      echo_(display_, display_port, chat_log_,
            DisplayEcho::Hooks{
                .notice = [this](const std::string& t) { view_.ShowMessage(t); },
                .addUrl = nullptr,
                .clearNameAlerts = nullptr,
            }),
      sender_(static_cast<ChatPacketSender&>(*this), echo_, composer_settings_),
      composer_(sender_, composer_settings_, hackers_, hooks_.get()),
      pipeline_(room_, display_, chat_log_,
                RoomLinePipeline::Hooks{
                    .decodeOptions =
                        [this] {
                          // Built fresh on each call, so a settings change reaches the pipeline
                          // without rebuilding it.
                          DecodeOptions o;
                          o.autoRemoveSpaces = settings_.autoRemoveSpaces;
                          o.avatarsOn = settings_.visagioOn;
                          return o;
                        },
                    .setCaption = [this](const std::string& c) { view_.SetCaption(c); },
                }) {
  // The room session reaches PostToRoom and UsersInRoom through hooks_, which was built before
  // room_.
  room_.SetHooks(hooks_.get());
  // The web cookie login's server comes from config.ini [Servers] like the
  // chat servers (tests point it elsewhere with SetWebLoginTarget).
  const WebLoginServer web = LoadWebLoginServer();
  // Only host and port are stored here; ApplySettings copies web_target_ and adds the proxy each
  // time, so the stored target never keeps an old proxy.
  web_target_.host = web.host;
  web_target_.port_text = web.port_text;
  AttachLoginSession(connections_, login_);
  // A join asked for by the login port goes through JoinRoom, so it is skipped after Close or for
  // an empty room name.
  login_port_.SetJoinRoom([this](const std::string& room) { JoinRoom(room); });
  // The result matters only while AutoConnect has set login_waits_for_cookie_.
  connect(&login_, &LoginSession::CookieLoginFinished, this,
          &ClientSession::OnCookieLoginFinished);
  // Slots are filled and settings pushed before the constructor returns, so every part starts with
  // the current settings.
  FillSlots();
  ApplySettings();
}

ClientSession::~ClientSession() {
  // Runs before the members are destroyed; the room session then loses its hooks so it cannot call
  // into Hooks afterwards.
  Close();
  room_.SetHooks(nullptr);
}

void ClientSession::SetWebLoginTarget(const WebLoginTarget& target) {
  // Stored so that later ApplySettings calls start from this target, and also passed on at once.
  web_target_ = target;
  login_.SetWebLoginTarget(target);
}

void ClientSession::FillSlots() {
  using S = HandlerSlot;
  // A room handler, then the shell learns whether the user is in a room.
  auto room = [this](void (RoomSession::*handler)(const std::string&)) {
    // The own room is read before the handler runs so AfterRoomEvent can tell whether the handler
    // changed it.
    return [this, handler](std::string_view p) {
      const std::string before = room_.OwnRoom();
      (room_.*handler)(std::string(p));
      AfterRoomEvent(before);
    };
  };
  dispatcher_.SetSlot(S::kBuddiesOnlineLogin, [this](std::string_view p) { login_.OnBuddiesOnline(p); });
  dispatcher_.SetSlot(S::kWebLogin, [this](std::string_view p) { login_.OnWebLoginReply(p); });
  dispatcher_.SetSlot(S::kLoginRefused, [this](std::string_view p) { login_.OnLoginRefused(p); });
  dispatcher_.SetSlot(S::kGotoUserReply, room(&RoomSession::HandleYmsgGotoReply));
  dispatcher_.SetSlot(S::kRoomEvent, room(&RoomSession::HandleYmsgRoom));
  dispatcher_.SetSlot(S::kUserLeft, room(&RoomSession::HandleYmsgUserLeft));
  dispatcher_.SetSlot(S::kRoomLine, [this](std::string_view p) {
    // Packets that do not read as a room line are dropped.
    if (auto line = ReadYmsgRoomLine(p)) pipeline_.Process(*line);
  });
  dispatcher_.SetSlot(S::kYchtLoggedIn, room(&RoomSession::HandleYchtLoggedIn));
  dispatcher_.SetSlot(S::kYchtRoomEvent, room(&RoomSession::HandleYchtRoom));
  dispatcher_.SetSlot(S::kYchtUserLeft, room(&RoomSession::HandleYchtUserLeft));
  dispatcher_.SetSlot(S::kCrvnRoomEntered, room(&RoomSession::HandleCrvnRoomEntered));
  dispatcher_.SetSlot(S::kCrvnUserJoined, room(&RoomSession::HandleCrvnUserJoined));
  dispatcher_.SetSlot(S::kCrvnUserLeft, room(&RoomSession::HandleCrvnUserLeft));
  dispatcher_.SetSlot(S::kCrvnRoomLine, [this](std::string_view p) {
    // The own lines come back in CRVN mode; they were shown when sent.
    auto line = ReadCrvnRoomLine(p);
    // Lines whose sender matches the own id under SameId are skipped.
    if (line && !SameId(line->sender, room_.OwnId())) pipeline_.Process(*line);
  });
}

// The settings the parts read, copied in before each login (the options
// window and the login dialog write the settings model).
void ClientSession::ApplySettings() {
  ConnectionOptions options;
  options.proxy_on = settings_.proxyOn;
  // An empty address or port leaves ConnectionOptions' own default in place.
  if (!settings_.proxyAddress.empty()) options.proxy_address = settings_.proxyAddress;
  if (!settings_.proxyPort.empty()) options.proxy_port = settings_.proxyPort;
  options.message_sounds = settings_.messageSounds;
  connections_.SetOptions(options);

  WebLoginTarget web = web_target_;
  web.proxy.enabled = settings_.proxyOn;
  web.proxy.address = options.proxy_address;
  bool port_ok = false;
  const int proxy_port = QString::fromStdString(options.proxy_port).toInt(&port_ok);
  // A port that is not a number, is 0 or is above 65535 becomes 80; for example "8080" gives 8080
  // and "70000" gives 80.
  web.proxy.port = port_ok && proxy_port > 0 && proxy_port <= 65535 ? proxy_port : 80;
  login_.SetWebLoginTarget(web);
  login_.SetCookie(settings_.cookie);

  room_.SetOptions(RoomOptionsFromSettings(settings_));

  ChatDisplayOptions display;
  display.alertIdColour = FromWindowsColour(settings_.alertIdColour);
  display.buddyIdColour = FromWindowsColour(settings_.buddyColour);
  display.theirIdColour = FromWindowsColour(settings_.otherIdColour);
  // The buffer size comes from EffectiveChatBuffer rather than a raw field.
  display.chatBuffer = settings_.EffectiveChatBuffer();
  display.visagioOn = settings_.visagioOn;
  display_.SetOptions(display);

  OwnEchoOptions echo;
  echo.ownIdColour = FromWindowsColour(settings_.ownIdColour);
  echo_.SetOptions(echo);

  // One setting, paranoidLogging, drives both the chat log and the composer's autoLogging.
  chat_log_.SetEnabled(settings_.paranoidLogging);
  composer_settings_.autoLogging = settings_.paranoidLogging;
  composer_settings_.sendOnEnter = settings_.sendOnEnter;
  // The view's composer controls are refreshed from the settings just copied.
  view_.SyncComposer(composer_settings_);
}

LoginForm ClientSession::FormFromSettings() const {
  LoginForm form;
  form.name = settings_.userName;
  form.room = settings_.lastRoom;
  form.password = settings_.password;
  form.mode = settings_.mode;
  form.invisible = settings_.invisible;
  return form;
}

void ClientSession::PressLogin() {
  if (closed_) return;
  ApplySettings();
  // Clearing the flag stops a cookie login that finishes later from starting a second connect.
  login_waits_for_cookie_ = false;
  // The dialog stays open unless the login session answers kConnecting.
  if (login_.PressLogin(FormFromSettings()) == LoginSession::PressResult::kConnecting) {
    view_.CloseLoginDialog();
  }
}

void ClientSession::AutoConnect() {
  if (closed_) return;
  ApplySettings();
  const LoginForm form = FormFromSettings();
  // The chat servers of the cookie modes refuse a login without the web
  // cookie: fetch it first and connect once it has arrived.
  if (NeedsCookie(form.mode) && TrimText(settings_.cookie).empty()) {
    // For example, in YCHT mode with a blank cookie the flag is set and PressLogin runs; a later
    // successful OnCookieLoginFinished calls AutoConnect.
    login_waits_for_cookie_ = true;
    login_.PressLogin(form);
    return;
  }
  login_.AutoConnect(form);
}

void ClientSession::Relogin() {
  if (closed_) return;
  login_waits_for_cookie_ = false;
  // Pending sends are cancelled before the logoff goes out, and the logoff goes out before the
  // sockets close; the dialog is closed and then shown again.
  sender_.CancelPending();
  connections_.SendLogoff();
  view_.CloseLoginDialog();
  connections_.CloseSockets();
  view_.ShowLoginDialog();
}

void ClientSession::OnCookieLoginFinished(bool success) {
  // Cookie results that AutoConnect did not wait for are ignored. The flag is cleared first, so
  // one result connects at most once, and a failure connects nothing.
  if (!login_waits_for_cookie_) return;
  login_waits_for_cookie_ = false;
  if (success && !closed_) login_.AutoConnect(FormFromSettings());
}

void ClientSession::ShowLoginDialog() { view_.ShowLoginDialog(); }

void ClientSession::LoadEncryptionLibrary() { zorbit::LoadEncryptionLibrary(); }

void ClientSession::StartCookieLogin() {
  // A second web login is not started while one is running.
  if (closed_ || login_.WebLoginRunning()) return;
  // Without a stored password the web login can only fail; a first start
  // would greet the user with "Authentication Failed".
  if (settings_.password.empty()) return;
  ApplySettings();
  login_.StartCookieLogin(settings_.userName, settings_.password);
}

void ClientSession::CloseSockets() {
  // Unlike Close, this leaves closed_ false, so later logins, joins and sends are still accepted.
  connections_.SetClosing(true);
  connections_.CloseSockets();
}

void ClientSession::Close() {
  if (closed_) return;
  // A second call does nothing; the flag makes PressLogin, AutoConnect, Relogin, StartCookieLogin,
  // JoinRoom, PostToRoom and SendPacket return early.
  closed_ = true;
  sender_.CancelPending();
  connections_.SetClosing(true);
  connections_.CloseSockets();
}

void ClientSession::JoinRoom(const std::string& room) {
  if (closed_ || room.empty()) return;
  room_.RequestJoinRoom(room);
  // The view shows whatever InRoom the room state holds after the request.
  view_.SetInRoom(room_.state().InRoom);
}

void ClientSession::PostToRoom(const std::string& text) {
  // Blank text is refused here, not only empty text as in Hooks::PostToRoom.
  if (closed_ || IsBlank(text)) return;
  sender_.SendChatText(text, false, false);
}

// The display's timer tick is told whether the display has focus.
void ClientSession::ResumeDisplayScroll() { display_.OnTimerTick(view_.DisplayHasFocus()); }

void ClientSession::SyncComposer() { view_.SyncComposer(composer_settings_); }

// ------------------------------------------------------------ the screen

void ClientSession::WriteLine(const std::string& text, const TextStyle& style) {
  // The update is bracketed by BeginUpdate and EndUpdate; a paragraph is always ended, so empty
  // text still gives a blank line before scrolling to the end.
  display_port_.BeginUpdate();
  if (!text.empty()) display_port_.InsertText(text, style);
  display_port_.NewParagraph(TextStyle{});
  display_port_.EndUpdate();
  display_port_.ScrollToEnd();
}

void ClientSession::SetStatusText(const std::string& text, StatusTone tone) {
  view_.SetStatusText(text, tone == StatusTone::kAlert);
}

void ClientSession::AppendChatLine(const std::string& text) { WriteLine(text, TextStyle{}); }

void ClientSession::AppendChatLine(const std::string& text, bool red) {
  TextStyle style;
  if (red) style.colour = Rgb{255, 0, 0};
  WriteLine(text, style);
}

void ClientSession::AppendChatRuns(const std::vector<ChatRun>& runs) {
  display_port_.BeginUpdate();
  for (const ChatRun& run : runs) {
    // Empty runs are skipped, but the paragraph still ends, so a list of only empty runs gives a
    // blank line.
    if (run.text.empty()) continue;
    TextStyle style;
    style.colour = run.colour;
    style.bold = run.bold;
    style.italic = run.italic;
    display_port_.InsertText(run.text, style);
  }
  display_port_.NewParagraph(TextStyle{});
  display_port_.EndUpdate();
  display_port_.ScrollToEnd();
}

void ClientSession::SetScrollOn(bool on) {
  // OnScrollMenu is called only when the wanted state differs from the display's checked state.
  if (on != display_.ScrollChecked()) display_.OnScrollMenu();
}

void ClientSession::PlaySound(const std::string& file) {
  // Sounds play only while the messageSounds setting is on.
  if (settings_.messageSounds) view_.PlaySound(file);
}

void ClientSession::SetInRoom(bool in_room) {
  // Both the room state and the view are updated, so later room events read the same value.
  room_.state().InRoom = in_room;
  view_.SetInRoom(in_room);
}

void ClientSession::AfterRoomEvent(const std::string& room_before) {
  view_.SetInRoom(room_.state().InRoom);
  // roomEntered is emitted only when the own room differs from the one read before the handler
  // ran.
  if (room_.OwnRoom() != room_before) emit roomEntered(QString::fromStdString(room_.OwnRoom()));
}

void ClientSession::ChatWrite(const std::string& text, ChatStyle style) {
  TextStyle s;
  s.colour = ChatColourRgb(style.colour);
  s.bold = style.bold;
  s.italic = style.italic;
  // Writes without ending the paragraph; ChatNewLine ends it and scrolls.
  display_port_.InsertText(text, s);
}

void ClientSession::ChatNewLine() {
  display_port_.NewParagraph(TextStyle{});
  display_port_.ScrollToEnd();
}

void ClientSession::ChatLine(const std::string& text) { WriteLine(text, TextStyle{}); }

void ClientSession::SendPacket(const std::string& packet) {
  // After Close, packets from any sender are dropped here.
  if (closed_) return;
  connections_.SendPacket(packet);
}

}  // namespace zorbit

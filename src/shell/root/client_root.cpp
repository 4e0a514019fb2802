#include "shell/root/client_root.h"

#include "chat_text/composer/chat_line_composer.h"
#include "commands/command_texts.h"
#include "protocol/connection/connection_manager.h"
#include "state/settings_hub.h"

#include <QHostAddress>

namespace zorbit {

ClientRoot::ClientRoot(SettingsHub& hub, ChatDisplayPort& display_port, ServerConfig servers,
                       QObject* parent)
    : QObject(parent), hub_(hub) {
  const ServerConfig peer_servers = servers;
  display_ = std::make_unique<DisplaySubsystem>(hub, display_port);
  dispatcher_ = std::make_unique<Dispatcher>(*display_);
  connections_ = std::make_unique<ConnectionSubsystem>(hub, *dispatcher_, std::move(servers));
  login_ = std::make_unique<LoginSubsystem>(hub, connections_->manager(), connections_->packet_log());
  room_ = std::make_unique<RoomSubsystem>(hub, connections_->manager());
  composer_ = std::make_unique<ComposerSubsystem>(
      hub, connections_->manager(), ComposerDisplay{display_->display(), display_->port(), display_->log()},
      commands_);
  filters_ = std::make_unique<FiltersSubsystem>(hub, *room_);
  pms_ = std::make_unique<PmSubsystem>(hub, connections_->manager(), *room_);
  interpreter_ = std::make_unique<CommandsSubsystem>(
      hub, connections_->manager(), *display_,
      [this](const std::string& text, bool plain, bool emote) { composer_->Post(text, plain, emote); }, *room_,
      *filters_, *pms_);
  buddies_ = std::make_unique<BuddySubsystem>(hub, connections_->manager(), *room_, *pms_, display_->port());
  smileys_ = std::make_unique<SmileySubsystem>(hub);
  room_lists_ = std::make_unique<RoomListsSubsystem>(hub, connections_->manager(), *room_);

  login_->Install(*dispatcher_);
  room_->Install(*dispatcher_, incoming_, display_->log());
  filters_->Install(incoming_);
  pms_->Install(*dispatcher_, incoming_);
  buddies_->Install(*dispatcher_);  // after the login's
  room_lists_->Install(*dispatcher_);
  display_->Install(incoming_);
  connections_->RegisterCommands(commands_);
  login_->RegisterCommands(commands_);
  room_->RegisterCommands(commands_);
  display_->RegisterCommands(commands_);
  composer_->RegisterCommands(commands_);
  filters_->RegisterCommands(commands_);
  pms_->RegisterCommands(commands_);
  interpreter_->RegisterCommands(commands_);
  buddies_->RegisterCommands(commands_);
  room_lists_->RegisterCommands(commands_);

  // Neighbours: notices of the connections and the login go into the
  // display; the display's pause holds the connections' dispatch back; the
  // start room is joined through the room session; the room posts through
  // the composer and clones effect tags into it; the composer sends to the
  // room the session is in.
  ConnectionSubsystem& c = *connections_;
  DisplaySubsystem& d = *display_;
  c.SetScrollQuery([&d] { return d.display().ScrollChecked(); });
  connect(&c, &ConnectionSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(&c, &ConnectionSubsystem::scrollRequested, &d, &DisplaySubsystem::SetScrollOn);
  connect(&c, &ConnectionSubsystem::scrollToEnd, &d, &DisplaySubsystem::ScrollToEnd);
  connect(&c, &ConnectionSubsystem::inRoomChanged, room_.get(),
          [this](bool in_room) { room_->session().state().InRoom = in_room; });
  // The connection reports leaving the room on a logoff and a disconnect:
  // PM pieces still waiting belong to that session and must not go out on
  // the next connection.
  connect(&c, &ConnectionSubsystem::inRoomChanged, pms_.get(), [this](bool in_room) {
    if (!in_room) pms_->queue().Clear();
  });
  connect(&d, &DisplaySubsystem::pausedChanged, &c, [&c](bool on) { c.manager().SetPaused(on); });
  connect(&d, &DisplaySubsystem::pendingInputWanted, &c, [&c] { c.manager().ResumeDispatch(); });
  connect(login_.get(), &LoginSubsystem::chatLine, &d, &DisplaySubsystem::WriteLine);
  connect(login_.get(), &LoginSubsystem::scrollToEnd, &d, &DisplaySubsystem::ScrollToEnd);
  connect(login_.get(), &LoginSubsystem::sessionEnding, composer_.get(), &ComposerSubsystem::CancelPending);
  login_->port().SetJoinRoom([this](const std::string& room) { room_->JoinRoom(room); });
  connect(room_.get(), &RoomSubsystem::chatWrite, &d, &DisplaySubsystem::ChatWrite);
  connect(room_.get(), &RoomSubsystem::chatNewLine, &d, &DisplaySubsystem::ChatNewLine);
  connect(room_.get(), &RoomSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(room_.get(), &RoomSubsystem::scrollToEnd, &d, &DisplaySubsystem::ScrollToEnd);
  room_->SetPoster([this](const std::string& text, RoomPostStyle style) {
    composer_->Post(text, style != RoomPostStyle::kNormal);
  });
  room_->SetEffectCloner([this](const std::string& tag) { composer_->settings().clonedEffectTag = tag; });
  // The filters announce through the composer, compare with the display's
  // last line and report in the display.
  filters_->SetPoster([this](const std::string& text, bool emote) { composer_->Post(text, false, emote); });
  filters_->SetLastShown([&d] { return d.display().LastShownText(); });
  connect(composer_.get(), &ComposerSubsystem::nameAlertsRead, filters_.get(), &FiltersSubsystem::ClearNameAlerts);
  connect(filters_.get(), &FiltersSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  // Private messages: the filters decide about ignored senders and new
  // windows; the display shows the told lines; the ping time goes to the
  // room.
  FiltersSubsystem& f = *filters_;
  pms_->SetFilterQueries(PmFilterQueries{
      .isIgnored = [&f](const std::string& id) { return f.IsIgnored(id); },
      .allowNewWindow = [&f](const std::string& s, const std::string& t) { return f.AllowNewPmWindow(s, t); },
      .reportFiltered = [&f](const std::string& t) { f.ReportFiltered(t); },
      .logFiltered = [&f](const std::string& t) { f.LogFiltered(t); },
  });
  connect(pms_.get(), &PmSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(pms_.get(), &PmSubsystem::toldLine, &d,
          [&d](const std::string& id, const std::string& text, bool whole) { d.WriteTold(id, text, whole); });
  connect(pms_.get(), &PmSubsystem::scrollMainDisplay, &d, &DisplaySubsystem::ScrollToEnd);
  connect(pms_.get(), &PmSubsystem::roomPost, composer_.get(), [this](const std::string& t) { composer_->Post(t); });
  // Every typed line ends with the display at its last line; the room's
  // enter command runs through the same commands as typed lines.
  // "Search Results" gets an empty line after every typed line.
  commands_.SetAfterLine([this, &d] {
    d.ScrollToEnd();
    if (web_) web_->CommandLineEnded();
  });
  room_->SetCommandRunner([this](const std::string& line) { return commands_.RunCommandLine(line).value_or(""); });
  composer_->SetGreetingName(
      [this](const std::string& id) { return GreetingName(id, room_->session().users().AliasFor(id)); });
  // Buddies: the PM rules' buddy test; notices in the display; the emote
  // at the user's font size; Enter comes back from away.
  pms_->SetBuddyQuery([this](const std::string& id) { return buddies_->IsBuddy(id); });
  connect(buddies_.get(), &BuddySubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  buddies_->SetFontSizeQuery([this] { return FontSizeOf(composer_->settings()); });
  composer_->SetAwayReturn([this] { buddies_->ReturnFromAway(); });
  // Smileys: the main display, the own-line echo, the smiley limit of the
  // filters and the emote test of the typed commands share one store.
  SmileyStore& pictures = smileys_->store();
  d.display().SetSmileys(&pictures);
  composer_->echo().SetSmileys(&pictures);
  filters_->SetSmileys(&pictures);
  interpreter_->SetSmileys(&pictures);
  composer_->SetRoomQueries([this] { return room_->session().state().CurrentRoom; },
                            [this] { return room_->UserCount(); });
  // Room lists: "/invite" and deflections speak in the display; DHTML
  // invitations go into the filter log too.
  connect(room_lists_.get(), &RoomListsSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(room_lists_.get(), &RoomListsSubsystem::scrollToEnd, &d, &DisplaySubsystem::ScrollToEnd);
  room_lists_->SetFilterLog([&f](const std::string& t) { f.LogFiltered(t); });
  connect(room_.get(), &RoomSubsystem::roomEntered, room_lists_.get(), &RoomListsSubsystem::OnRoomEntered);
  connect(room_.get(), &RoomSubsystem::inRoomChanged, room_lists_.get(), &RoomListsSubsystem::OnJoinRequested);
  // Automations: they answer the room's greeting hooks and post through
  // the composer, which runs every outgoing line through the personality;
  // "/random mp3" speaks in the display.
  automation_ = std::make_unique<AutomationSubsystem>(hub, *room_);
  automation_->Install(incoming_);
  automation_->RegisterCommands(commands_);
  room_->SetGreeter(automation_.get());
  automation_->SetPoster([this](const std::string& text, bool emote) { composer_->Post(text, false, emote); });
  automation_->SetGreetingName(
      [this](const std::string& id) { return GreetingName(id, room_->session().users().AliasFor(id)); });
  composer_->SetPhraseRewrite([this](const std::string& line) { return automation_->ApplyPersonality(line); });
  connect(automation_.get(), &AutomationSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });

  // YCHT and CRVN modes, and the packet debug tools: their slots wrap the
  // room's YCHT slots, so they are installed after them.
  chat_modes_ = std::make_unique<ChatModesSubsystem>(hub, connections_->manager(), login_->session(), *room_);
  packet_tools_ = std::make_unique<PacketToolsSubsystem>(connections_->manager(), connections_->packet_log());
  chat_modes_->Install(*dispatcher_, incoming_);
  chat_modes_->RegisterCommands(commands_);
  packet_tools_->RegisterCommands(commands_);
  connect(chat_modes_.get(), &ChatModesSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });

  // The file share and the drawing game: negotiated through the PMs, the
  // address offered is the chat connection's own end.
  peer_ = std::make_unique<PeerSubsystem>(hub, *pms_, peer_servers);
  peer_->SetQueries(
      [this] { return room_->session().OwnId(); },
      [this] {
        ConnectionManager& m = connections_->manager();
        const QHostAddress local = m.socket(m.Context().mode).localAddress();
        return local.protocol() == QAbstractSocket::IPv4Protocol ? local.toString().toStdString() : std::string();
      },
      [this](const std::string& id) { return hub_.lists().localFriends.Contains(id); },
      [this](const std::string& id) { return filters_->IsIgnored(id); });
  peer_->Install();
  connect(pms_.get(), &PmSubsystem::handOff, peer_.get(), &PeerSubsystem::HandOff);
  peer_->RegisterCommands(commands_);
  connect(peer_.get(), &PeerSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(peer_.get(), &PeerSubsystem::redLine, &d, [&d](const std::string& t) { d.WriteLine(t, true); });
  // Web look-ups, profiles and avatars: results shown in the display or
  // posted through the composer; the display draws the avatars they fetch.
  web_ = std::make_unique<WebSubsystem>(hub);
  web_->Install(incoming_);
  web_->RegisterCommands(commands_);
  connect(web_.get(), &WebSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
  connect(web_.get(), &WebSubsystem::post, composer_.get(), [this](const std::string& t) { composer_->Post(t); });
  d.display().SetAvatarRtf([this](const std::string& file) { return web_->avatars().PictureRtf(file); });
  room_->SetProfileRetriever([this](const std::string& id) { web_->UserEntered(id); });
  connect(web_.get(), &WebSubsystem::ownVisagioChosen, room_.get(), [this](const std::string& name) {
    const std::string own = room_->session().OwnId();
    if (!own.empty()) room_->session().users().Record(own).avatarName = name;
  });
  // Updates: "Get Latest Smiley File" fetches the smiley table; the
  // updater's signed one is re-read when it says so.
  update_ = std::make_unique<UpdateSubsystem>();
  update_->RegisterCommands(commands_);
  update_->SetSmileyTableFetch([this] { smileys_->DownloadTable(); });
  update_->SetSmileyTableReload([this] { smileys_->ReloadTable(); });
  // Voice: the room's hooks and "Exp Details" values, the ignore list's
  // automatic mute, the login cookie; notices in the display.
  voice_ = std::make_unique<VoiceSubsystem>(*room_, connections_->manager());
  voice_->Install(*dispatcher_);
  voice_->RegisterCommands(commands_);
  voice_->SetIgnoreQuery([&f](const std::string& id) { return f.IsIgnored(id); });
  connect(login_.get(), &LoginSubsystem::expDetailsCookie, voice_.get(),
          [this](const std::string& cookie) { voice_->conference().SetExpDetail("Cookie", cookie); });
  connect(voice_.get(), &VoiceSubsystem::chatLine, &d, [&d](const std::string& t) { d.WriteLine(t); });
}

ClientRoot::~ClientRoot() {
  Close();
  room_->SetGreeter(nullptr);
  room_->SetProfileRetriever(nullptr);
  voice_.reset();
}

void ClientRoot::Close() {
  if (closed_) return;
  closed_ = true;
  login_->Close();
  buddies_->Close();
  smileys_->Close();
  room_lists_->Close();
  chat_modes_->Close();
  packet_tools_->Close();
  peer_->Close();
  web_->Close();
  update_->Close();
  voice_->Close();
  composer_->Close();
  connections_->Close();
}

}  // namespace zorbit

#include "moc_client_root.cpp"

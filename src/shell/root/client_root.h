#pragma once
// The composition root of the running client: builds the subsystem
// objects, connects them to one another, and owns them. It holds no
// behaviour of its own: each subsystem fills its own dispatcher slots,
// adds its own links to the incoming-line chain and registers its own
// commands when it is installed here. The main window binds to the
// subsystems' signals (shell/ui/main_window_binding.cpp).
//
// Adding a subsystem: a member here, one line to build it, its Install
// and RegisterCommands calls, and the few connections to its neighbours.
#include <QObject>

#include <memory>

#include "automation/subsystem/automation_subsystem.h"
#include "chat_text/incoming_line_chain.h"
#include "chat_text/smileys/subsystem/smiley_subsystem.h"
#include "chat_text/subsystem/composer_subsystem.h"
#include "chat_text/subsystem/display_subsystem.h"
#include "commands/subsystem/commands_subsystem.h"
#include "filters/subsystem/filters_subsystem.h"
#include "modes/chat_modes_subsystem.h"
#include "modes/packet_tools_subsystem.h"
#include "peer/subsystem/peer_subsystem.h"
#include "presence/subsystem/buddy_subsystem.h"
#include "presence/subsystem/pm_subsystem.h"
#include "presence/subsystem/room_lists_subsystem.h"
#include "presence/subsystem/room_subsystem.h"
#include "protocol/connection/server_config.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/subsystem/connection_subsystem.h"
#include "protocol/subsystem/login_subsystem.h"
#include "shell/update/update_subsystem.h"
#include "state/command_registry.h"
#include "voice/subsystem/voice_subsystem.h"
#include "web/subsystem/web_subsystem.h"

namespace zorbit {

class SettingsHub;

class ClientRoot : public QObject {
  Q_OBJECT
 public:
  // `hub` and `display_port` must outlive the root.
  ClientRoot(SettingsHub& hub, ChatDisplayPort& display_port,
             ServerConfig servers = LoadServerConfig(), QObject* parent = nullptr);
  ~ClientRoot() override;

  SettingsHub& hub() { return hub_; }
  CommandRegistry& commands() { return commands_; }
  IncomingLineChain& incoming() { return incoming_; }
  Dispatcher& dispatcher() { return *dispatcher_; }
  DisplaySubsystem& display() { return *display_; }
  ConnectionSubsystem& connections() { return *connections_; }
  LoginSubsystem& login() { return *login_; }
  RoomSubsystem& room() { return *room_; }
  ComposerSubsystem& composer() { return *composer_; }
  FiltersSubsystem& filters() { return *filters_; }
  PmSubsystem& pms() { return *pms_; }
  // The typed "/" commands that speak in the room or act on it.
  CommandsSubsystem& interpreter() { return *interpreter_; }
  BuddySubsystem& buddies() { return *buddies_; }
  // The smiley table and pictures every rich-text view draws from.
  SmileySubsystem& smileys() { return *smileys_; }
  // The room directory, recent rooms, custom rooms and invitations.
  RoomListsSubsystem& roomLists() { return *room_lists_; }
  // Automatic replies and greetings, personality, chat spy, buttons,
  // emotes, quick rooms and media players.
  AutomationSubsystem& automation() { return *automation_; }
  // The YCHT and CRVN modes: YCHT login and room lines, the CRVN address
  // look-up and account operations.
  ChatModesSubsystem& chatModes() { return *chat_modes_; }
  // The packet viewer's tap and the deconstructor.
  PacketToolsSubsystem& packetTools() { return *packet_tools_; }
  // The file share and the drawing game.
  PeerSubsystem& peer() { return *peer_; }
  // Web look-ups, profiles, profile pictures and avatars.
  WebSubsystem& web() { return *web_; }
  // The update check, "/update" and the start of zorbitupdate.
  UpdateSubsystem& update() { return *update_; }
  // The room's voice conference, voice ignore and the helper launchers.
  VoiceSubsystem& voice() { return *voice_; }

  // The program is ending: no more reports, sends or logins.
  void Close();

 private:
  SettingsHub& hub_;
  CommandRegistry commands_;
  IncomingLineChain incoming_;
  std::unique_ptr<DisplaySubsystem> display_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<ConnectionSubsystem> connections_;
  std::unique_ptr<LoginSubsystem> login_;
  std::unique_ptr<RoomSubsystem> room_;
  std::unique_ptr<ComposerSubsystem> composer_;
  std::unique_ptr<FiltersSubsystem> filters_;
  std::unique_ptr<PmSubsystem> pms_;
  std::unique_ptr<CommandsSubsystem> interpreter_;
  std::unique_ptr<BuddySubsystem> buddies_;
  std::unique_ptr<SmileySubsystem> smileys_;
  std::unique_ptr<RoomListsSubsystem> room_lists_;
  std::unique_ptr<AutomationSubsystem> automation_;
  std::unique_ptr<ChatModesSubsystem> chat_modes_;
  std::unique_ptr<PacketToolsSubsystem> packet_tools_;
  std::unique_ptr<PeerSubsystem> peer_;
  std::unique_ptr<WebSubsystem> web_;
  std::unique_ptr<UpdateSubsystem> update_;
  std::unique_ptr<VoiceSubsystem> voice_;
  bool closed_ = false;
};

}  // namespace zorbit

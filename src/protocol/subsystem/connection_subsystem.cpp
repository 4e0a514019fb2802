/*
 * Links ConnectionManager into the Qt program. The subsystem is the manager's view, so manager
 * callbacks become signals, and a settings subscription pushes rebuilt options to the manager when
 * those settings change. log_ is declared before manager_, so it already exists when the manager
 * receives a reference to it.
 */
#include "protocol/subsystem/connection_subsystem.h"

#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {

ConnectionSubsystem::ConnectionSubsystem(SettingsHub& hub, PacketSink& sink, ServerConfig servers,
                                         QObject* parent)
    : QObject(parent),
      hub_(hub),
      manager_(static_cast<ConnectionView&>(*this), sink, log_, std::move(servers)) {
  hub_.Subscribe(this, SettingsGroup::kConnection | SettingsGroup::kSounds,
                 [this] { manager_.SetOptions(ConnectionOptionsFromSettings(hub_.settings())); });
}

ConnectionOptions ConnectionOptionsFromSettings(const SettingsModel& s) {
  ConnectionOptions options;
  options.proxy_on = s.proxyOn;
  // An empty proxy address or port leaves the ConnectionOptions default in place.
  if (!s.proxyAddress.empty()) options.proxy_address = s.proxyAddress;
  if (!s.proxyPort.empty()) options.proxy_port = s.proxyPort;
  options.message_sounds = s.messageSounds;
  return options;
}

void ConnectionSubsystem::PlaySound(const std::string& file) {
  // Reads the setting at play time, so turning sounds off takes effect at once.
  if (hub_.settings().messageSounds) emit soundRequested(file);
}

void ConnectionSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"disconnect", [this](const CommandCall&) { manager_.Disconnect(); }});
}

void ConnectionSubsystem::Close() {
  manager_.SetClosing(true);
  manager_.CloseSockets();
}

}  // namespace zorbit

#include "moc_connection_subsystem.cpp"

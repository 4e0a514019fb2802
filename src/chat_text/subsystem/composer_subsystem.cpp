/*
 * Runs the chat composer: the composer, the packet sender and the echo of the user's own lines to
 * the display. The subsystem is itself the composer's hooks and the sender's packet sink, and it
 * forwards packets to the connection manager until closed. Sync rebuilds the composer settings and
 * the echo options whenever composer, display or logging settings change. Menu toggles write
 * straight into the settings, which Sync carries over.
 */
#include "chat_text/subsystem/composer_subsystem.h"

#include <algorithm>

#include "chat_text/chat_display.h"
#include "chat_text/chat_log.h"
#include "chat_text/composer/text_transforms.h"
#include "chat_text/subsystem/composer_binding.h"
#include "protocol/connection/connection_manager.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {

ComposerSubsystem::ComposerSubsystem(SettingsHub& hub, ConnectionManager& connections,
                                     const ComposerDisplay& display, CommandRegistry& commands,
                                     QObject* parent)
    : QObject(parent),
      hub_(hub),
      connections_(connections),
      commands_(commands),
      echo_(display.display, display.port, display.log,
            DisplayEcho::Hooks{
                .notice = [this](const std::string& t) { emit message(t); },
                .addUrl = nullptr,
                .clearNameAlerts = [this] { emit nameAlertsRead(); },
            }),
      sender_(static_cast<ChatPacketSender&>(*this), echo_, settings_),
      composer_(sender_, settings_, hackers_, static_cast<ComposerHooks*>(this)) {
  // The three groups cover the fields ComposerSettingsFrom and the echo options read from.
  hub_.Subscribe(this, SettingsGroup::kComposer | SettingsGroup::kDisplay | SettingsGroup::kLogging,
                 [this] { Sync(); });
}

void ComposerSubsystem::Sync() {
  const SettingsModel& s = hub_.settings();
  // The current settings are passed back in, so the menu toggles that RegisterCommands sets
  // survive a resync.
  settings_ = ComposerSettingsFrom(s, hub_.lists(), settings_);
  hackers_ = hub_.lists().hackersDict;

  OwnEchoOptions echo;
  echo.ownIdColour = RgbFromWindowsColour(static_cast<std::uint32_t>(s.ownIdColour));
  echo.fontPlain = s.fontDisplayPlain;
  // "User Font Size" shows the own lines at the custom size too (1..16).
  echo.customSize = s.fontDisplayUserSize && s.customFontSize >= 1 ? std::min(s.customFontSize, 16) : 0;
  echo.avatarName = s.visagioPicture;
  echo_.SetOptions(echo);
}

void ComposerSubsystem::RegisterCommands(CommandRegistry& commands) {
  // These write the fields that ComposerSettingsFrom copies from the current settings, so Sync
  // does not reset them.
  commands.Add({"mirror text", [this](const CommandCall& c) { settings_.mirrorText = c.checked; }});
  commands.Add({"cool rovi text", [this](const CommandCall& c) { settings_.coolRoviText = c.checked; }});
}

void ComposerSubsystem::Post(const std::string& text, bool plain, bool emote) {
  // Blank text is dropped here, before the sender sees it.
  if (closed_ || IsBlankText(text)) return;
  sender_.SendChatText(text, emote, plain);
}

void ComposerSubsystem::Close() {
  closed_ = true;
  // closed_ is set before pending sends are cancelled, so SendPacket drops anything sent during
  // cancellation.
  sender_.CancelPending();
}

PacketContext ComposerSubsystem::Context() const { return connections_.Context(); }

void ComposerSubsystem::SendPacket(const std::string& packet) {
  if (!closed_) connections_.SendPacket(packet);
}

// Typed lines only (the input box): a registered "/" command is consumed;
// everything else comes back to be sent.
std::string ComposerSubsystem::RunCommand(const std::string& line) {
  // An empty result from the registry becomes an empty string.
  return commands_.RunCommandLine(line).value_or(std::string());
}

}  // namespace zorbit

#include "moc_composer_subsystem.cpp"

#pragma once
// The connections as a subsystem of the running client: owns the packet-log
// tap and the four sockets, applies the connection settings live (proxy,
// message sounds), and turns what the sockets report into signals that the
// main window and the other subsystems bind to.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rgb.h"
#include "platform/status_tone.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/connection/packet_log.h"
#include "protocol/connection/server_config.h"

namespace zorbit {

class CommandRegistry;
class SettingsHub;
struct SettingsModel;

// The connection options the settings give now: the proxy tab (an empty
// address or port keeps its default) and "Zorbit Message Sounds".
ConnectionOptions ConnectionOptionsFromSettings(const SettingsModel& settings);

class ConnectionSubsystem : public QObject, private ConnectionView {
  Q_OBJECT
 public:
  ConnectionSubsystem(SettingsHub& hub, PacketSink& sink, ServerConfig servers,
                      QObject* parent = nullptr);

  ConnectionManager& manager() { return manager_; }
  const ConnectionManager& manager() const { return manager_; }
  PacketLog& packet_log() { return log_; }

  // "disconnect": the logoff, then the sockets close.
  void RegisterCommands(CommandRegistry& commands);
  // Whether the chat display scrolls (its "Scroll" check), asked by the
  // socket handlers before they write.
  void SetScrollQuery(std::function<bool()> scroll_on) { scroll_on_ = std::move(scroll_on); }
  // No more reports and sends: the program is ending.
  void Close();

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void statusBarColour(zorbit::Rgb colour);
  void statusBarFade(zorbit::Rgb target, int steps);
  void statusBarFadeToScheme(int steps);
  void chatLine(const std::string& text);
  void scrollRequested(bool on);
  void scrollToEnd();
  // A sound of the program's sound folder; only while message sounds are on.
  void soundRequested(const std::string& file);
  void loginDialogRequested();
  void tickerRunning(bool on);
  void inRoomChanged(bool in_room);
  void bytesSent(std::int64_t length);
  void bytesReceived(std::int64_t length);

 private:
  // ConnectionView.
  void SetStatusText(const std::string& text, StatusTone tone) override { emit statusText(text, tone); }
  void SetStatusBarColour(Rgb colour) override { emit statusBarColour(colour); }
  void FadeStatusBar(Rgb target, int steps) override { emit statusBarFade(target, steps); }
  void FadeStatusBarToScheme(int steps) override { emit statusBarFadeToScheme(steps); }
  void AppendChatLine(const std::string& text) override { emit chatLine(text); }
  bool ScrollOn() const override { return !scroll_on_ || scroll_on_(); }
  void SetScrollOn(bool on) override { emit scrollRequested(on); }
  void ScrollChatToEnd() override { emit scrollToEnd(); }
  void PlaySound(const std::string& file) override;
  void ShowLoginDialog() override { emit loginDialogRequested(); }
  void StartTicker() override { emit tickerRunning(true); }
  void StopTicker() override { emit tickerRunning(false); }
  void ClearOnlineFriends() override {}
  void SetInRoom(bool in_room) override { emit inRoomChanged(in_room); }
  void CountSent(std::int64_t length) override { emit bytesSent(length); }
  void CountReceived(std::int64_t length) override { emit bytesReceived(length); }

  SettingsHub& hub_;
  PacketLog log_;
  ConnectionManager manager_;
  std::function<bool()> scroll_on_;
};

}  // namespace zorbit

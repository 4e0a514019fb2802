#pragma once
// Private messages as a subsystem of the running client: fills the
// dispatcher slots of incoming PMs and typing notices, runs the rules of an
// incoming PM, sends PMs (split, from a timed queue), the ping, the quick
// IMs and the room broadcast, and keeps the registry of PM windows. An
// accepted PM runs the incoming-line chain as a private line (the filters'
// content check is a link of it); its last link hands the PM to its window
// through signals, which the PM windows of the shell bind to.
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "chat_text/incoming_line_chain.h"
#include "platform/status_tone.h"
#include "presence/pm/pm_delivery.h"
#include "presence/pm/pm_port.h"
#include "presence/pm/pm_rules.h"
#include "presence/pm/pm_send_queue.h"
#include "presence/pm/pm_typing.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class SettingsHub;

// What the PM rules ask of the protection filters.
struct PmFilterQueries {
  std::function<bool(const std::string&)> isIgnored;
  std::function<bool(const std::string& sender, const std::string& text)> allowNewWindow;
  std::function<void(const std::string&)> reportFiltered;
  std::function<void(const std::string&)> logFiltered;
};

class PmSubsystem : public QObject,
                    public PmPort,
                    private PmPorts,
                    private PmDeliveryPorts,
                    private PmSendPorts,
                    private PmTypingPorts {
  Q_OBJECT
 public:
  PmSubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room,
              QObject* parent = nullptr);
  ~PmSubsystem() override;

  // The PM slots of every mode and the typing notices; the chain's link
  // that hands an accepted PM to its window.
  void Install(Dispatcher& dispatcher, IncomingLineChain& chain);
  // "ping" (the Toys menu's "YMSG Ping Time").
  void RegisterCommands(CommandRegistry& commands);

  void SetFilterQueries(PmFilterQueries queries) { filters_ = std::move(queries); }
  void SetBuddyQuery(std::function<bool(const std::string&)> is_buddy) { is_buddy_ = std::move(is_buddy); }
  // Whether the file share and the drawing game servers are on: only then
  // are their access requests handed off.
  void SetPeerServiceQueries(std::function<bool()> file_share_on, std::function<bool()> drawing_on) override {
    file_share_on_ = std::move(file_share_on);
    drawing_on_ = std::move(drawing_on);
  }

  // --- sending ---------------------------------------------------------
  // SendPrivateMessage(to, from, text): split when long, pieces from the
  // queue 300 ms apart.
  void SendPm(const std::string& to, const std::string& from, const std::string& text) override;
  // A quick IM: sends from the own id and writes "You tell " + id + ": "
  // and the text to the main display (the buddy list's IM writes the whole
  // line in the bold blue style: `whole_line`). An empty text sends
  // nothing.
  void QuickIm(const std::string& to, const std::string& text, bool whole_line = false);
  // "IM Broadcast to room": every name of the main user list, last first.
  void Broadcast(const std::string& text);
  void StartPing() override { session_->StartPing(); }

  // --- PM windows ------------------------------------------------------
  // "PM Ignore": returns the status line.
  std::string PmIgnore(const std::string& partner) { return session_->PmIgnore(partner); }
  // A window was closed (hidden); it stays registered and is reused.
  void WindowClosed(PmWindowId id) { windows_.SetHidden(id, true); }
  const PmWindowList& windows() const { return windows_; }
  PmSession& session() { return *session_; }
  const PmPing& ping() const { return ping_; }
  PmSendQueue& queue() { return *queue_; }
  std::string OwnId() override;

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  // A line for the main display (the ping time, the PM switch).
  void chatLine(const std::string& text);
  // "You tell " + id + ": " then the text (quick IMs, the broadcast); all
  // of it in the bold blue style when `whole_line`.
  void toldLine(const std::string& id, const std::string& text, bool whole_line);
  void roomPost(const std::string& text);
  void scrollMainDisplay();
  // A window for `sender` opens (a new one, or a hidden one's slot taken
  // over from another partner when `reused`).
  void windowOpened(quint32 id, const std::string& sender, const std::string& own_id, bool reused);
  // A line for the window; `clear_first` when it had been closed.
  void windowLine(quint32 id, const std::string& sender, const std::string& text, bool clear_first);
  // The window's time label before its line: the time now when `now`, else
  // empty (a new window's partner who is not in the room).
  void windowTime(quint32 id, bool now);
  void playSound(const std::string& path);
  void handOff(int kind, const std::string& sender, const std::string& text);

 private:
  void ApplySettings();
  void HandlePacket(PmVariant variant, const std::optional<PrivateMessage>& pm);

  // PmPorts.
  bool IsBuddy(std::string_view id) override;
  bool InRoomIgnoredList(std::string_view id) override;
  bool IsIgnored(std::string_view id) override;
  // The content check is a link of the chain the accepted PM runs (the
  // filters' "pm content"), so the rules let every text on to Deliver.
  bool ContentFilterPasses(std::string_view, std::string_view) override { return true; }
  void Send(std::string_view to, std::string_view text, bool automatic) override;
  void ReportFiltered(std::string_view text) override;
  void PostToRoom(std::string_view text) override { emit roomPost(std::string(text)); }
  void HandOff(PmHandOff kind, std::string_view sender, std::string_view full_text) override;
  bool FileShareOn() override { return file_share_on_ && file_share_on_(); }
  bool PictionaryOn() override { return drawing_on_ && drawing_on_(); }
  void Deliver(std::string_view target, std::string_view sender_lower, std::string_view full_text) override;
  void ScrollMainDisplay() override { emit scrollMainDisplay(); }

  // PmDeliveryPorts.
  bool AllowNewWindow(std::string_view sender, std::string_view text) override;
  void ShowInWindow(PmWindowId id, std::string_view sender, std::string_view text, bool clear_first) override;
  void OpenWindow(PmWindowId id, std::string_view sender, std::string_view target, std::string_view text,
                  bool reused) override;
  void PlayIncomingSound() override;
  void LogFiltered(std::string_view line) override;

  // PmSendPorts.
  PacketContext Context() override;
  void SendPacket(const std::string& packet) override;
  void EchoBroadcast(std::string_view name, std::string_view text) override {
    emit toldLine(std::string(name), std::string(text), false);
  }

  // PmTypingPorts.
  void ShowStatus(std::string_view text) override { emit statusText(std::string(text), StatusTone::kNormal); }
  void SendPlain(std::string_view to, std::string_view text) override;

  SettingsHub& hub_;
  ConnectionManager& connections_;
  RoomPort& room_;
  IncomingLineChain* chain_ = nullptr;
  PmFilterQueries filters_;
  std::function<bool(const std::string&)> is_buddy_;
  std::function<bool()> file_share_on_;
  std::function<bool()> drawing_on_;
  PmPing ping_;
  PmAnswerGate gate_;
  PmIgnoreList pm_ignore_;
  PmWindowList windows_;
  QtPmTicker ticker_;
  std::unique_ptr<PmSession> session_;
  std::unique_ptr<PmDelivery> delivery_;
  std::unique_ptr<PmSendQueue> queue_;
  std::unique_ptr<PmTyping> typing_;
  bool pms_enabled_ = true;
  bool applied_once_ = false;
};

}  // namespace zorbit

#pragma once
// The protection filters as a subsystem of the running client: the ignore
// lists and automatic ignoring, the checks of every room line (links of the
// incoming-line chain placed between the decoding steps), the enter/leave
// and clone filters the room session asks for, the filter log and the
// status bar, the name alerts, the anti-boot preset and the new-PM-window
// limit. Options follow the settings live.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chat_text/expand_emote.h"
#include "chat_text/incoming_line_chain.h"
#include "filters/announcement_limiter.h"
#include "filters/anti_boot.h"
#include "filters/enter_leave_filter.h"
#include "filters/filter_log.h"
#include "filters/filter_options.h"
#include "filters/ignore_lists.h"
#include "filters/ignore_port.h"
#include "filters/name_alerts.h"
#include "filters/repeat_check.h"
#include "filters/smart_filter.h"
#include "platform/status_tone.h"
#include "presence/room/room_hooks.h"

namespace zorbit {

class CommandRegistry;
class RoomPort;
class SettingsHub;
class SmileySource;
struct TUserData2;

// An import read from another client's ignore file.
struct IgnoreImport {
  bool found = false;              // false: the file is missing or unreadable
  std::string message;             // what to tell the user
  std::string title;               // the merge window's title
  std::vector<std::string> ids;
};

class FiltersSubsystem : public QObject, public IgnorePort, private RoomHooks {
  Q_OBJECT
 public:
  FiltersSubsystem(SettingsHub& hub, RoomPort& room, QObject* parent = nullptr);
  ~FiltersSubsystem() override;

  // The checks of room lines (into `chain`) and the room session's filter
  // questions.
  void Install(IncomingLineChain& chain);
  // "iggy roulette", "antiboot mode".
  void RegisterCommands(CommandRegistry& commands);

  // What the filters ask of other subsystems.
  // Posts a text to the room (an emote when `emote`).
  void SetPoster(std::function<void(const std::string& text, bool emote)> post) { post_ = std::move(post); }
  // The text the display showed last (the flood checks compare with it).
  void SetLastShown(std::function<std::string()> last_shown) { last_shown_ = std::move(last_shown); }
  // Is this user a friend (buddy list); the local friends list until the
  // buddy list answers.
  void SetFriendQuery(std::function<bool(const std::string&)> is_friend) { is_friend_ = std::move(is_friend); }
  void SetSmileys(const SmileySource* smileys) { smileys_ = smileys; }
  // Milliseconds of a steady clock (tests inject one).
  void SetClock(std::function<std::int64_t()> now_ms);

  const FilterOptions& options() const { return options_; }

  // --- ignoring --------------------------------------------------------
  // Adds `id` to the ignore list (nothing for an empty, own, ignored or
  // never-ignored id); announces it when the emote options say so, moves
  // the user to the ignored list. Returns true when the id was added.
  bool IgnoreUser(const std::string& id, bool silent, bool automatic, bool with_sound) override;
  bool UnignoreUser(const std::string& id);
  bool IsIgnored(const std::string& id) const { return ignore_.IsIgnored(id); }
  bool IsNeverIgnored(const std::string& id) const override { return ignore_.IsNeverIgnored(id); }
  // Posts the ignore emote for `id` (the "/ignore" of a pattern that caught
  // one user), when there is an emote text.
  void AnnounceIgnore(const std::string& id) override;
  bool AddNeverIgnore(const std::string& id);
  bool RemoveNeverIgnore(const std::string& id);
  // Reads another client's ignore file (empty path: its usual place).
  IgnoreImport ImportYahElite(const std::string& path);
  IgnoreImport ImportCheeta(const std::string& path);
  // Merges imported ids into the ignore list; returns the report text.
  std::string MergeImported(const std::vector<std::string>& ids);

  // --- reports ---------------------------------------------------------
  // The status bar (alert colour) and the top of the filter log.
  void ReportFiltered(const std::string& text);
  // The filter log only.
  void LogFiltered(const std::string& text) override;
  const FilterLog& filterLog() const { return log_; }
  void ClearFilterLog();

  // --- name alerts -----------------------------------------------------
  const NameAlerts& nameAlerts() const { return alerts_; }
  void ClearNameAlerts();

  // --- anti-boot -------------------------------------------------------
  // Sets the anti-boot options, writes its line and asks for a login.
  void AntiBoot() override;
  // Asked before a PM window opens for a sender who has none.
  bool AllowNewPmWindow(const std::string& sender, const std::string& text);
  // The one-second timer.
  void TickSecond() { pm_limiter_.Tick(); }

  // The checks' shared state, for the pipeline's links.
  struct LineChecks;

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void chatLine(const std::string& text);
  void filterLogChanged();
  void nameAlertsChanged();
  void nameAlertPopup();
  void beep();
  void flashWindow();
  void playSound(const std::string& path);
  void ignoreListChanged();
  // A user's counts changed ("UserStats" refreshes the row).
  void userStatsChanged(const std::string& name);
  void neverIgnoreListChanged();
  // The anti-boot preset changed the options: the options window closes
  // and the login starts.
  void antiBootApplied();

 private:
  friend struct LineChecks;
  void ApplySettings();
  void AddLinks(IncomingLineChain& chain);
  // A blocked line: the sender's counts go up; returns true when the
  // sender reached the auto-ignore number (and was ignored when `apply`).
  bool CountBlock(TUserData2& user, const std::string& sender, bool apply);
  bool IsFriend(const std::string& id) const;
  std::string OwnId() const;
  // The numbers an announcement may name.
  EmoteCounts Counts() const;
  std::int64_t Now() const { return now_ms_(); }
  // The date and time a user record keeps (days since 1899-12-30), from the
  // steady clock: reading the calendar for every line would cost more than
  // all the checks.
  double NowDate() const { return base_date_ + static_cast<double>(Now() - base_ms_) / 86'400'000.0; }

  // RoomHooks: the room session's filter questions.
  bool SmartEnterFilterBlocks(const std::string& name) override;
  bool SmartLeaveFilterBlocks(const std::string& name) override;
  int NameSimilarity(const std::string& a, const std::string& b) override;
  void CloneScan(const std::string& name) override;
  void ClearRoomFilterBuffers() override;
  void IgnoreUser(const std::string& name) override { IgnoreUser(name, false, false, true); }

  SettingsHub& hub_;
  RoomPort& room_;
  FilterOptions options_;
  IgnoreLists ignore_;
  EnterLeaveMemory enter_leave_;
  SmartFilterBuffer smart_;
  RepeatChecker repeats_;
  FilterLog log_;
  NameAlerts alerts_;
  AnnouncementLimiter announcements_;
  PmWindowLimiter pm_limiter_;
  std::function<std::int64_t()> now_ms_;
  double base_date_ = 0;
  std::int64_t base_ms_ = 0;
  std::function<void(const std::string&, bool)> post_;
  std::function<std::string()> last_shown_;
  std::function<bool(const std::string&)> is_friend_;
  const SmileySource* smileys_ = nullptr;
};

}  // namespace zorbit

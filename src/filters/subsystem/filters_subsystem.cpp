#include "filters/subsystem/filters_subsystem.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <random>

#include "chat_text/expand_emote.h"
#include "chat_text/text_helpers.h"
#include "commands/command_registry.h"
#include "filters/ignore_imports.h"
#include "filters/subsystem/filter_options_settings.h"
#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "presence/subsystem/room_subsystem.h"
#include "shell/settings_hub.h"

namespace zorbit {
namespace {

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string ShortDateTime() {
  return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

}  // namespace

FiltersSubsystem::FiltersSubsystem(SettingsHub& hub, RoomSubsystem& room, QObject* parent)
    : QObject(parent),
      hub_(hub),
      room_(room),
      ignore_(hub.lists()),
      announcements_([this] { return Now(); }),
      now_ms_(SteadyMs) {
  hub_.Subscribe(this, SettingsGroup::kFilters | SettingsGroup::kRoom, [this] { ApplySettings(); });
}

FiltersSubsystem::~FiltersSubsystem() { room_.SetFilters(nullptr); }

void FiltersSubsystem::SetClock(std::function<std::int64_t()> now_ms) {
  now_ms_ = now_ms ? std::move(now_ms) : std::function<std::int64_t()>(SteadyMs);
}

void FiltersSubsystem::ApplySettings() { options_ = FilterOptionsFromSettings(hub_.settings()); }

void FiltersSubsystem::Install(IncomingLineChain& chain) {
  room_.SetFilters(this);
  AddLinks(chain);
}

void FiltersSubsystem::RegisterCommands(CommandRegistry& commands) {
  // Ignores a random other user of the room.
  commands.Add({"iggy roulette", [this](const CommandCall&) {
                  std::vector<std::string> users = room_.session().MainListNames();
                  const std::string own = OwnId();
                  std::erase_if(users, [&](const std::string& u) { return EqualsIgnoreCase(u, own); });
                  if (users.empty()) return;
                  static std::mt19937 pick{std::random_device{}()};
                  IgnoreUser(users[std::uniform_int_distribution<std::size_t>(0, users.size() - 1)(pick)],
                             false, false, true);
                }});
  commands.Add({"antiboot mode", [this](const CommandCall&) { AntiBoot(); }});
}

std::string FiltersSubsystem::OwnId() const { return room_.session().OwnId(); }

bool FiltersSubsystem::IsFriend(const std::string& id) const {
  if (is_friend_) return is_friend_(id);
  return hub_.lists().localFriends.Contains(id);
}

// --- ignoring -----------------------------------------------------------

bool FiltersSubsystem::IgnoreUser(const std::string& id_in, bool silent, bool automatic, bool with_sound) {
  const std::string id = TrimText(id_in);
  if (ignore_.Ignore(id, OwnId()) != IgnoreResult::kAdded) return false;
  if (with_sound && options_.messageSounds) {
    const std::string wave = FindPathAnyCase(AppDir(), "Sounds/Ignore.Wav");
    if (!wave.empty()) emit playSound(wave);
  }
  RoomSession& room = room_.session();
  const bool present = room.InMainList(id) || room.state().RecentLeavers.Contains(id);
  // Automatic ignores are announced only when asked for, and no more often
  // than the limiter allows: a swarm of bots must not make this client
  // flood the room with announcements.
  if (options_.ignoreEmoteOn && present && !silent && (!automatic || options_.autoIgnoreEmote) &&
      post_ && announcements_.Allow()) {
    const std::string text = options_.ignoreEmoteText + (automatic ? " %AutoIgnore" : "");
    post_(ExpandEmote(text, id,
                      EmoteCounts{static_cast<int>(hub_.lists().ignored.size()), room.state().UserCount,
                                  room.IgnoredListSize()},
                      ShortDateTime()),
          true);
  }
  room.MoveToIgnoredList(id);
  emit ignoreListChanged();
  return true;
}

bool FiltersSubsystem::UnignoreUser(const std::string& id_in) {
  const std::string id = TrimText(id_in);
  if (!ignore_.Unignore(id)) return false;
  RoomSession& room = room_.session();
  if (options_.unignoreEmoteOn && post_) {
    post_(ExpandEmote(options_.unignoreEmoteText, id,
                      EmoteCounts{static_cast<int>(hub_.lists().ignored.size()), room.state().UserCount,
                                  room.IgnoredListSize()},
                      ShortDateTime()),
          true);
  }
  // The user's lines show again, so the user goes back among the others.
  room.MoveToMainList(id);
  emit ignoreListChanged();
  return true;
}

bool FiltersSubsystem::AddNeverIgnore(const std::string& id) {
  if (!ignore_.AddNeverIgnore(TrimText(id))) return false;
  emit neverIgnoreListChanged();
  return true;
}

bool FiltersSubsystem::RemoveNeverIgnore(const std::string& id) {
  if (!ignore_.RemoveNeverIgnore(id)) return false;
  emit neverIgnoreListChanged();
  return true;
}

IgnoreImport FiltersSubsystem::ImportYahElite(const std::string& path) {
  IgnoreImport out;
  out.title = "Yahelite's Ignore List...";
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  const std::optional<std::string> file = ReadImportFile(path, &error);
  if (!file) {
    out.message = kYahEliteNotDetected;
    return out;
  }
  out.found = true;
  out.ids = ParseYahEliteIgnore(*file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out.message = YahEliteLoadedText(out.ids.size(), seconds);
  return out;
}

IgnoreImport FiltersSubsystem::ImportCheeta(const std::string& path_in) {
  IgnoreImport out;
  out.title = "Cheeta > Zorbit Ignore List Merge..";
  const std::string path = path_in.empty() ? CheetaIgnorePath() : path_in;
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  const std::optional<std::string> file = ReadImportFile(path, &error);
  if (!file) {
    out.message = kCheetaNotFound;
    return out;
  }
  out.found = true;
  out.ids = ParseCheetaIgnore(*file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out.message = CheetaLoadedText(out.ids.size(), seconds);
  return out;
}

std::string FiltersSubsystem::MergeImported(const std::vector<std::string>& ids) {
  const MergeResult result = ignore_.Merge(ids, OwnId());
  if (result.merged > 0) emit ignoreListChanged();
  return result.text;
}

// --- reports ------------------------------------------------------------

void FiltersSubsystem::ReportFiltered(const std::string& text) {
  emit statusText(text, StatusTone::kAlert);
  LogFiltered(text);
}

void FiltersSubsystem::LogFiltered(const std::string& text) {
  log_.Add(text);
  emit filterLogChanged();
}

void FiltersSubsystem::ClearFilterLog() {
  log_.Clear();
  emit filterLogChanged();
}

void FiltersSubsystem::ClearNameAlerts() {
  alerts_.Clear();
  room_.session().users().ClearSaidMyName();
  emit nameAlertsChanged();
}

// --- anti-boot ----------------------------------------------------------

void FiltersSubsystem::AntiBoot() {
  ApplyAntiBootPreset(hub_.settings());
  hub_.Changed(SettingsGroup::kAll);
  emit chatLine(kAntiBootLine);
  emit antiBootApplied();
}

bool FiltersSubsystem::AllowNewPmWindow(const std::string& sender, const std::string& text) {
  const PmVerdict verdict =
      pm_limiter_.Allow(sender, text, options_.blockFirstPostUrl, options_.pmWindowSeconds);
  if (verdict.allowed) return true;
  if (verdict.toStatusBar) {
    ReportFiltered(verdict.report);
  } else {
    LogFiltered(verdict.report);
  }
  return false;
}

}  // namespace zorbit

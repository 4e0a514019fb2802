/*
 * Connects the filters to the settings hub and the room. options_ is rebuilt on each settings
 * change through a subscription. Ignore and never-ignore requests go through IgnoreLists and are
 * mirrored into the room session's lists, and other clients' ignore files are read and merged.
 * Every filter report goes to the status bar, the filter log, or both. A steady clock, which tests
 * can replace, drives all timing; SetClock ties it to a calendar anchor so NowDate needs no
 * calendar read. Install must run to hook the room and add the line checks.
 */
#include "filters/subsystem/filters_subsystem.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <random>

#include "chat_text/expand_emote.h"
#include "chat_text/text_helpers.h"
#include "filters/ignore_imports.h"
#include "filters/subsystem/filter_options_settings.h"
#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "presence/room/user_record.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// Monotonic milliseconds where only differences matter, which is why SetClock pairs one reading
// with a calendar date.
std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The locale's short date and time, as announcements insert it.
std::string ShortDateTime() {
  return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

}  // namespace

FiltersSubsystem::FiltersSubsystem(SettingsHub& hub, RoomPort& room, QObject* parent)
    : QObject(parent),
      hub_(hub),
      room_(room),
      ignore_(hub.lists()),
      announcements_([this] { return Now(); }),
      now_ms_(SteadyMs) {
  // Takes the calendar and steady anchors; now_ms_ is already SteadyMs here, and passing null
  // keeps it so.
  SetClock(nullptr);
  // Any change to filter or room settings rebuilds options_ from scratch.
  hub_.Subscribe(this, SettingsGroup::kFilters | SettingsGroup::kRoom, [this] { ApplySettings(); });
}

// Unhooks the room session so it no longer asks this object its filter questions.
FiltersSubsystem::~FiltersSubsystem() { room_.SetFilters(nullptr); }

void FiltersSubsystem::SetClock(std::function<std::int64_t()> now_ms) {
  // A null clock restores the steady clock. The base date and base milliseconds are taken together
  // so NowDate stays continuous: twelve hours after this call, NowDate is base_date_ + 0.5.
  now_ms_ = now_ms ? std::move(now_ms) : std::function<std::int64_t()>(SteadyMs);
  base_date_ = NowAsDateTime();
  base_ms_ = now_ms_();
}

void FiltersSubsystem::ApplySettings() { options_ = FilterOptionsFromSettings(hub_.settings()); }

void FiltersSubsystem::Install(IncomingLineChain& chain) {
  // The room is told first and then the links are added; lines and room questions reach the
  // filters only after both steps.
  room_.SetFilters(this);
  AddLinks(chain);
}

void FiltersSubsystem::RegisterCommands(CommandRegistry& commands) {
  // Ignores a random other user of the room.
  commands.Add({"iggy roulette", [this](const CommandCall&) {
                  std::vector<std::string> users = room_.session().MainListNames();
                  const std::string own = OwnId();
                  // The own id is removed case-insensitively so the command never picks oneself;
                  // with nobody else in the room it does nothing.
                  std::erase_if(users, [&](const std::string& u) { return EqualsIgnoreCase(u, own); });
                  if (users.empty()) return;
                  // Seeded once from random_device and shared by all later calls.
                  static std::mt19937 pick{std::random_device{}()};
                  // Not silent and not automatic, with sound, so the manual announcement rules
                  // apply.
                  IgnoreUser(users[std::uniform_int_distribution<std::size_t>(0, users.size() - 1)(pick)],
                             false, false, true);
                }});
  commands.Add({"antiboot mode", [this](const CommandCall&) { AntiBoot(); }});
}

std::string FiltersSubsystem::OwnId() const { return room_.session().OwnId(); }

bool FiltersSubsystem::IsFriend(const std::string& id) const {
  // An injected query takes priority over the local friends list.
  if (is_friend_) return is_friend_(id);
  return hub_.lists().localFriends.Contains(id);
}

// --- ignoring -----------------------------------------------------------

EmoteCounts FiltersSubsystem::Counts() const {
  const RoomSession& room = room_.session();
  // A negative user count would wrap when cast to size_t, so it is clamped at zero first.
  return EmoteCounts{ignore_.ignoredCount(), static_cast<std::size_t>(std::max(room.state().UserCount, 0)),
                     static_cast<std::size_t>(room.IgnoredListSize())};
}

bool FiltersSubsystem::IgnoreUser(const std::string& id_in, bool silent, bool automatic, bool with_sound) {
  const std::string id = TrimText(id_in);
  // The id is trimmed first. Any result other than kAdded stops here with no sound, no
  // announcement and no list move.
  if (ignore_.Ignore(id, OwnId()) != IgnoreResult::kAdded) return false;
  if (with_sound && options_.messageSounds) {
    const std::string wave = FindPathAnyCase(AppDir(), "Sounds/Ignore.Wav");
    if (!wave.empty()) emit playSound(wave);
  }
  RoomSession& room = room_.session();
  // A user still in the room or among the recent leavers counts as present, and this choice
  // selects the announcement template.
  const bool present = room.InMainList(id) || room.state().RecentLeavers.Contains(id);
  // Automatic ignores are announced only when asked for, and no more often
  // than the limiter allows: a swarm of bots must not make this client
  // flood the room with announcements.
  const auto announcement = IgnoreAnnouncementTemplate(options_, automatic, silent, present);
  if (announcement && post_ && announcements_.Allow())
    post_(ExpandEmote(*announcement, id, Counts(), ShortDateTime()), true);
  // The move comes after the announcement, so the Counts() used there read the room's ignored list
  // before this user joins it.
  room.MoveToIgnoredList(id);
  emit ignoreListChanged();
  return true;
}

void FiltersSubsystem::AnnounceIgnore(const std::string& id) {
  if (post_ && !options_.ignoreEmoteText.empty())
    post_(ExpandEmote(options_.ignoreEmoteText, id, Counts(), ShortDateTime()), true);
}

bool FiltersSubsystem::UnignoreUser(const std::string& id_in) {
  const std::string id = TrimText(id_in);
  // Mirrors IgnoreUser in reverse, but no limiter holds back the unignore announcement.
  if (!ignore_.Unignore(id)) return false;
  RoomSession& room = room_.session();
  if (const auto announcement = UnignoreAnnouncementTemplate(options_); announcement && post_)
    post_(ExpandEmote(*announcement, id, Counts(), ShortDateTime()), true);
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

namespace {

// Reads and parses one import file, timing it for the report.
IgnoreImport ReadImport(const std::string& path, const char* title, const char* not_found,
                        std::vector<std::string> (*parse)(std::string_view),
                        std::string (*loaded)(std::size_t, double)) {
  IgnoreImport out;
  out.title = title;
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  bool missing = false;
  const std::optional<std::string> file = ReadImportFile(path, &error, &missing);
  if (!file) {
    // A missing file, or a failure with no error text, reports the not-found text; otherwise the
    // reader's error is reported. found stays false and ids stays empty.
    out.message = missing || error.empty() ? std::string(not_found) : error;
    return out;
  }
  out.found = true;
  out.ids = parse(*file);
  // The timing covers both reading and parsing.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out.message = loaded(out.ids.size(), seconds);
  return out;
}

}  // namespace

IgnoreImport FiltersSubsystem::ImportYahElite(const std::string& path) {
  return ReadImport(path, kYaheliteMergeTitle, kYaheliteNotDetectedText, ParseYahEliteIgnore, YaheliteLoadedText);
}

IgnoreImport FiltersSubsystem::ImportCheeta(const std::string& path) {
  // Only the Cheeta import swaps in the usual path for an empty one.
  return ReadImport(path.empty() ? CheetaIgnorePath() : path, kCheetaMergeTitle, kCheetaNotFoundText,
                    ParseCheetaIgnore, CheetaLoadedText);
}

std::string FiltersSubsystem::MergeImported(const std::vector<std::string>& ids) {
  const MergeResult result = ignore_.Merge(ids, OwnId());
  // Listeners refresh only when at least one id was actually merged.
  if (result.merged > 0) emit ignoreListChanged();
  return MergeReportText(result);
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
  // The preset is written into the settings and announced for all groups before the chat line and
  // the signal go out.
  hub_.Changed(SettingsGroup::kAll);
  emit chatLine(kAntiBootOnText);
  emit antiBootApplied();
}

bool FiltersSubsystem::AllowNewPmWindow(const std::string& sender, const std::string& text) {
  const PmVerdict verdict =
      pm_limiter_.Allow(sender, text, options_.blockFirstPostUrl, options_.pmWindowSeconds);
  if (verdict.allowed) return true;
  // A refused window is either shown on the status bar and logged, or only logged, as the
  // limiter's verdict decides.
  if (verdict.toStatusBar) {
    ReportFiltered(verdict.report);
  } else {
    LogFiltered(verdict.report);
  }
  return false;
}

}  // namespace zorbit

#include "moc_filters_subsystem.cpp"

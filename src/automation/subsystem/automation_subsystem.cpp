/*
 * Wires the settings hub, the room port and the media players into the automations. Install adds a
 * chain link that, for each shown room line, records the sender, refreshes the AutoReplies
 * options, posts the replies and appends any spied line. RegisterCommands binds the typed commands
 * to lambdas on this object, and the remaining methods serve the windows. Options() and People()
 * are rebuilt before each AutoReplies call, so a settings change applies from the next line.
 * Everything said goes through Post, which drops empty text and does nothing while no poster is
 * set.
 */
#include "automation/subsystem/automation_subsystem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <fstream>

#include "automation/default_emotes.h"
#include "automation/media_titles.h"
#include "chat_text/expand_emote.h"
#include "chat_text/incoming_line_chain.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "platform/file_case.h"
#include "platform/text_search.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

#ifdef ZORBIT_HAVE_MPRIS
#include "platform/mpris_players.h"
#endif

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;
namespace {

// Caps on the speaker set, on the bytes read from an imported button file, and on the mp3 names
// gathered from one folder.
constexpr std::size_t kMaxSpeakers = 20000;
constexpr std::size_t kMaxImportBytes = 4u << 20;
constexpr int kMaxMp3Files = 20000;

// Gives an empty string for a file that cannot be opened, and cuts a longer file at `max` bytes.
std::string ReadBounded(const std::string& path, std::size_t max) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(max, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string ShortNow() {
  // The current date and time in the locale's short format, converted to CP1252 for ExpandEmote.
  return ToCp1252(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

}  // namespace

std::unique_ptr<MediaPlayers> MakeMediaPlayers() {
#ifdef ZORBIT_HAVE_MPRIS
  return std::make_unique<MprisPlayers>();
#else
  return std::make_unique<NoMediaPlayers>();
#endif
}

AutomationSubsystem::AutomationSubsystem(SettingsHub& hub, RoomPort& room, std::unique_ptr<MediaPlayers> players,
                                         QObject* parent)
    : QObject(parent),
      hub_(hub),
      room_(room),
      players_(players ? std::move(players) : std::make_unique<NoMediaPlayers>()),
      replies_(std::make_unique<AutoReplies>()) {}

AutomationSubsystem::~AutomationSubsystem() = default;

// Replaces the whole AutoReplies object, so any state the previous one held is dropped along with
// it.
void AutomationSubsystem::SetClock(PmMsClock clock) { replies_ = std::make_unique<AutoReplies>(std::move(clock)); }

AutoReplyOptions AutomationSubsystem::Options() const {
  const SettingsModel& s = hub_.settings();
  AutoReplyOptions o;
  o.replyWb = s.autoReplyWb;
  o.replyHi = s.autoReplyHi;
  o.wbBuddies = s.wbBuddies;
  o.greetOnEnter = s.greetBuddyOnEnter;
  o.greetText = s.greetParts[4];
  // The spy switches come from this object, not from the settings.
  o.spyOn = spy_on_;
  o.spyAllFriends = spy_all_friends_;
  return o;
}

AutoReplyPeople AutomationSubsystem::People() const {
  AutoReplyPeople p;
  p.ownId = room_.session().OwnId();
  const ListsModel& lists = hub_.lists();
  // The lambdas hold references to the hub's lists and to this object, so the returned People is
  // only good while both live; each caller uses it within the same call.
  p.isFriend = [&lists](const std::string& id) { return lists.localFriends.Contains(id); };
  // Falls back to the id itself while no name function is set.
  p.greetingName = [this](const std::string& id) { return name_ ? name_(id) : id; };
  p.spyTicked = [this](const std::string& id) { return spy_.IsTicked(id); };
  return p;
}

void AutomationSubsystem::Post(const std::string& text, bool emote) {
  if (post_ && !text.empty()) post_(text, emote);
}

void AutomationSubsystem::Install(IncomingLineChain& chain) {
  chain.Add(LineStage::kShown, "automatic replies", [this](LineContext& c) {
    // Only shown room lines are handled; every case returns kContinue, so later links still run.
    if (c.line.kind != IncomingKind::kRoom || !c.shown) return LinkResult::kContinue;
    // Once the cap is reached, new senders are not recorded and SpokeHere is false for them.
    if (speakers_.size() < kMaxSpeakers) speakers_.insert(LowerAscii(c.line.sender));
    replies_->SetOptions(Options());
    // The plain text is used when there is one, else the raw line text.
    const std::string& text = c.plain.empty() ? c.line.text : c.plain;
    RoomMessageOutcome out = replies_->OnRoomMessage(c.line.sender, text, People());
    for (const std::string& reply : out.posts) Post(reply);
    if (out.spy) {
      spy_.Append(*out.spy);
      emit spyLine(*out.spy);
    }
    return LinkResult::kContinue;
  });
}

bool AutomationSubsystem::SpokeHere(const std::string& id) const { return speakers_.count(LowerAscii(id)) > 0; }

void AutomationSubsystem::OnFriendEnters(const std::string& name) {
  // The room tells the spy list of the users present on entry; a user who
  // comes in later is added here.
  SpyEyeAdd(name);
  replies_->SetOptions(Options());
  // SpokeHere tells AutoReplies whether the entering friend spoke in the room this session.
  if (auto post = replies_->OnFriendEnters(name, SpokeHere(name), People())) Post(*post);
}

void AutomationSubsystem::SpyEyeAdd(const std::string& name) {
  // The signal fires only when AddUser accepted a new user under the cap.
  if (spy_.AddUser(name)) emit spyUsersChanged();
}

void AutomationSubsystem::SpyEyeRemove(const std::string& name) {
  if (spy_.RemoveUser(name)) emit spyUsersChanged();
}

// --- commands -----------------------------------------------------------

void AutomationSubsystem::RegisterCommands(CommandRegistry& c) {
  using Call = const CommandCall&;
  c.Add({"/lpf", [this](Call call) {
           if (call.args.empty()) return;
           // Looks for the argument plus ".zpf" in the program folder through FindPathAnyCase; no
           // match, or a match that is not a file, ends the command silently.
           const std::string path = FindPathAnyCase(AppDir(), call.args + ".zpf");
           if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) return;
           const std::size_t count = personality_.LoadFile(path);
           if (count > 0) emit statusText("Loading in line #" + std::to_string(count), StatusTone::kNormal);
           emit statusText("Personality File " + path + " Loaded (" + std::to_string(count) + " Lines)",
                           StatusTone::kNormal);
           // LoadFile has already switched the personality off, so it comes back on only when
           // lines were loaded; a load of zero lines still reports its status.
           personality_.SetLoaded(count > 0);
         }});
  c.Add({"/lpfoff", [this](Call) { personality_.Clear(); }});
  // The arguments are appended straight after the now-playing text, with no blank between them.
  c.Add({"/winamp", [this](Call call) { Post(WinampNow() + call.args); }, CommandOutput::kPosted});
  c.Add({"/ultra", [this](Call call) { Post(UltraPlayerNow() + call.args); }, CommandOutput::kPosted});
  c.Add({"/mplayer", [this](Call call) { Post(MediaPlayerNow() + call.args); }, CommandOutput::kPosted});
  c.Add({"/random mp3", [this](Call call) { PlayRandomMp3(call.args); }, CommandOutput::kShown});
  c.Add({"quick room", [this](Call call) {
           const int key = std::atoi(call.args.c_str());
           // atoi gives 0 for text that is not a number, which is rejected here; keys 1 to 4 map
           // to list indexes 0 to 3.
           if (key < 1 || key > 4) return;
           const std::string room = hub_.lists().quickRooms[static_cast<std::size_t>(key - 1)];
           if (room.empty()) return;
           room_.JoinRoom(room);
           emit statusText("Attempting to join: " + room, StatusTone::kNormal);
         }});
  c.Add({"emote", [this](Call call) { PostEmote(call.args); }, CommandOutput::kPosted});
  c.Add({"emote at", [this](Call call) {
           const std::size_t tab = call.args.find('\t');
           // The arguments are "user<tab>emote"; without a tab nothing is posted.
           if (tab == std::string::npos) return;
           PostEmoteAt(call.args.substr(tab + 1), call.args.substr(0, tab));
         }, CommandOutput::kPosted});
}

// --- buttons ------------------------------------------------------------

namespace {
std::string ButtonsPath() {
  const std::string found = FindPathAnyCase(AppDir(), kButtonsFile);
  // An existing file in any letter case is used; otherwise the path is the program folder followed
  // by the file name.
  return found.empty() ? AppDir() + kButtonsFile : found;
}
}  // namespace

void AutomationSubsystem::LoadButtons() { buttons_.Load(ButtonsPath()); }

bool AutomationSubsystem::SaveButtons() { return buttons_.Save(ButtonsPath()); }

ButtonImport AutomationSubsystem::ImportButtons(const std::string& path) {
  if (!QFileInfo(QString::fromStdString(path)).isFile()) {
    emit message("Yahelite Not Detected!");
    // A default ButtonImport: no section found and nothing loaded.
    return {};
  }
  const qint64 started = QDateTime::currentMSecsSinceEpoch();
  const ButtonImport result = ImportButtonDatabase(ReadBounded(path, kMaxImportBytes), buttons_);
  // The file is written back only when at least one button came in; the result of the save is not
  // checked.
  if (result.loaded > 0) SaveButtons();
  // The elapsed milliseconds become seconds, shown in the locale's number format.
  const double seconds = static_cast<double>(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0;
  emit message("Loaded " + std::to_string(result.loaded) + " Buttons From Yahelite's Button List, Time Taken: " +
               ToCp1252(QLocale().toString(seconds)) + " Seconds..");
  return result;
}

// --- emotes -------------------------------------------------------------

std::vector<std::string>& AutomationSubsystem::emotes() {
  std::vector<std::string>& list = hub_.lists().emotes;
  // The defaults are stored in the hub's list, so the returned reference stays valid and edits
  // through it change that list.
  if (list.empty()) list = DefaultEmotes();
  return list;
}

bool AutomationSubsystem::PostEmote(const std::string& emote) {
  // A tagged emote needs a target user, so it is refused here.
  if (IsTaggedEmote(emote)) {
    emit message(kTaggedEmoteNotice);
    return false;
  }
  Post(emote, true);
  return true;
}

std::string AutomationSubsystem::ExpandFor(const std::string& emote, const std::string& user) const {
  const RoomSession& room = room_.session();
  const EmoteCounts counts{hub_.lists().ignored.size(),
                           static_cast<std::size_t>(std::max(room.state().UserCount, 0)),
                           static_cast<std::size_t>(room.IgnoredListSize())};
  return ExpandEmote(emote, user, counts, ShortNow());
}

void AutomationSubsystem::PostEmoteAt(const std::string& emote, const std::string& user) {
  Post(ExpandFor(emote, user), true);
}

// --- media --------------------------------------------------------------

std::string AutomationSubsystem::WinampNow() { return WinampText(FindPlayer(*players_, WinampClasses())); }
bool AutomationSubsystem::AskWinampNow(std::function<void(const std::string&)> done) {
  // Only one question runs at a time; the flag is cleared in the completion callback.
  if (media_asked_) return false;
  media_asked_ = true;
  media_jobs_.Start(
      players_,
      [](const std::shared_ptr<MediaPlayers>& players, const CancelToken&) {
        return WinampText(FindPlayer(*players, WinampClasses()));
      },
      [this, done = std::move(done)](JobOutcome<std::string> out) {
        // The flag is cleared whether the job succeeded or not; `done` is called only on success.
        media_asked_ = false;
        if (out.ok()) done(out.result);
      });
  return true;
}

std::string AutomationSubsystem::UltraPlayerNow() {
  return UltraPlayerText(FindPlayer(*players_, UltraPlayerClasses()));
}
std::string AutomationSubsystem::MediaPlayerNow() {
  return MediaPlayerText(FindPlayer(*players_, MediaPlayerClasses()));
}

void AutomationSubsystem::PlayRandomMp3(const std::string& word) {
  const QString folder = FromCp1252(hub_.settings().mp3Folder);
  // Does nothing without a word or a configured folder.
  if (word.empty() || folder.isEmpty()) return;
  std::vector<std::string> names;
  // Both spellings of the extension are listed; MatchingMp3s checks the ending again without
  // regard to letter case.
  const QStringList entries = QDir(folder).entryList({QStringLiteral("*.mp3"), QStringLiteral("*.MP3")}, QDir::Files);
  for (const QString& e : entries) {
    if (static_cast<int>(names.size()) >= kMaxMp3Files) break;
    names.push_back(ToCp1252(e));
  }
  const std::vector<std::string> matches = MatchingMp3s(names, word);
  if (matches.empty()) return;
  // A uniform pick from index 0 up to matches.size() - 1.
  const std::string& pick = matches[QRandomGenerator::global()->bounded(static_cast<quint32>(matches.size()))];
  const std::string path = hub_.settings().mp3Folder + "/" + pick;
  // Without an opener nothing is played, yet the chat line is still shown.
  if (open_) open_(path);
  emit chatLine("You Are Now Playing: " + path);
}

}  // namespace zorbit

#include "moc_automation_subsystem.cpp"

/*
 * Turns typed "/" commands into registry entries whose handlers post lines to the room, show local
 * notices, send protocol packets or act on the room, ignore lists and private messages through the
 * ports handed to the constructor. RegisterCommands must be called once the ports exist; each
 * handler then reads live state (room session, settings, connection context, clock) when the
 * command runs, not at registration. Lines for the room go through the Poster, local notices
 * through the chat display, and packets through the connection manager. Prompts, the smiley table
 * and the clock are optional and change behaviour only when set.
 */
#include "commands/subsystem/commands_subsystem.h"

#include <QFile>

#include <algorithm>

#include "chat_text/chat_notices.h"
#include "chat_text/escape_codes.h"
#include "chat_text/smiley_source.h"
#include "chat_text/text_helpers.h"
#include "commands/calculator.h"
#include "commands/system_facts.h"
#include "filters/ignore_port.h"
#include "platform/app_dir.h"
#include "platform/build_number.h"
#include "platform/file_case.h"
#include "platform/text_search.h"
#include "presence/pm/pm_port.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "presence/room/user_record.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/packet_builders.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

using Call = const CommandCall&;

// The common smiley codes an emote line is told apart by while no smiley
// table is installed.
constexpr std::string_view kCommonSmileys[] = {":-)", ":-(", ":-d", ";-)", ":-p", ":)", ":(", ":d",
                                               ";)",  ":p",  ":o",  ":x",  ":-o", ":-x", ":-/", ":'("};

// Returns the length of the common smiley code starting at `pos`, or 0. Longer codes are tried
// first (4, then 3, then 2 characters), so ":-)" wins over any shorter code. Lengths running past
// the end are skipped while shorter ones are still tried. For example, at pos 0 of ":-)x" the
// 4-character piece fails and ":-)" matches, giving 3.
std::size_t CommonSmileyAt(std::string_view text, std::size_t pos) {
  for (std::size_t len = 4; len >= 2; --len) {
    if (pos + len > text.size()) continue;
    const std::string_view piece = text.substr(pos, len);
    for (const std::string_view code : kCommonSmileys) {
      if (EqualsIgnoreCase(piece, code)) return len;
    }
  }
  return 0;
}

// A tag line file is read up to this size.
constexpr qint64 kTagFileCap = 1 << 20;
// Text a command that only works on a CRVN connection shows elsewhere.
constexpr const char* kNeedsCrvn = "That command works on a CRVN chat connection only.";
// The remark the "/ts" line carries after its kind.
constexpr const char* kTsRemark = " zorbit ts";

}  // namespace

CommandsSubsystem::CommandsSubsystem(SettingsHub& hub, ConnectionManager& connections, ChatNotices& display,
                                     Poster post, RoomPort& room, IgnorePort& filters, PmPort& pms,
                                     QObject* parent)
    : QObject(parent),
      hub_(hub),
      connections_(connections),
      display_(display),
      post_(std::move(post)),
      room_(room),
      filters_(filters),
      pms_(pms) {}

// With no poster installed, posting does nothing.
void CommandsSubsystem::Post(const std::string& text, bool plain, bool emote) {
  if (post_) post_(text, plain, emote);
}

void CommandsSubsystem::Show(const std::string& text, bool red) { display_.WriteLine(text, red); }

// An empty string from a packet builder is never sent.
void CommandsSubsystem::SendPacket(const std::string& packet) {
  if (!packet.empty()) connections_.SendPacket(packet);
}

std::string CommandsSubsystem::OwnId() const { return connections_.Context().own_id; }

// Registers the room, text and server commands in that order.
void CommandsSubsystem::RegisterCommands(CommandRegistry& c) {
  RegisterRoomCommands(c);
  RegisterTextCommands(c);
  RegisterServerCommands(c);
}

// --- the room and its users --------------------------------------------

void CommandsSubsystem::RegisterRoomCommands(CommandRegistry& c) {
  // The /goto, /knock and /follow handlers keep this session reference from registration time,
  // while the other handlers call room_.session() each time they run.
  RoomSession& room = room_.session();
  c.Add({"/info", [this](Call call) { Info(call.args); }, CommandOutput::kPosted});
  c.Add({"/gender", [this](Call) { Post(GenderCountText(Census(), room_.session().IgnoredListSize())); },
         CommandOutput::kPosted});
  // Builds one handler per gender word. The handler posts the caption followed by GenderListText's
  // names for that gender from a fresh census. The captions and gender words are string literals,
  // so the stored pointers stay valid.
  const auto list = [this](const char* prefix, const char* gender) {
    return [this, prefix, gender](Call) { Post(prefix + GenderListText(Census(), gender)); };
  };
  c.Add({"/list females", list("All the Females: ", "Female"), CommandOutput::kPosted});
  c.Add({"/list males", list("All the Males: ", "Male"), CommandOutput::kPosted});
  c.Add({"/list unknowns", list("All the Unknowns: ", "Unknown"), CommandOutput::kPosted});
  c.Add({"/list clients", [this](Call) { Post(ClientCensusText(Census())); }, CommandOutput::kPosted});
  c.Add({"/ignorec",
         [this](Call) {
           const std::vector<std::string> names = room_.session().IgnoredListNames();
           std::string text = "Users Ignored: ";
           // Walks the names from last to first and puts " , " before every name but the first one
           // written. For example, {a, b, c} gives "Users Ignored: c , b , a".
           for (auto it = names.rbegin(); it != names.rend(); ++it)
             text += (it == names.rbegin() ? "" : " , ") + *it;
           Post(text);
         },
         CommandOutput::kPosted});
  c.Add({"/roomtime",
         [this](Call) {
           const RoomState& s = room_.session().state();
           Post("I have been in this chat room ( " + s.CurrentRoom + " ) for " + FormatDuration(s.RoomSeconds));
         },
         CommandOutput::kPosted});
  c.Add({"/budlist",
         [this](Call) {
           const auto& parts = hub_.settings().greetParts;
           // greetParts[0] and [1] frame the friend names for /budlist; [2] and [3] do the same
           // for /byebuds.
           Post(parts[0] + " " + FriendsInRoom() + " " + parts[1]);
         },
         CommandOutput::kPosted});
  c.Add({"/byebuds",
         [this](Call) {
           const auto& parts = hub_.settings().greetParts;
           Post(parts[2] + " " + FriendsInRoom() + " " + parts[3]);
         },
         CommandOutput::kPosted});
  c.Add({"/join", [this](Call call) { room_.JoinRoom(call.args); }});
  c.Add({"/goto", [&room](Call call) { room.RequestGotoUser(call.args); }});
  c.Add({"/knock", [this, &room](Call call) {
           // An empty argument switches knocking off. Otherwise the target is stored in the room
           // state before knocking starts.
           if (call.args.empty()) {
             Show("Knock Disabled...");
             room.StopKnock();
             return;
           }
           room.state().KnockTarget = call.args;
           room.StartKnock();
         }});
  c.Add({"/follow", [&room](Call call) {
           // The name is trimmed and lowercased; an empty result switches following off.
           const std::string user = markup::LowerCp1252(TrimText(call.args));
           if (user.empty()) {
             room.FollowUserOff();
           } else {
             room.FollowUser(user);
           }
         }, CommandOutput::kPosted});
  c.Add({"/ignore", [this](Call call) { Ignore(call.args); }});
  c.Add({"/maxsecurity", [this](Call) { filters_.AntiBoot(); }});
  const auto emotes_on = [this](bool on) {
    return [this, on](Call) {
      SettingsModel& s = hub_.settings();
      // Both emote flags always move together, and the kFilters change notice goes out after both
      // are set.
      s.ignoreEmoteOn = on;
      s.unignoreEmoteOn = on;
      hub_.Changed(SettingsGroup::kFilters);
      Show(on ? "Ignore Emotes Now On!" : "Ignore Emotes Now Off!");
    };
  };
  c.Add({"/igemoteoff", emotes_on(false), CommandOutput::kShown});
  c.Add({"/igemoteon", emotes_on(true), CommandOutput::kShown});
  c.Add({"/im", [this](Call call) { PrivateMessage(call.args); }});
  c.Add({"/pm", [this](Call call) { PrivateMessage(call.args); }});
  c.Add({"/ping", [this](Call) { pms_.StartPing(); }});
}

// Produces one entry per main-list name, in list order. A name without a user record keeps only
// its name, and the other fields stay at their defaults.
std::vector<RoomCensusUser> CommandsSubsystem::Census() const {
  const RoomSession& room = room_.session();
  std::vector<RoomCensusUser> users;
  for (const std::string& name : room.MainListNames()) {
    RoomCensusUser u;
    u.name = name;
    if (const TUserData2* rec = room.users().Find(name)) {
      u.attributes = rec->attributes.str();
      u.gender = GenderClass(u.attributes);
      u.client = rec->chatClient.str();
      u.posts = rec->postCount;
    }
    users.push_back(std::move(u));
  }
  return users;
}

void CommandsSubsystem::Info(const std::string& id) {
  RoomSession& room = room_.session();
  // Ids not in the main list are ignored silently. The record fields are added only when a record
  // exists.
  if (!room.InMainList(id)) return;
  UserReport report;
  report.id = id;
  report.summary = room.UserInfoText(id);
  if (const TUserData2* rec = room.users().Find(id)) {
    report.joined = rec->joinedAt;
    report.local_time = rec->localTime;
    report.posts = rec->postCount;
    report.blocked = rec->blockCount;
  }
  Post(UserReportText(report, NowAsDateTime()));
}

std::string CommandsSubsystem::FriendsInRoom() const {
  const RoomSession& room = room_.session();
  const std::vector<std::string>& friends = hub_.lists().localFriends.lines();
  // The friends list is filtered by room presence, and each name present is written with its alias
  // through GreetingName.
  return FriendsInRoomText(
      friends, [&room](const std::string& id) { return room.InMainList(id); },
      [&room](const std::string& id) { return GreetingName(id, room.users().AliasFor(id)); });
}

void CommandsSubsystem::Ignore(const std::string& argument) {
  const std::optional<std::string> pattern = IgnorePattern(argument);
  // Without a pattern, the argument is ignored as a single id.
  if (!pattern) {
    filters_.IgnoreUser(argument, false, false, true);
    return;
  }
  // An empty pattern is in every id: it would ignore the whole room and,
  // kept in the permanent filter, everyone who ever enters.
  if (TrimText(*pattern).empty()) {
    Show("Put part of an ID before the \"*\": an empty pattern would ignore everyone.", true);
    return;
  }
  const std::string question = "Would you like to add \"" + *pattern +
                               "\" to the permanent filter (That is ignore anyone who enters the room which "
                               "contains \"" + *pattern + "\" in their ID)";
  // Without a yes/no answerer, the pattern is not added to the permanent filter, but the room is
  // still scanned.
  if (prompts_.yesNo && prompts_.yesNo(question)) {
    SettingsModel& s = hub_.settings();
    s.filterIdString = PermanentFilterWith(s.filterIdString, *pattern);
    hub_.Changed(SettingsGroup::kFilters);
  }
  IgnorePatternInRoom(*pattern);
}

// Matches case-insensitively by lowering both sides with LowerCp1252 and testing for a substring.
// Names in the never-ignored list are skipped. Only names whose IgnoreUser call returns true are
// counted. One hit uses the single-user announcement, two or more get one summary post, and none
// posts nothing. For example, pattern "bot" in a room with "Bot1", "alice" and "robot" gives "2
// Users Ignored From The Room Matching with "bot" In the ID.", provided both ignores succeed.
void CommandsSubsystem::IgnorePatternInRoom(const std::string& pattern) {
  const std::vector<std::string> names = room_.session().MainListNames();
  const std::string needle = markup::LowerCp1252(pattern);
  std::vector<std::string> ignored;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (markup::LowerCp1252(*it).find(needle) == std::string::npos || filters_.IsNeverIgnored(*it)) continue;
    if (filters_.IgnoreUser(*it, true, false, false)) ignored.push_back(*it);
  }
  if (ignored.size() == 1) {
    filters_.AnnounceIgnore(ignored.front());
  } else if (ignored.size() >= 2) {
    Post(std::to_string(ignored.size()) + " Users Ignored From The Room Matching with \"" + pattern +
         "\" In the ID.");
  }
}

void CommandsSubsystem::PrivateMessage(const std::string& id) {
  // Needs both an id and a text prompt. A cancelled prompt or an empty message sends nothing.
  if (id.empty() || !prompts_.text) return;
  const std::optional<std::string> text = prompts_.text("IM: " + id, "Message To User " + id);
  if (!text || text->empty()) return;
  pms_.SendPm(id, OwnId(), *text);
  // After sending, the message is echoed locally as told to the user, and the display scrolls to
  // show it.
  display_.WriteTold(id, *text);
  display_.ScrollToEnd();
}

// --- texts the user posts -----------------------------------------------

void CommandsSubsystem::RegisterTextCommands(CommandRegistry& c) {
  // Wraps a text producer so the text is built each time the command runs; this is why /time and
  // the countdowns read the clock when typed.
  const auto post = [this](std::function<std::string()> text) {
    return [this, text = std::move(text)](Call) { Post(text()); };
  };
  c.Add({"/os", post([] { return SystemSummaryText(ReadSystemFacts()); }), CommandOutput::kPosted});
  c.Add({"/diskspace", [this](Call call) {
           // An argument is used verbatim as the volume root. ReadDiskSpace gives zeros for roots
           // it cannot query.
           const std::string root = call.args.empty() ? DefaultDiskRoot() : call.args;
           const DiskSpace space = ReadDiskSpace(root);
           Post(DiskSpaceText(root, space.free, space.total));
         }, CommandOutput::kPosted});
  c.Add({"/time", post([this] { return "Today is " + LongDateText(Now()); }), CommandOutput::kPosted});
  c.Add({"/event", post([this] {
           const SettingsModel& s = hub_.settings();
           // Only the time of day from Now() is passed alongside the stored event name and time.
           return EventCountdownText(s.eventName, s.eventTime, Now().time());
         }), CommandOutput::kPosted});
  // The countdown target is given as month then day: 12, 25 here.
  c.Add({"/xmas", post([this] { return CountdownText(Now(), 12, 25, "christmas day :)"); }),
         CommandOutput::kPosted});
  c.Add({"/newyear", post([this] { return CountdownText(Now(), 1, 1, "new year's day :)"); }),
         CommandOutput::kPosted});
  c.Add({"/uptime", post([] { return "This computer has been up for " + FormatDuration(SystemUptimeSeconds()); }),
         CommandOutput::kPosted});
  // "/calc2" shows the sum to the user only; "/calc" tells the room.
  c.Add({"/calc2", [this](Call call) { Show(call.args + " = " + EvaluateExpression(call.args), true); },
         CommandOutput::kShown});
  c.Add({"/calc", [this](Call call) { Post(call.args + " = " + EvaluateExpression(call.args)); },
         CommandOutput::kPosted});
  c.Add({"/tagline", [this](Call) { TagLine(); }, CommandOutput::kPosted});
  c.Add({"/ver", [this](Call) { Post(std::string("******Zorbit Build ") + ClientBuildNumber() + "******", true); },
         CommandOutput::kPosted});
  // The thought bubble is posted as a blue emote.
  c.Add({"/think", [this](Call call) { Post(EscapeCode(esc::kBlue) + ". o 0 ( " + call.args + " )", false, true); },
         CommandOutput::kPosted});
  // This handler receives the whole typed line, not just the arguments, because EmoteLine needs
  // the leading ':'.
  c.Add({":", [this](Call call) { EmoteLine(call.line); }, CommandOutput::kPosted});
  c.Add({"/cls", [this](Call) {
           display_.ClearChatText();
           // Clearing also switches centred paragraphs back off, undoing "/blitz".
           display_.SetParagraphCentred(false);
         }});
  c.Add({"/blitz", [this](Call) { display_.SetParagraphCentred(true); }});
}

void CommandsSubsystem::TagLine() {
  // The file is found in the application folder whatever the letter case of its name. An empty
  // path means it was not found.
  const std::string path = FindPathAnyCase(AppDir(), "Tags.Txt");
  QFile file(QString::fromStdString(path));
  if (path.empty() || !file.open(QIODevice::ReadOnly)) {
    Show("Tags.Txt does not exist..");
    return;
  }
  std::vector<std::string> lines;
  // At most kTagFileCap bytes are read. A trailing '\r' is removed so CRLF files give clean lines.
  // For example, "a\r\nb\r\n" splits into "a\r", "b\r" and "", which become "a", "b" and "".
  for (const QByteArray& line : file.read(kTagFileCap).split('\n')) {
    std::string text = line.toStdString();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(std::move(text));
  }
  // Drops the empty piece left by a final newline. An empty file yields only that piece, so
  // nothing is posted.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return;
  // The bounds are inclusive, so every line, including any blank interior line, can be chosen with
  // equal chance.
  std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
  Post(lines[pick(random_)]);
}

void CommandsSubsystem::EmoteLine(const std::string& line) {
  // Uses the installed smiley table when there is one, and the common codes otherwise.
  const auto match = [this](std::string_view text, std::size_t pos) {
    return smileys_ ? smileys_->MatchAt(text, pos) : CommonSmileyAt(text, pos);
  };
  const int position = SmileyPosition(line, match);
  // A line judged to be a smiley is posted as typed. Any other line loses its first character and
  // is posted as a blue emote, so ":waves" becomes the emote "waves".
  if (EmoteLineIsSmiley(line, hub_.settings().messengerStyleEmotes, position)) {
    Post(line);
  } else {
    Post(EscapeCode(esc::kBlue) + line.substr(1), false, true);
  }
}

// --- packets of the active connection -----------------------------------

void CommandsSubsystem::RegisterServerCommands(CommandRegistry& c) {
  // The keep-alive is built from the current connection context.
  c.Add({"/ping2", [this](Call) { SendPacket(BuildChatKeepAlive(connections_.Context())); }});
  // "/ts": a bold purple line with a remark after its kind. Only a YMSG
  // connection can carry the hand-built packet; others send the same text
  // as an ordinary line of their own protocol.
  c.Add({"/ts", [this](Call call) {
           const std::string text = EscapeCode(esc::kBoldOn) + EscapeCode(esc::kPurple) + call.args;
           // The mode is read when the command runs, so a change of connection after registration
           // is respected.
           const PacketContext ctx = connections_.Context();
           if (ctx.mode == ConnectionMode::kYmsg) {
             SendPacket(BuildRoomMessageYmsgForm(ctx, room_.session().state().CurrentRoom, text,
                                                 std::string("1") + kTsRemark));
           } else {
             Post(text, true);
           }
         }});
  // The administration requests of a CRVN server; other servers would read
  // them as garbage, so they are refused elsewhere.
  const auto crvn = [this](std::function<std::string(const PacketContext&, const std::string&)> build) {
    // Every CRVN handler reads the context afresh and refuses with a red notice, sending nothing,
    // unless the active mode is CRVN. The typed arguments go to the builder unchanged.
    return [this, build = std::move(build)](Call call) {
      const PacketContext ctx = connections_.Context();
      if (ctx.mode != ConnectionMode::kCrvn) {
        Show(kNeedsCrvn, true);
        return;
      }
      SendPacket(build(ctx, call.args));
    };
  };
  using P = const PacketContext&;
  using A = const std::string&;
  c.Add({"/finger", crvn([](P ctx, A id) { return BuildUserLocationRequest(ctx, id); })});
  c.Add({"/servstats", crvn([](P ctx, A) { return BuildServerStatsRequest(ctx); })});
  c.Add({"/admin", crvn([](P ctx, A text) { return BuildAdminMessage(ctx, text); })});
  c.Add({"/banip", crvn([](P ctx, A address) { return BuildBanAddress(ctx, address); })});
  // `action` captures `crvn` by reference only for use during registration. Each returned handler
  // holds its own copy of the builder, with the action kind captured by value.
  const auto action = [&](AdminAction a) {
    return crvn([a](P ctx, A id) { return BuildAdminAction(ctx, a, id); });
  };
  c.Add({"/kick", action(AdminAction::kKick)});
  c.Add({"/unban", action(AdminAction::kUnban)});
  c.Add({"/makeadmin", action(AdminAction::kMakeAdmin)});
  c.Add({"/makemod", action(AdminAction::kMakeModerator)});
  c.Add({"/banuser", action(AdminAction::kBanUser)});
}

}  // namespace zorbit

#include "moc_commands_subsystem.cpp"

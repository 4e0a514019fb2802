// The checks of a room line, as links of the incoming-line chain. The room
// subsystem's links take the line in (order 0 of kReceived: empty and rogue
// lines, the log, ignored senders) and count the post (order 20); the
// checks sit where they see the line in the form they need:
//
//   kReceived 10     "Cosy Chat", the first-post web address of spam bots
//   kBegun           forbidden words, the flood check (plain text)
//   kMarkersRead     client tags (the markers name the sender's client)
//   kSpacesTidied    name alerts, the swear filter (rewrites the text)
//   kDecoded         the URL catcher, the repeat check and the smart filter
//   kShown           the sender's "UserStats" row
#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "chat_text/text_helpers.h"
#include "filters/clone_scan.h"
#include "filters/filter_text.h"
#include "filters/flood_check.h"
#include "filters/repeat_check.h"
#include "filters/subsystem/filters_subsystem.h"
#include "filters/url_catcher.h"
#include "filters/word_filters.h"
#include "platform/file_case.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "presence/room/user_record.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// The local date and time in a strftime `format`.
std::string LocalTimeText(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

bool RoomLine(const LineContext& c) { return c.line.kind == IncomingKind::kRoom; }

}  // namespace

void FiltersSubsystem::AddLinks(IncomingLineChain& chain) {
  RoomSession& room = room_.session();

  chain.Add(
      LineStage::kReceived, "spam bots",
      [this, &room](LineContext& c) {
        if (!RoomLine(c)) return LinkResult::kContinue;
        const std::string& sender = c.line.sender;
        const bool is_friend = IsFriend(sender);
        if (options_.cosyChat && !is_friend) return LinkResult::kStop;
        if (options_.blockFirstPostUrl && !is_friend && !FindWebAddress(c.plain, false).empty()) {
          TUserData2& user = room.users().Record(sender);
          if (user.postCount == 0) {
            ++user.blockCount;
            ++user.floodCount;
            ReportFiltered(sender + ": Spam Bot(?) Blocked For First Post URL for " + c.plain);
            // A bot that keeps at it is ignored whatever "Auto Ignore user
            // after" says.
            if (user.floodCount >= options_.autoIgnoreLimit) IgnoreUser(sender, false, true, true);
            return LinkResult::kStop;
          }
        }
        return LinkResult::kContinue;
      },
      10);

  // A private message passes the same content check (the flood check) on
  // its plain text before it may reach a window.
  chain.Add(
      LineStage::kReceived, "pm content",
      [this](LineContext& c) {
        if (c.line.kind != IncomingKind::kPrivate) return LinkResult::kContinue;
        c.plain = PlainText(c.line.text);
        FloodContext flood;
        flood.senderIsFriend = IsFriend(c.line.sender);
        const std::string last = last_shown_ ? last_shown_() : std::string();
        flood.lastShownText = last;
        flood.smileys = smileys_;
        return FloodCheckBlocks(c.plain, flood, options_) ? LinkResult::kStop : LinkResult::kContinue;
      },
      10);

  chain.Add(LineStage::kBegun, "flood", [this, &room](LineContext& c) {
    if (!RoomLine(c)) return LinkResult::kContinue;
    const std::string& sender = c.line.sender;
    // Check point A: markup brackets left in the plain text count as blanks.
    std::replace(c.plain.begin(), c.plain.end(), '<', ' ');
    std::replace(c.plain.begin(), c.plain.end(), '>', ' ');
    if (options_.ignoreForbidden && !ignore_.IsNeverIgnored(sender)) {
      for (const std::string& word : FindForbiddenWords(c.plain, options_.forbiddenWords)) {
        IgnoreUser(sender, false, true, true);
        ReportFiltered(sender + ": Ignored for saying \"" + c.plain + "\" which contained \"" + word + "\"");
      }
    }
    FloodContext flood;
    flood.senderIsFriend = IsFriend(sender);
    const std::string last = last_shown_ ? last_shown_() : std::string();
    flood.lastShownText = last;
    flood.smileys = smileys_;
    if (!FloodCheckBlocks(c.plain, flood, options_)) return LinkResult::kContinue;
    TUserData2& user = room.users().Record(sender);
    user.lastFloodTime = LocalTimeText("%H:%M:%S");
    CountBlock(user, sender, options_.autoIgnore);
    emit userStatsChanged(sender);
    ReportFiltered(sender + ": " + c.plain + " Blocked For Flooding " + std::to_string(user.floodCount));
    return LinkResult::kStop;
  });

  chain.Add(LineStage::kMarkersRead, "client tags", [this, &room](LineContext& c) {
    if (!RoomLine(c) || !options_.clientIgnore) return LinkResult::kContinue;
    const TUserData2* user = room.users().Find(c.line.sender);
    if (!user) return LinkResult::kContinue;
    const std::string tag =
        MatchClientTag(filters::LowerText(user->chatClient.str()), options_.clientIgnoreList);
    if (tag.empty()) return LinkResult::kContinue;
    IgnoreUser(c.line.sender, false, true, true);
    ReportFiltered(c.line.sender + ": Ignored for using an ID tag of " + tag);
    return LinkResult::kStop;
  });

  chain.Add(LineStage::kSpacesTidied, "name alert and swear filter", [this, &room](LineContext& c) {
    if (!RoomLine(c)) return LinkResult::kContinue;
    const std::string& sender = c.line.sender;
    const std::string own = OwnId();
    if (!EqualsIgnoreCase(sender, own) && !ignore_.IsIgnored(sender) && NameAlerts::Mentions(c.plain, own)) {
      room.users().Record(sender).saidMyName = true;
      NameAlert alert{sender + " @ " + LocalTimeText("%d/%m/%Y %H:%M:%S"), sender, c.plain, NowDate()};
      const NameAlertAction action =
          alerts_.Add(std::move(alert), Now(), options_.nameAlertPopup ? options_.nameAlertPopupAfter : 0);
      if (action.notify && options_.dingOnId) emit beep();
      if (action.notify && options_.flashOnId) emit flashWindow();
      emit nameAlertsChanged();
      if (action.popup) emit nameAlertPopup();
    }
    if (options_.swearFilter && c.decoder) SwearFilterRoom(c.decoder->Text());
    return LinkResult::kContinue;
  });

  chain.Add(LineStage::kDecoded, "repeats", [this, &room](LineContext& c) {
    if (!RoomLine(c) || !c.decoded) return LinkResult::kContinue;
    const std::string& sender = c.line.sender;
    TUserData2& user = room.users().Record(sender);
    // The URL catcher.
    const std::string url = FindWebAddress(c.decoded->VisibleText, false);
    if (!url.empty()) {
      CatchUrl(hub_.lists().urls, url, std::max(hub_.settings().urlCount, 1));
      user.lastUrl = url;
    }
    RemoveExtraSpaces(c.decoded->Text);
    // Repeats of the sender's own posts, then of the smart filter's texts.
    double match = 0;
    bool blocked = repeats_.Check(user, c.plain, options_.postsRemembered, options_.repeatPercent, &match, NowDate());
    if (!blocked && options_.smartFilter)
      blocked = smart_.Blocks(filters::LowerText(c.plain), options_.clonePercent, &match);
    bool stop = false;
    if (blocked) {
      const bool ignored = CountBlock(user, sender, options_.autoIgnore);
      ReportFiltered(sender + ": " + c.decoded->VisibleText + " Blocked for Repeated Posts " +
                     std::to_string(static_cast<int>(match)) + "% Match ");
      stop = ignored;
    } else {
      user.floodCount = 0;
    }
    if (stop) return LinkResult::kStop;
    // Texts of users who came and went recently feed the smart filter.
    if (options_.smartFilter && c.plain.size() > 10 && enter_leave_.InBoth(sender))
      smart_.Insert(filters::LowerText(c.plain), options_.smartBufferSize);
    if (blocked) emit userStatsChanged(sender);
    return blocked ? LinkResult::kStop : LinkResult::kContinue;
  });

  chain.Add(LineStage::kShown, "user stats", [this](LineContext& c) {
    if (RoomLine(c)) emit userStatsChanged(c.line.sender);
    return LinkResult::kContinue;
  });
}

bool FiltersSubsystem::CountBlock(TUserData2& user, const std::string& sender, bool apply) {
  ++user.floodCount;
  ++user.blockCount;
  if (!apply || user.floodCount < options_.autoIgnoreLimit) return false;
  IgnoreUser(sender, false, true, true);
  return true;
}

// --- the room session's filter questions ------------------------------

bool FiltersSubsystem::SmartEnterFilterBlocks(const std::string& name) {
  std::string report;
  const bool blocked =
      enter_leave_.Enter(name, OwnId(), ignore_.IsIgnored(name), options_.smartCount, &report);
  if (!report.empty()) ReportFiltered(report);
  return blocked;
}

bool FiltersSubsystem::SmartLeaveFilterBlocks(const std::string& name) {
  std::string report;
  const bool blocked =
      enter_leave_.Leave(name, OwnId(), ignore_.IsIgnored(name), options_.smartCount, &report);
  if (!report.empty()) ReportFiltered(report);
  return blocked;
}

// The clone filter compares a newcomer with the previous one: the same id
// coming back (or no previous one) is no clone of another id.
int FiltersSubsystem::NameSimilarity(const std::string& a, const std::string& b) {
  if (TrimText(a).empty() || EqualsIgnoreCase(TrimText(a), TrimText(b))) return 0;
  return zorbit::NameSimilarity(a, b);
}

void FiltersSubsystem::CloneScan(const std::string& name) {
  if (ignore_.IsIgnored(name)) return;
  const std::string own = OwnId();
  if (options_.cloneScan && !EqualsIgnoreCase(name, own)) {
    if (const auto clone = FindClone(name, room_.session().MainListNames(), options_.clonePercent)) {
      ReportFiltered(CloneScanReport(name, *clone));
      if (options_.cloneDisplayToRoom && post_) post_(CloneWarningText(name, *clone), false);
      if (options_.ignoreBuddyClone) {
        if (IsFriend(name)) IgnoreUser(clone->user, false, true, true);
        if (IsFriend(clone->user)) IgnoreUser(name, false, true, true);
      }
    }
  }
  if (options_.idMatchIgnore && !IdMatches(name, options_.idMatchList).empty())
    IgnoreUser(name, !options_.ignoreEmoteOn, true, true);
}

void FiltersSubsystem::ClearRoomFilterBuffers() {
  enter_leave_.Clear();
  smart_.Clear();
  repeats_.Clear();
}

}  // namespace zorbit

/*
 * Turns single packets into chat text. YMSG handlers read keyed fields from the prefixed payload,
 * and CRVN handlers read fields through CrvnPacketField. The mail notice alone writes to the view
 * itself; the others return text for the dispatcher to append.
 */
#include "protocol/dispatch/small_handlers.h"

#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

// Every run of these lines is bold and italic; only text and colour vary.
ChatRun Run(std::string text, Rgb colour) { return {std::move(text), colour, true, true}; }

std::string Crvn(std::string_view packet, std::string_view key) {
  return CrvnPacketField(packet, key);
}

// Shared by services 64 and 160; 160 adds the IP part after it.
std::string LocationText(std::string_view packet) {
  return "User " + Crvn(packet, "32") + " is in " + Crvn(packet, "104") +
         " and has been logged in since: " + Crvn(packet, "43");
}

}  // namespace

std::vector<ChatRun> MailNoticeRuns(std::string_view packet, std::string_view webmail_address) {
  const std::string fields = YmsgPrefixedPayload(packet);
  const std::string from = FindField(fields, "43");
  // Without a sender key the notice produces no runs, which ShowMailNotice treats as nothing to
  // show.
  if (from.empty()) return {};
  // With key 9 "3" this builds " Mail Messages, 3", then a space and the web-mail address.
  std::string count = dispatch_text::kMailMessages + FindField(fields, "9");
  count += ' ';
  count += webmail_address;
  return {
      Run(dispatch_text::kEmailFrom, kRed),
      Run(from, kGreen),
      Run(" (", kBlack),
      Run(FindField(fields, "42"), kBlue),
      Run(") ", kBlack),
      Run(" - " + FindField(fields, "18"), kGreen),
      Run(std::move(count), kRed),
  };
}

void ShowMailNotice(DispatchView& view, std::string_view packet,
                    std::string_view webmail_address) {
  const std::vector<ChatRun> runs = MailNoticeRuns(packet, webmail_address);
  if (runs.empty()) return;
  view.AppendChatRuns(runs);
  // An empty line separates the notice from what follows before scrolling.
  view.AppendChatLine("");
  view.ScrollChatToEnd();
}

bool IsGameNotice(std::string_view packet) {
  // Only an exact "GAME" value counts.
  return FindField(YmsgPrefixedPayload(packet), "49") == "GAME";
}

std::string GameNoticeLine(std::string_view packet, std::string_view games_address) {
  const std::string fields = YmsgPrefixedPayload(packet);
  const std::string sender = FindField(fields, "4");
  std::string_view text = FindFieldView(fields, "14");
  // Text from "ante?" on is kept. With key 14 "x ante?5\tPoker", the part before the tab is
  // "ante?5" and the part after it is "Poker".
  if (const auto ante = text.find("ante?"); ante != std::string_view::npos)
    text.remove_prefix(ante);
  const auto tab = text.find('\t');
  const std::string_view before = text.substr(0, tab);
  const std::string_view after =
      tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
  // Only a part before the tab of exactly "1" means the sender left. Without a tab, the whole text
  // is that part and the tail is empty.
  if (before == "1") return sender + dispatch_text::kLeftGames;
  std::string line = sender + ": " + dispatch_text::kHavingGame;
  line += after;
  line += ' ';
  line += games_address;
  // The games address is followed directly by the part before the tab.
  line += before;
  return line;
}

std::string CrvnNoticeLine(std::string_view packet) { return Crvn(packet, "41"); }

std::string CrvnUserLocationLine(std::string_view packet) { return LocationText(packet); }

std::string CrvnUserReportLine(std::string_view packet) {
  return LocationText(packet) + " IP: " + Crvn(packet, "47") + " (" + Crvn(packet, "160") + ")";
}

std::string CrvnServerMessageLine(std::string_view packet) {
  return dispatch_text::kServerMessage + Crvn(packet, "200");
}

std::string CrvnServerStatsLine(std::string_view packet) {
  return "Total Connections: " + Crvn(packet, "301") + " Invalid Logins: " + Crvn(packet, "302") +
         " ServerStarted: " + Crvn(packet, "303") + " Killed Connections " + Crvn(packet, "304") +
         " Users Online: " + Crvn(packet, "305") + " PreConnections: " + Crvn(packet, "306");
}

std::string CrvnServerNoticeLine(std::string_view packet) { return Crvn(packet, "100"); }

}  // namespace zorbit

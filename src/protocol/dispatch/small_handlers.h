#pragma once
// The handlers that belong to no session Part: new mail, the game notice,
// the YCHT log-off and the CRVN server texts. Each reads one whole packet
// (header included); a missing field reads as empty text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/dispatch/dispatch_view.h"

namespace zorbit {

// Where the new-mail line points and what a game notice's link starts with.
// The bundled local server answers both.
inline constexpr const char* kDefaultWebMailAddress = "http://127.0.0.1/mail/";
inline constexpr const char* kDefaultGamesAddress = "http://127.0.0.1/games/";

namespace dispatch_text {
inline constexpr const char* kLoggedOff = "You Have Been Logged Off!";
inline constexpr const char* kEmailFrom = "Email Message From: ";
inline constexpr const char* kMailMessages = " Mail Messages, ";
inline constexpr const char* kLeftGames = ": Has Left Yahoo Games!";
inline constexpr const char* kHavingGame = "Is having a game.. ";
inline constexpr const char* kServerMessage = "Server Message: ";
}  // namespace dispatch_text

// YMSG service 11: the runs of the new-mail line; empty when key 43 is
// missing.
std::vector<ChatRun> MailNoticeRuns(std::string_view packet, std::string_view webmail_address);
// Shows the line, an empty line, and scrolls to the end (nothing without
// key 43).
void ShowMailNotice(DispatchView& view, std::string_view packet,
                    std::string_view webmail_address);

// YMSG service 75 with key 49 "GAME".
bool IsGameNotice(std::string_view packet);
// The line of a game notice (call for game notices only).
std::string GameNoticeLine(std::string_view packet, std::string_view games_address);

// CRVN lines.
std::string CrvnNoticeLine(std::string_view packet);          // 1: key 41
std::string CrvnUserLocationLine(std::string_view packet);    // 64
std::string CrvnUserReportLine(std::string_view packet);      // 160
std::string CrvnServerMessageLine(std::string_view packet);   // 171
std::string CrvnServerStatsLine(std::string_view packet);     // 172
std::string CrvnServerNoticeLine(std::string_view packet);    // 255: key 100

}  // namespace zorbit

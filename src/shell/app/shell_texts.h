#pragma once
// Fixed texts and web addresses of the main window and its small windows.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <string>

#include "platform/build_number.h"

namespace zorbit {

inline constexpr const char* kInitialStatusText = "Welcome to Zorbit.";

// Web pages opened by the menu. They point at the bundled local server.
inline constexpr const char* kHelpSiteUrl = "http://127.0.0.1/zorbit/help/";
inline constexpr const char* kHomePageUrl = "http://127.0.0.1/zorbit/";
inline constexpr const char* kMailUrl = "http://127.0.0.1/mail/";
inline constexpr const char* kEditNickUrl = "http://127.0.0.1/profile/edit?.idname=";
inline constexpr const char* kDonateUrl = "http://127.0.0.1/zorbit/donate/";

inline constexpr const char* kDonateThanks =
    "Thank You :) - You are now being taken to PayPal's Homepage where you can donate money "
    "safely and securely for more information, please contact paypal directly.";
inline constexpr const char* kAttemptingToJoin = "Attempting to join: ";
inline constexpr const char* kShuttingDownVoice = "Shutting Down Voice, Please Wait...";
inline constexpr const char* kCookiePresent = "Got Cookie (refresh every 2 - 3 days)";
inline constexpr const char* kCookieMissing = "Need Cookie";

// "Welcome to Zorbit!.. Build 204 Today is: " + `now`.
std::string WelcomeLine(const std::string& now);
// The welcome line for a moment: its date in the locale's short date format
// (the system's by default), then the time as hh:mm:ss.
QString WelcomeLine(const QDateTime& now, const QLocale& locale = QLocale::system());
// The line under the welcome picture inviting to the help site.
std::string HelpInviteLine();
// "Well This is Zorbit Ver 204" + the thank-you text.
std::string AboutText();
// The two lines the Toys menu posts to the room.
std::string AdvertiseHomeLine();
std::string AdvertiseHelpLine();
// The acknowledgements of the "Credits" window.
std::string CreditsText();

}  // namespace zorbit

/*
 * Builds the fixed user-facing texts of the shell: the welcome, help invite, about, advertise and
 * credits texts. Most are made by concatenating literals with the build number or a site constant.
 */
#include "shell/app/shell_texts.h"

namespace zorbit {

std::string WelcomeLine(const std::string& now) {
  return std::string("Welcome to Zorbit!.. Build ") + ClientBuildNumber() + " Today is: " + now;
}

// Passes an empty time to the string overload, whose text then ends in "Today is: ". It appends
// the locale's short date, a space and a 24-hour hh:mm:ss time.
QString WelcomeLine(const QDateTime& now, const QLocale& locale) {
  const QString when = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                       now.time().toString(QStringLiteral("hh:mm:ss"));
  return QString::fromStdString(WelcomeLine(std::string())) + when;
}

std::string HelpInviteLine() {
  return std::string("Need help getting started? Visit ") + kHelpSiteUrl;
}

std::string AboutText() {
  return std::string("Well This is Zorbit Ver ") + ClientBuildNumber() +
         "\nThank you for chatting with Zorbit, and thanks to everybody who sent in ideas, "
         "bug reports and smileys.";
}

std::string AdvertiseHomeLine() {
  return std::string("I'm chatting with Zorbit - get it at ") + kHomePageUrl;
}

std::string AdvertiseHelpLine() {
  return std::string("Zorbit help and how-tos: ") + kHelpSiteUrl;
}

// Returns one literal with embedded line breaks, where each blank line comes from a doubled
// newline.
std::string CreditsText() {
  return "Zorbit\n\n"
         "Written for the Yahoo! chat community.\n\n"
         "Thanks to\n"
         "everybody in the chat rooms who tested the early builds,\n"
         "the people who sent in bug reports, ideas and smileys,\n"
         "the skin and wallpaper artists,\n"
         "and the Qt project, whose toolkit carries the windows.\n\n"
         "Have fun and be nice to each other.";
}

}  // namespace zorbit

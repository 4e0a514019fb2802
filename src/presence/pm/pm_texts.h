#pragma once
// The texts of private messages: the answers the client sends on its own,
// the status and room lines.
#include "state/settings_model.h"

namespace zorbit::pm_text {

// The two text boxes of the "PM Settings" tab, until the user changes them.
inline constexpr const char* kDefaultReject = kDefaultPmRejectText;
inline constexpr const char* kDefaultDisabled = kDefaultPmDisabledText;
// "DeflectPM ": the answer is this prefix + the PM's plain text.
inline constexpr const char* kDeflectPrefix = "Rejected: ";

// Typing notices: status lines (after sender + ": ") and the replies.
inline constexpr const char* kTypingStarted =
    "is now typing out a message to you as a PM/IM Window...";
inline constexpr const char* kTypingStopped = "has now stopped typing to you in a PM/IM Window...";
inline constexpr const char* kTypingReplyStarted = "Your Pm Will Only Be Ignored, So Stop Trying...";
inline constexpr const char* kTypingReplyStopped = "Thank You, now please don't try to pm me again!";

// "PM Ignore": the status bar line (after the id) and the notice sent.
inline constexpr const char* kPmIgnoredStatus = " Ignored from IM/PMing you.";
inline constexpr const char* kPmIgnoreNotice =
    "You have been ignored from IM/PMing me, however if you want to chat, you can do so in "
    "the main chat room - thank you.";

// Switching "PM's Enabled".
inline constexpr const char* kPmsNowEnabled = "PM's now Enabled!";
inline constexpr const char* kPmsNowDisabled = "PM's now Disabled!";

// Filter reports of the automatic answers (sender and plain text follow).
inline constexpr const char* kBlockedFrom = "PM From ";  // + sender " " plain " Blocked"
inline constexpr const char* kBlocked = "PM Blocked: ";  // + sender ": " plain

// The own ping's echo.
inline constexpr const char* kPingTime = "Ping Time is: ";  // + seconds " Seconds"

// "Redirect" in a PM window.
inline constexpr const char* kRedirect = "PM From [";  // + id "]: " text

// A new conversation refused because every PM window slot holds a shown
// window (filter log only, like the rate limit's line).
inline constexpr const char* kTooManyWindows = "Blocked PM (Too Many PM Windows) ";

}  // namespace zorbit::pm_text

#pragma once

// The daily chat logs ("Auto Logging"): one file per day in the logs
// folder, appended to one line at a time. Each line is written and flushed
// by itself, so a crash loses at most the line being written. A log that
// cannot be written is reported once (until a later line succeeds again)
// and every following line tries again.

#include <functional>
#include <string>
#include <string_view>

namespace zorbit {

// The day's log file name: the date text with every "/" (and "\") replaced
// by "@", then ".txt". The name never holds a path separator.
std::string DayLogFileName(std::string_view shortDate);

// Today's date in the C library's locale date format (the system's short
// date; the caller may supply another source).
std::string SystemShortDate();

class ChatLog {
 public:
  struct Hooks {
    // The logs folder, ending with "/", made when missing; empty when it
    // cannot be made.
    std::function<std::string()> logsFolder;
    // Today's date text; SystemShortDate when not set.
    std::function<std::string()> shortDate;
    // Told once when logging starts failing (status bar).
    std::function<void(const std::string& message)> reportError;
  };

  explicit ChatLog(Hooks hooks);

  // "Auto Logging (Feeling Paranoid? :P)".
  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }

  // Appends "name: text" as one line to the day's file when logging is on.
  // Line breaks inside name and text become spaces, so one call is always
  // one line of the log. Returns whether the line was written (true when
  // logging is off).
  bool LogChatLine(std::string_view name, std::string_view text);

  // The path the next line goes to (empty when the folder is unavailable).
  std::string TodayPath() const;

 private:
  Hooks hooks_;
  bool enabled_ = false;
  bool failing_ = false;  // the failure has been reported
};

// The message reported when a log cannot be written.
std::string LogFailedText(const std::string& path);

// Appends bytes to a regular file (created 0644 when missing) with one
// unbuffered write, so they are in the file when the call returns; refuses anything that is not a regular file (a FIFO, a
// folder, a link). Returns false on any failure.
bool AppendToFile(const std::string& path, std::string_view bytes);

}  // namespace zorbit

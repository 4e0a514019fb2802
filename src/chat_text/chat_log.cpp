/*
 * Turns a date text into the day's log file name and appends each chat line to that file with a
 * raw POSIX write loop. ChatLog asks its hooks for the folder and date on every line, so a change
 * of date switches files at the next line. The first failure in a run is reported through
 * reportError; failing_ stays set until a line succeeds again.
 */
#include "chat_text/chat_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace zorbit {

std::string DayLogFileName(std::string_view shortDate) {
  std::string name;
  name.reserve(shortDate.size() + 4);
  for (char c : shortDate) {
    if (c == '/' || c == '\\') {
      name += '@';
    } else if (c == '\0') {
      continue;
    } else {
      name += c;
    }
  }
  if (name.empty() || name == "." || name == "..") name = "log";
  name += ".txt";
  return name;
}

std::string SystemShortDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  // strftime returns 0 when the text does not fit in 64 bytes, and the result is then empty.
  const std::size_t n = std::strftime(buf, sizeof buf, "%x", &local);
  return std::string(buf, n);
}

std::string LogFailedText(const std::string& path) {
  return "Unable to write the chat log " + path;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        0644);
  if (fd < 0) return false;
  struct stat st {};
  // O_NOFOLLOW refuses a final symbolic link, and O_NONBLOCK stops the open of a FIFO from
  // waiting. fstat then rejects anything else that is not a regular file.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop carries on from `done`. EINTR retries; any
  // other error stops the loop.
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // A failing close also makes the append a failure.
  if (::close(fd) != 0) ok = false;
  return ok;
}

ChatLog::ChatLog(Hooks hooks) : hooks_(std::move(hooks)) {}

std::string ChatLog::TodayPath() const {
  const std::string folder = hooks_.logsFolder ? hooks_.logsFolder() : std::string();
  if (folder.empty()) return {};
  const std::string date = hooks_.shortDate ? hooks_.shortDate() : SystemShortDate();
  return folder + DayLogFileName(date);
}

bool ChatLog::LogChatLine(std::string_view name, std::string_view text) {
  // Logging being off counts as success, so nothing is reported.
  if (!enabled_) return true;
  std::string line;
  line.reserve(name.size() + text.size() + 4);
  auto add = [&line](std::string_view part) {
    for (char c : part) line += (c == '\r' || c == '\n') ? ' ' : c;
  };
  add(name);
  line += ": ";
  add(text);
  line += "\r\n";
  const std::string path = TodayPath();
  const bool ok = !path.empty() && AppendToFile(path, line);
  // The failure is reported only on the first failing line; an empty path is named as "logs".
  if (!ok && !failing_) {
    failing_ = true;
    if (hooks_.reportError) hooks_.reportError(LogFailedText(path.empty() ? "logs" : path));
  } else if (ok) {
    failing_ = false;
  }
  return ok;
}

}  // namespace zorbit

/*
 * Finds the program and data folders and reads the [servers] section of config.ini into an
 * UpdateSource. It also confines a user-given file name to the folder and builds the
 * percent-encoded GET request the updater sends. Each setting starts at the UpdateSource default
 * and is replaced only by a valid value, so a malformed line is ignored rather than rejected.
 */
#include "update_source.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ascii_text.h"

namespace zorbitupdate {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps tolower's argument in range for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Printable(std::string_view s) {
  // Rejects any byte at or below space and DEL, so blanks and control bytes are refused. An empty
  // string passes, so callers check emptiness themselves.
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 127; });
}

std::optional<int> Number(std::string_view s, int low, int high) {
  // Six digits at most keep n within int (999999 at worst) before the range check; "65536" is
  // refused as a port.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return std::nullopt;
  return n;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string ProgramFolder() {
  std::string dir = QCoreApplication::applicationDirPath().toStdString();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string DataFolder() {
  // A non-empty ZORBIT_HOME overrides the data folder; a trailing "/" is added when missing.
  if (const char* home = std::getenv("ZORBIT_HOME"); home && *home) {
    std::string dir = home;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  return ProgramFolder();
}

std::string ClientExecutableName() {
#ifdef Q_OS_WIN
  return "zorbit.exe";
#else
  return "zorbit";
#endif
}

UpdateSource ReadUpdateSource(std::string_view text) {
  UpdateSource out;
  bool in_servers = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Only a "[servers]" header (any case) turns reading on, and any other header turns it off.
    // Keys before the first header are ignored.
    if (!line.empty() && line.front() == '[') {
      in_servers = Lower(line) == "[servers]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!in_servers || eq == std::string_view::npos) continue;
    // Keys match in any case. A repeated key overwrites the earlier one when its value is valid.
    const std::string key = Lower(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key == "updatehost" && !value.empty() && value.size() <= 255 && Printable(value)) {
      out.host = std::string(value);
    } else if (key == "updateport") {
      if (auto n = Number(value, 1, 65535)) out.port = static_cast<quint16>(*n);
    } else if (key == "updatepath") {
      // The path must start and end with "/", so appending a name gives a full target: "/updates/"
      // plus "zorbit.sig".
      if (value.size() <= 255 && value.size() >= 1 && value.front() == '/' && value.back() == '/' && Printable(value)) {
        out.folder = std::string(value);
      }
    } else if (key == "updatestallseconds") {
      if (auto n = Number(value, 1, 3600)) out.stall_seconds = *n;
    } else if (key == "updaterequestseconds") {
      if (auto n = Number(value, 1, 86400)) out.request_seconds = *n;
    } else if (key == "updatestartseconds") {
      if (auto n = Number(value, 1, 3600)) out.start_seconds = *n;
    }
  }
  return out;
}

UpdateSource LoadUpdateSource(const std::string& data_folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data_folder, ec)) {
    // config.ini is matched in any case, and the first regular file that matches is read. A folder
    // that cannot be listed, or holds no match, gives the defaults.
    if (Lower(entry.path().filename().string()) != "config.ini" || !entry.is_regular_file(ec)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // At most 1 MiB is read; anything past that is ignored.
    std::string text(1 << 20, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ReadUpdateSource(text);
  }
  return UpdateSource{};
}

std::optional<std::string> ConfinedFileName(std::string_view argument) {
  argument = Trim(argument);
  if (argument.empty() || argument.size() > 255) return std::nullopt;
  std::string path(argument);
  // Backslashes become "/" before checking, and the returned path keeps them converted; a leading
  // "/" is refused.
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.front() == '/') return std::nullopt;
  std::string_view rest = path;
  std::string last;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // Each part must be non-empty, so "a//b" and a trailing "/" fail. A leading "." is refused,
    // ruling out ".." and hidden names, and a ":" is refused, ruling out drive letters.
    // "rtfimages/smileyref.txt" passes; "../x" does not.
    if (part.empty() || part.front() == '.' || part.find(':') != std::string_view::npos) return std::nullopt;
    if (std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; })) {
      return std::nullopt;
    }
    // Only the lower-cased last part is kept for the program check; the returned path keeps its
    // own case.
    last = Lower(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  // Programs and libraries are installed only signed, never by name.
  if (last == "zorbit" || last == "zorbitupdate" || EndsWith(last, ".exe") || EndsWith(last, ".dll") ||
      EndsWith(last, ".so") || last.find(".so.") != std::string::npos) {
    return std::nullopt;
  }
  return path;
}

std::string EncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // Unreserved characters and "/" pass through; any other byte becomes %XX in upper-case hex, so
    // "a b" becomes "a%20b".
    const bool plain = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string DownloadRequest(std::string_view target, std::string_view host_value) {
  std::string r = "GET ";
  r += target;
  // HTTP/1.0 with "Connection: Close" makes the server's close mark the end of the body, and
  // "Accept-Encoding: identity" keeps the body the file's own bytes for hashing.
  r += " HTTP/1.0\r\n";
  r += "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
       "application/msword, */*\r\n";
  r += "Accept-Language: en-au\r\n";
  r += "Accept-Encoding: identity\r\n";
  r += "User-Agent: Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)\r\n";
  r += "Host: ";
  r += host_value;
  r += "\r\nCache-Control: no-cache\r\nConnection: Close\r\n\r\n";
  return r;
}

}  // namespace zorbitupdate

/*
 * Reads two ignore-file formats into lists of ids and formats their load messages. ReadImportFile
 * checks the path and reads a bounded number of bytes. Each parser then cuts the bytes into raw
 * ids and passes each through AddId, which trims, truncates, drops blank or control-character ids
 * and ends the parse once kMaxImportIds are held. CheetaIgnorePath gives a fixed path on Windows
 * and a path inside a Wine prefix elsewhere.
 */
#include "filters/ignore_imports.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/atomic_file.h"
#include "platform/file_case.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

// The next line of `text` from `pos` (ended by CR LF, LF or CR); `pos`
// moves past its end.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  const std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = end + 1;
  // CR LF is consumed as one ending, so it does not yield an extra empty line.
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return text.substr(start, end - start);
}

// Adds the ID under the common rules; false once the list is full.
bool AddId(std::vector<std::string>& ids, std::string_view raw) {
  std::string_view id = markup::Trim(raw);
  // The cut may leave trailing blanks, hence the second trim.
  if (id.size() > kMaxImportIdBytes) id = markup::Trim(id.substr(0, kMaxImportIdBytes));
  // A skipped entry still returns whether room remains, so a blank entry does not end the parse.
  if (id.empty()) return ids.size() < kMaxImportIds;
  for (const char c : id)
    if (static_cast<unsigned char>(c) < 0x20) return ids.size() < kMaxImportIds;
  ids.emplace_back(id);
  // False once the limit is reached, so the caller stops with exactly kMaxImportIds ids.
  return ids.size() < kMaxImportIds;
}

std::string SecondsText(double seconds) {
  // NaN fails every comparison, which is why the test is negated.
  if (!(seconds >= 0)) seconds = 0;  // negative or NaN
  if (seconds > 1e9) seconds = 1e9;
  char buf[32];
  // Three decimals are written, then trailing zeros and a bare dot are stripped: 1.500 gives
  // "1.5", 2.000 gives "2".
  const auto r = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::vector<std::string> ParseYahEliteIgnore(std::string_view file) {
  std::vector<std::string> ids;
  std::size_t pos = 0;
  bool found = false;
  while (pos < file.size()) {
    if (EqualsIgnoreCase(NextLine(file, pos), "[ignore]")) {
      found = true;
      break;
    }
  }
  if (!found) return ids;
  NextLine(file, pos);  // the line after "[ignore]" is no entry
  while (pos < file.size()) {
    std::string_view line = NextLine(file, pos);
    // A line starting with '[' opens the next section and ends the list.
    if (!line.empty() && line.front() == '[') break;
    // Text up to the first '=' is dropped and the id runs to ",0x": "k=bob,0x1" gives "bob". Lines
    // without ",0x" are skipped.
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
      line.remove_prefix(eq + 1);
    const std::size_t end = line.find(",0x");
    if (end == std::string_view::npos) continue;
    if (!AddId(ids, line.substr(0, end))) break;
  }
  return ids;
}

std::vector<std::string> ParseCheetaIgnore(std::string_view file) {
  std::string joined;
  joined.reserve(file.size());
  // Line breaks are removed before splitting, so an id broken across lines is joined.
  for (const char c : file)
    if (c != '\r' && c != '\n') joined += c;

  std::vector<std::string> ids;
  const std::string_view text = joined;
  constexpr std::string_view kCut = "\x02\x31";
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t hit = text.find(kCut, start);
    if (hit == std::string_view::npos) break;
    if (!AddId(ids, text.substr(start, hit - start))) break;
    // The two-byte separator and one byte after it are skipped; text after the last separator is
    // never taken as an id.
    start = hit + kCut.size() + 1;
  }
  return ids;
}

std::optional<std::string> ReadImportFile(const std::string& path, std::string* error,
                                          bool* missing) {
  if (missing) *missing = false;
  if (error) error->clear();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // An empty path or a missing file sets *missing. Other status errors fall through to the read,
  // which reports its own failure.
  if (path.empty() || status.type() == std::filesystem::file_type::not_found) {
    if (missing) *missing = true;
    if (error) *error = "File not found: " + path;
    return std::nullopt;
  }
  // When status failed, the type is unknown and this test is skipped.
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    if (error) *error = "Not a file: " + path;
    return std::nullopt;
  }
  std::string bytes;
  if (!ReadFileBounded(path, kMaxImportFileBytes, bytes)) {
    if (error) *error = "Cannot read the file: " + path;
    return std::nullopt;
  }
  return bytes;
}

std::string CheetaIgnorePathInPrefix(const std::string& wine_prefix) {
  const std::string folder = WithSlash(wine_prefix);
  std::string found = FindPathAnyCase(folder, "drive_c/program files/cheetachat/cignore.dat");
  if (!found.empty()) return found;
  // When no spelling matches, the usual one is returned, so the caller still has a path to report.
  return folder + "drive_c/Program Files/CheetaChat/cignore.dat";
}

std::string CheetaIgnorePath() {
#ifdef _WIN32
  return "c:\\program files\\cheetachat\\cignore.dat";
#else
  // A non-empty WINEPREFIX wins; otherwise HOME, then the account's home directory. With neither,
  // home is empty and the prefix becomes "/.wine".
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
    return CheetaIgnorePathInPrefix(prefix);
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return CheetaIgnorePathInPrefix(WithSlash(home) + ".wine");
#endif
}

std::string YaheliteLoadedText(std::size_t count, double seconds) {
  return "Loaded " + std::to_string(count) + " Users From Yahelite's Ignore List Time Taken: " +
         SecondsText(seconds) + " Seconds..";
}

std::string CheetaLoadedText(std::size_t count, double seconds) {
  return "Loaded " + std::to_string(count) + " Users From Cheeta Chats's Ignore List Time Taken: " +
         SecondsText(seconds) + " Seconds..";
}

}  // namespace zorbit

#pragma once
// Where the updater works and what it asks for: the program folder (its
// own, where the client's executable lies), the data folder (ZORBIT_HOME or
// the program folder: config.ini and the files "/update" fetches), the
// update server from config.ini [Servers], and the request it sends.
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

namespace zorbitupdate {

struct UpdateSource {
  std::string host = "127.0.0.1";
  quint16 port = 8080;
  std::string folder = "/~zorbit/update/";  // starts and ends with "/"
  // Seconds a connection may stay silent before the download is given up.
  int stall_seconds = 30;
  // Seconds one request may take in all, however steadily the server
  // drips its answer.
  int request_seconds = 900;
  // Seconds the new client has to answer with its build before the old
  // one is put back.
  int start_seconds = 60;
};

// The folder of the updater's executable, ending with "/".
std::string ProgramFolder();
// ZORBIT_HOME (ending with "/") when set, else the program folder.
std::string DataFolder();
// The client's executable name on this system ("zorbit", "zorbit.exe").
std::string ClientExecutableName();

// [Servers] UpdateHost, UpdatePort, UpdatePath, UpdateStallSeconds,
// UpdateRequestSeconds, UpdateStartSeconds of an ini text (section and key names in any letter case); an unusable value
// keeps its default.
UpdateSource ReadUpdateSource(std::string_view ini_text);
// The same from the data folder's config.ini (any letter case), at most
// 1 MiB of it read.
UpdateSource LoadUpdateSource(const std::string& data_folder);

// The argument of "/update <file>" as a path inside the data folder
// ("/" between its parts), or nullopt: empty, absolute, a part that is
// empty, "." or "..", or starts with "." or holds a control byte, longer
// than 255 bytes, or a program or library (the client, the updater,
// ".exe", ".dll", ".so"), which are only ever installed signed.
std::optional<std::string> ConfinedFileName(std::string_view argument);

// The path percent-encoded for a request line ("/" kept).
std::string EncodePath(std::string_view path);

// The whole GET request for `target` (already encoded, from "/"), with the
// headers the update server expects; no content coding is accepted.
std::string DownloadRequest(std::string_view target, std::string_view host_value);

}  // namespace zorbitupdate

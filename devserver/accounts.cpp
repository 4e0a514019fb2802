/*
 * Holds the ids that may log in, in a map keyed by the lower-cased id, with an optional shared
 * password for ids not in the map and a separate map of locked ids. Every key goes through
 * LowerAscii in Add, Lock and both look-ups, so ids match without regard to ASCII case; passwords
 * are kept exactly as given.
 */
#include "devserver/accounts.h"

#include <QFile>

namespace zorbit::devserver {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool Accounts::LoadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A longer file is cut at kMaxFileBytes, which can split its last line; that partial line is
  // parsed like any other.
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxFileBytes));
  std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t colon = line.find(':');
    // Only the first colon splits the line, so "a:b:c" gives id "a" and password "b:c"; an empty
    // password is accepted.
    if (colon == std::string_view::npos || colon == 0) continue;
    const std::string_view id = line.substr(0, colon);
    const std::string_view password = line.substr(colon + 1);
    if (id.size() > kMaxFieldBytes || password.size() > kMaxFieldBytes) continue;
    Add(id, password);
  }
  return true;
}

void Accounts::Add(std::string_view id, std::string_view password) {
  accounts_[LowerAscii(id)] = std::string(password);
}

void Accounts::AddDefaults() {
  for (const auto& [id, password] : kDefaultAccounts) Add(id, password);
}

std::optional<std::string> Accounts::PasswordOf(std::string_view id) const {
  if (id.empty()) return std::nullopt;
  const auto it = accounts_.find(LowerAscii(id));
  if (it != accounts_.end()) return it->second;
  // An unlisted id falls back to the shared password, which stays nullopt unless SetAnyIdPassword
  // gave one.
  return any_password_;
}

void Accounts::Lock(std::string_view id, std::string unlock_url) {
  locked_[LowerAscii(id)] = std::move(unlock_url);
}

std::optional<std::string> Accounts::UnlockPageOf(std::string_view id) const {
  const auto it = locked_.find(LowerAscii(id));
  if (it == locked_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zorbit::devserver

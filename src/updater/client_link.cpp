/*
 * Talks to a running client over a QLocalSocket whose name BeaconName derives from the program
 * folder's path. Ask sends one request line and reads back one answer line, and the Ask* wrappers
 * accept only their exact expected answer text. ProcessEnded, EndProcess and KillProcess act on
 * the pid from the HELLO answer, using POSIX signals or Win32 process handles depending on the
 * platform.
 */
#include "client_link.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <csignal>
#include <fstream>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/types.h>
#include <cerrno>
#endif

namespace zorbitupdate {
namespace {

// One request line, one answer line (at most 128 bytes).
std::optional<std::string> Ask(const std::string& name, const char* request, int wait_ms) {
  // wait_ms applies separately to connecting, writing and each read, so one exchange can take
  // longer than wait_ms in total.
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(name));
  if (!socket.waitForConnected(wait_ms)) return std::nullopt;
  socket.write(request);
  socket.write("\n");
  if (!socket.waitForBytesWritten(wait_ms)) return std::nullopt;
  QByteArray answer;
  // Each read asks only for the room left, so answer stays within 128 bytes. A full 128 bytes
  // without a newline gives nullopt.
  while (!answer.contains('\n') && answer.size() < 128) {
    if (!socket.bytesAvailable() && !socket.waitForReadyRead(wait_ms)) return std::nullopt;
    answer.append(socket.read(128 - answer.size()));
  }
  const qsizetype end = answer.indexOf('\n');
  if (end < 0) return std::nullopt;
  return answer.left(end).toStdString();
}

}  // namespace

std::string BeaconName(const std::string& program_folder) {
  // canonicalFilePath is empty for a folder that does not exist; cleanPath then still gives a
  // steady string, for example without a trailing "/".
  QString path = QFileInfo(QString::fromStdString(program_folder)).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QString::fromStdString(program_folder));
  const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
  return "zorbit-" + hash.left(16).toStdString();
}

std::optional<RunningClient> AskRunningClient(const std::string& name, int wait_ms) {
  const std::optional<std::string> line = Ask(name, "HELLO", wait_ms);
  if (!line) return std::nullopt;
  // "ZORBIT <pid> <build>"
  const QList<QByteArray> parts = QByteArray::fromStdString(*line).split(' ');
  // split keeps empty fields, so a doubled space yields more than three parts and is refused.
  if (parts.size() != 3 || parts[0] != "ZORBIT") return std::nullopt;
  bool ok = false;
  const qint64 pid = parts[1].toLongLong(&ok);
  if (!ok || pid <= 0 || parts[2].isEmpty() || parts[2].size() > 32) return std::nullopt;
  return RunningClient{pid, parts[2].toStdString()};
}

bool AskClientToClose(const std::string& name, int wait_ms) {
  const std::optional<std::string> line = Ask(name, "CLOSE", wait_ms);
  return line && *line == "CLOSING";
}

bool AskClientToReloadSmileys(const std::string& name, int wait_ms) {
  const std::optional<std::string> line = Ask(name, "SMILEYS", wait_ms);
  return line && *line == "RELOADING";
}

#ifndef Q_OS_WIN
bool ProcessEnded(qint64 pid) {
  // Signal 0 only probes the process, and only ESRCH means it is gone. Any other failure, such as
  // EPERM, falls through to the /proc check.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  // A process that has exited but is not reaped yet is a zombie ("Z").
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The state letter follows the last ')' and a space, because the command name in parentheses may
  // itself hold ')' or spaces.
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X');
}

void EndProcess(qint64 pid) { ::kill(static_cast<pid_t>(pid), SIGTERM); }

void KillProcess(qint64 pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }
#else
bool ProcessEnded(qint64 pid) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // A process that cannot be opened counts as ended, whatever the reason.
  if (!process) return true;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

// Both calls end the process the same way, with TerminateProcess and exit code 1.
void KillProcess(qint64 pid) { EndProcess(pid); }

void EndProcess(qint64 pid) {
  if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
    ::TerminateProcess(process, 1);
    ::CloseHandle(process);
  }
}
#endif

}  // namespace zorbitupdate

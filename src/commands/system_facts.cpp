/*
 * Gathers facts about the machine: the kernel, product name and CPU from Qt and /proc/cpuinfo,
 * memory and uptime through Linux system calls where built for Linux, the install age from the
 * root folder's birth time, and a volume's free and total space. Text values are converted to
 * CP1252 for the chat commands.
 */
#include "commands/system_facts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

#include <algorithm>
#include <cctype>
#include <chrono>

#ifdef Q_OS_LINUX
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#endif

#include "platform/cp1252.h"

namespace zorbit {
namespace {

// The value of the first "model name" line of /proc/cpuinfo (read bounded).
std::string CpuModel() {
  QFile file(QStringLiteral("/proc/cpuinfo"));
  // Falls back to the CPU architecture name when the file cannot be opened or has no "model name"
  // line.
  if (!file.open(QIODevice::ReadOnly)) return QSysInfo::currentCpuArchitecture().toStdString();
  const QByteArray head = file.read(64 * 1024);
  for (const QByteArray& line : head.split('\n')) {
    if (!line.startsWith("model name")) continue;
    const qsizetype colon = line.indexOf(':');
    // Takes the trimmed text after the first colon, so "model name : X" gives "X".
    if (colon >= 0) return line.mid(colon + 1).trimmed().toStdString();
  }
  return QSysInfo::currentCpuArchitecture().toStdString();
}

}  // namespace

SystemFacts ReadSystemFacts() {
  SystemFacts f;
  f.system = ToCp1252(QSysInfo::kernelType());
  // Capitalises the first letter, so "linux" becomes "Linux".
  if (!f.system.empty()) f.system[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(f.system[0])));
  const QStringList version = QSysInfo::kernelVersion().split(QLatin1Char('.'));
  // Missing parts read as 0 through value() and toInt(). For example, "6.1" gives major 6 and
  // minor 1.
  f.major = version.value(0).toInt();
  f.minor = version.value(1).toInt();
  f.build = ToCp1252(QSysInfo::kernelVersion());
  f.product = ToCp1252(QSysInfo::prettyProductName());
  f.cpu = CpuModel();
#ifdef Q_OS_LINUX
  utsname names{};
  if (uname(&names) == 0) f.update = names.version;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    // Memory sizes are unit counts multiplied by mem_unit. Available memory counts free RAM plus
    // buffer RAM.
    f.total_memory = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    f.available_memory = static_cast<std::uint64_t>(info.freeram + info.bufferram) * info.mem_unit;
  }
#endif
  // When the system was installed: the birth time of its root folder, where
  // the file system keeps one.
  const QDateTime born = QFileInfo(QDir::rootPath()).birthTime();
  // Without a birth time, installed_days_ago keeps its default.
  if (born.isValid()) f.installed_days_ago = born.daysTo(QDateTime::currentDateTime());
  return f;
}

DiskSpace ReadDiskSpace(const std::string& root) {
  const QStorageInfo storage(FromCp1252(root));
  // An invalid or unready volume gives zeros, and negative sizes are clamped to 0.
  if (!storage.isValid() || !storage.isReady()) return {};
  return {static_cast<std::uint64_t>(std::max<qint64>(storage.bytesAvailable(), 0)),
          static_cast<std::uint64_t>(std::max<qint64>(storage.bytesTotal(), 0))};
}

std::string DefaultDiskRoot() { return ToCp1252(QDir::rootPath()); }

std::int64_t SystemUptimeSeconds() {
#ifdef Q_OS_LINUX
  struct sysinfo info {};
  if (sysinfo(&info) == 0) return info.uptime;
#endif
  // Elsewhere the steady clock counts from the machine's start.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace zorbit

/*
 * Writes the voice control, carried as a Qt resource, into the "voice" folder and registers it.
 * EnsureVoiceLibrary writes through WriteFileAtomic only when the folder is missing or the file's
 * size differs from the carried copy. It then passes the path to the register callback, which
 * RegisterVoiceControl can serve by running regsvr32.
 */
#include "shell/app/voice_library.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"

// Q_INIT_RESOURCE has to be used outside any namespace, so this helper sits at file scope for
// CarriedVoiceControl to call.
static void InitVoiceResource() { Q_INIT_RESOURCE(shell_app); }

namespace zorbit {

const std::string& CarriedVoiceControl() {
  // Read once, on first use; if the resource cannot be opened, the cached copy stays empty for the
  // rest of the run.
  static const std::string bytes = [] {
    InitVoiceResource();
    QFile f(QStringLiteral(":/zorbit/yacscom"));
    if (!f.open(QIODevice::ReadOnly)) return std::string();
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
  }();
  return bytes;
}

VoiceLibraryResult EnsureVoiceLibrary(const std::string& app_dir, const std::string& carried,
                                      const std::function<void(const std::string&)>& register_control) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::path(app_dir) / "voice";
  const std::string file = (dir / kVoiceLibraryName).string();
  VoiceLibraryResult result = VoiceLibraryResult::kReplaced;
  if (fs::is_directory(dir, ec)) {
    std::uintmax_t size = 0;  // a missing file counts as size 0
    if (fs::is_regular_file(file, ec)) {
      size = fs::file_size(file, ec);
      if (ec) size = 0;
    }
    // A missing file also counts as size 0, so the exists test stops an empty carried copy from
    // treating a missing file as already present.
    if (size == carried.size() && fs::exists(file, ec)) return VoiceLibraryResult::kLeftAlone;
    fs::remove(file, ec);
  } else {
    if (!fs::create_directory(dir, ec)) return VoiceLibraryResult::kFailed;
    result = VoiceLibraryResult::kCreated;
  }
  if (!WriteFileAtomic(file, carried)) return VoiceLibraryResult::kFailed;
  if (register_control) register_control(file);
  return result;
}

void RegisterVoiceControl(const std::string& path) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("regsvr32"));
  if (program.isEmpty()) return;
  QProcess p;
  p.start(program, {QStringLiteral("/s"), QString::fromStdString(path)});
  // A process still running after these waits is killed and given one more second to end.
  if (p.waitForStarted(5000)) p.waitForFinished(30000);
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(1000);
  }
}

}  // namespace zorbit

#include "platform/font_map.h"

#include <QFontDatabase>
#include <QHash>

#include <array>
#include <mutex>
#include <string_view>

namespace zorbit {
namespace {

struct LookAlike {
  std::string_view windowsName;  // lower case
  std::array<std::string_view, 3> families;  // in order of preference
};

// Look-alikes on Debian: the Liberation fonts (fonts-liberation2) match the
// metrics of Arial, Times New Roman and Courier New; Comic Neue
// (fonts-comic-neue) redraws Comic Sans; DejaVu (fonts-dejavu-core) comes
// from Bitstream Vera, drawn in the manner of Verdana. The ChromeOS fonts
// Arimo, Tinos and Cousine, Carlito, Caladea and Gelasio are taken where
// installed.
constexpr std::array<LookAlike, 22> kLookAlikes{{
    {"arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"helvetica", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"ms sans serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"microsoft sans serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"comic sans ms", {"Comic Neue", "Comic Relief", {}}},
    {"times new roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
    {"times", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
    {"georgia", {"Gelasio", "DejaVu Serif", "Liberation Serif"}},
    {"palatino linotype", {"DejaVu Serif", "Liberation Serif", {}}},
    {"cambria", {"Caladea", "DejaVu Serif", "Liberation Serif"}},
    {"courier new", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
    {"courier", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
    {"lucida console", {"DejaVu Sans Mono", "Liberation Mono", {}}},
    {"consolas", {"DejaVu Sans Mono", "Liberation Mono", {}}},
    {"fixedsys", {"DejaVu Sans Mono", "Liberation Mono", {}}},
    {"verdana", {"DejaVu Sans", "Liberation Sans", {}}},
    {"tahoma", {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"}},
    {"trebuchet ms", {"DejaVu Sans", "Liberation Sans", {}}},
    {"lucida sans unicode", {"DejaVu Sans", "Liberation Sans", {}}},
    {"segoe ui", {"DejaVu Sans", "Liberation Sans", {}}},
    {"calibri", {"Carlito", "DejaVu Sans", "Liberation Sans"}},
    {"impact", {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"}},
}};

// For a name with neither the font nor a look-alike installed.
constexpr std::array<std::string_view, 4> kSansSerif{"DejaVu Sans", "Liberation Sans",
                                                     "Noto Sans", "Sans Serif"};

// The installed spelling of `family`, or empty.
QString Installed(const QStringList& installed, const QString& family) {
  for (const QString& f : installed) {
    if (f.compare(family, Qt::CaseInsensitive) == 0) return f;
  }
  return {};
}

template <std::size_t N>
QString FirstInstalled(const QStringList& installed,
                       const std::array<std::string_view, N>& families) {
  for (std::string_view family : families) {
    if (family.empty()) continue;
    const QString found = Installed(
        installed, QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));
    if (!found.isEmpty()) return found;
  }
  return {};
}

// Peer names are arbitrary: the remembered answers are dropped when this
// many have piled up.
constexpr qsizetype kMaxRemembered = 1024;

}  // namespace

QString ChooseFontFamily(const QString& name, const QStringList& installed) {
  const QString wanted = name.trimmed();
  if (!wanted.isEmpty()) {
    const QString same = Installed(installed, wanted);
    if (!same.isEmpty()) return same;
    const QByteArray key = wanted.toLower().toLatin1();
    for (const LookAlike& l : kLookAlikes) {
      if (std::string_view(key.constData(), static_cast<std::size_t>(key.size())) !=
          l.windowsName) {
        continue;
      }
      const QString alike = FirstInstalled(installed, l.families);
      if (!alike.isEmpty()) return alike;
      break;
    }
  }
  const QString sans = FirstInstalled(installed, kSansSerif);
  return sans.isEmpty() ? QStringLiteral("sans-serif") : sans;
}

QString DisplayFontFamily(const QString& name) {
  static std::mutex mutex;
  static QStringList installed;
  static bool haveInstalled = false;
  static QHash<QString, QString> remembered;

  const std::lock_guard<std::mutex> lock(mutex);
  if (!haveInstalled) {
    installed = QFontDatabase::families();
    haveInstalled = true;
  }
  const auto it = remembered.constFind(name);
  if (it != remembered.constEnd()) return *it;
  if (remembered.size() >= kMaxRemembered) remembered.clear();
  const QString family = ChooseFontFamily(name, installed);
  remembered.insert(name, family);
  return family;
}

}  // namespace zorbit

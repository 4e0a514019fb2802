#include "platform/mpris_players.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

#include "platform/cp1252.h"

namespace zorbit {
namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
constexpr int kMaxTitleChars = 1024;

struct ClassHint {
  std::string_view windowClass;
  const char* player;  // part of the service name; empty: any
  bool fallback;       // any player answers
};
constexpr ClassHint kHints[] = {
    {"winamp", "winamp", true},
    {"winamp v1.x", "winamp", false},
    {"STUDIO", "winamp", false},
    {"UltraPlayerMainWindowClass88667", "ultraplayer", true},
    {"Media Player 2", "", true},
    {"Media Player 3", "", false},
};

QVariantMap Properties(QDBusConnection& bus, const QString& service, const QString& interface) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("GetAll"));
  call << interface;
  const QDBusMessage reply = bus.call(call, QDBus::Block, MprisPlayers::kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

QVariant Unwrap(const QVariant& v) {
  if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
    return v.value<QDBusVariant>().variant();
  return v;
}

QString TitleOf(QDBusConnection& bus, const QString& service) {
  QVariant meta = Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2.Player"))
                             .value(QStringLiteral("Metadata")));
  QVariantMap metadata;
  if (meta.userType() == qMetaTypeId<QDBusArgument>()) {
    metadata = qdbus_cast<QVariantMap>(meta.value<QDBusArgument>());
  } else {
    metadata = meta.toMap();
  }
  const QString title = Unwrap(metadata.value(QStringLiteral("xesam:title"))).toString();
  const QStringList artists = Unwrap(metadata.value(QStringLiteral("xesam:artist"))).toStringList();
  QString text;
  if (!title.isEmpty()) {
    text = artists.isEmpty() ? title : artists.join(QStringLiteral(", ")) + QStringLiteral(" - ") + title;
  } else {
    const QUrl url(Unwrap(metadata.value(QStringLiteral("xesam:url"))).toString());
    text = QFileInfo(url.path()).fileName();
  }
  if (text.isEmpty()) {
    text = Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2"))
                      .value(QStringLiteral("Identity")))
               .toString();
  }
  return text.left(kMaxTitleChars);
}

bool Playing(QDBusConnection& bus, const QString& service) {
  return Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2.Player"))
                    .value(QStringLiteral("PlaybackStatus")))
             .toString() == QStringLiteral("Playing");
}

QString NextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("zorbit-mpris-%1").arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

// The session bus is reached on the first question, not at start-up.
MprisPlayers::MprisPlayers() = default;

MprisPlayers::MprisPlayers(const QString& address) : connection_name_(NextConnectionName()), own_connection_(true) {
  QDBusConnection::connectToBus(address, connection_name_);
}

MprisPlayers::~MprisPlayers() {
  if (own_connection_) QDBusConnection::disconnectFromBus(connection_name_);
}

std::optional<PlayerWindow> MprisPlayers::Find(std::string_view window_class) {
  const auto hint = std::find_if(std::begin(kHints), std::end(kHints),
                                 [&](const ClassHint& h) { return h.windowClass == window_class; });
  if (hint == std::end(kHints)) return std::nullopt;
  QDBusConnection bus = own_connection_ ? QDBusConnection(connection_name_) : QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return std::nullopt;
  const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
  if (!names.isValid()) return std::nullopt;
  QStringList players;
  for (const QString& name : names.value()) {
    if (name.startsWith(kPrefix) && players.size() < kMaxPlayers) players << name;
  }
  players.sort();
  QString chosen;
  const QString wanted = QString::fromLatin1(hint->player);
  if (!wanted.isEmpty()) {
    for (const QString& p : players) {
      if (p.mid(kPrefix.size()).contains(wanted, Qt::CaseInsensitive)) {
        chosen = p;
        break;
      }
    }
  }
  if (chosen.isEmpty() && hint->fallback && !players.isEmpty()) {
    const auto playing = std::find_if(players.begin(), players.end(), [&](const QString& p) { return Playing(bus, p); });
    chosen = playing != players.end() ? *playing : players.constFirst();
  }
  if (chosen.isEmpty()) return std::nullopt;
  return PlayerWindow{std::string(window_class), ToCp1252(TitleOf(bus, chosen))};
}

}  // namespace zorbit

/*
 * Answers Find by listing the MPRIS services on the session bus, or on a private connection at a
 * given address. The window class is looked up in kHints, a player is chosen by name match or, for
 * fallback classes, by playback state, and its title is built from Player metadata. Every bus call
 * goes through Call, which spends from the one QDeadlineTimer made per Find, so the calls of one
 * question share kFindBudgetMs and later calls get less time or none. Properties, Unwrap and
 * TitleOf peel D-Bus variant layers off GetAll replies, and a failed or timed-out call yields
 * empty values rather than an error.
 */
#include "platform/mpris_players.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDeadlineTimer>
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

// Its length is cut off a service name before that name is matched against a hint's player.
const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
// Titles are cut to this many UTF-16 code units before conversion to CP1252.
constexpr int kMaxTitleChars = 1024;

struct ClassHint {
  std::string_view windowClass;
  const char* player;  // part of the service name; empty: any
  bool fallback;       // any player answers
};
// One row per window class a command may ask for; a class not listed is answered with nullopt
// without any bus call.
constexpr ClassHint kHints[] = {
    {"winamp", "winamp", true},
    {"winamp v1.x", "winamp", false},
    {"STUDIO", "winamp", false},
    {"UltraPlayerMainWindowClass88667", "ultraplayer", true},
    {"Media Player 2", "", true},
    {"Media Player 3", "", false},
};

// How long the next call may wait: the per-call bound, less when the whole
// question's budget runs out first (0: make no more calls).
int CallTimeout(const QDeadlineTimer& budget) {
  // remainingTime falls to 0 once the budget expires. So the timeout is 250 while more than 250 ms
  // are left, then what remains, for example 130 ms left gives 130.
  return static_cast<int>(std::min<qint64>(MprisPlayers::kCallTimeoutMs, budget.remainingTime()));
}

QDBusMessage Call(QDBusConnection& bus, const QDBusMessage& call, const QDeadlineTimer& budget) {
  const int timeout = CallTimeout(budget);
  // With no budget left, a default QDBusMessage stands for the call; its type is not ReplyMessage,
  // so callers treat it as a failed call.
  if (timeout <= 0) return {};
  return bus.call(call, QDBus::Block, timeout);
}

QVariantMap Properties(QDBusConnection& bus, const QString& service, const QString& interface,
                       const QDeadlineTimer& budget) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("GetAll"));
  // GetAll takes the interface name as its only argument and answers with one map of property
  // names to values.
  call << interface;
  const QDBusMessage reply = Call(bus, call, budget);
  // An error reply, a timeout or an empty reply gives an empty map, so every later lookup reads as
  // empty.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

QVariant Unwrap(const QVariant& v) {
  // Only the QDBusVariant wrapper is removed; any other value passes through unchanged.
  if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
    return v.value<QDBusVariant>().variant();
  return v;
}

QString TitleOf(QDBusConnection& bus, const QString& service, const QDeadlineTimer& budget) {
  QVariant meta = Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2.Player"), budget)
                             .value(QStringLiteral("Metadata")));
  QVariantMap metadata;
  // Metadata may still be an undecoded QDBusArgument rather than a map; both forms end up as a
  // QVariantMap.
  if (meta.userType() == qMetaTypeId<QDBusArgument>()) {
    metadata = qdbus_cast<QVariantMap>(meta.value<QDBusArgument>());
  } else {
    metadata = meta.toMap();
  }
  const QString title = Unwrap(metadata.value(QStringLiteral("xesam:title"))).toString();
  const QStringList artists = Unwrap(metadata.value(QStringLiteral("xesam:artist"))).toStringList();
  QString text;
  if (!title.isEmpty()) {
    // Artists ["A", "B"] with title "T" give "A, B - T"; a title with no artists stays "T".
    text = artists.isEmpty() ? title : artists.join(QStringLiteral(", ")) + QStringLiteral(" - ") + title;
  } else {
    const QUrl url(Unwrap(metadata.value(QStringLiteral("xesam:url"))).toString());
    // Without a title, the last part of the URL's path is used: a URL ending in "/music/song.ogg"
    // gives "song.ogg".
    text = QFileInfo(url.path()).fileName();
  }
  if (text.isEmpty()) {
    // Identity comes from the root interface, at the cost of one more call from the same budget.
    text = Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2"), budget)
                      .value(QStringLiteral("Identity")))
               .toString();
  }
  return text.left(kMaxTitleChars);
}

bool Playing(QDBusConnection& bus, const QString& service, const QDeadlineTimer& budget) {
  // Any PlaybackStatus other than exactly "Playing", including a failed call, counts as not
  // playing.
  return Unwrap(Properties(bus, service, QStringLiteral("org.mpris.MediaPlayer2.Player"), budget)
                    .value(QStringLiteral("PlaybackStatus")))
             .toString() == QStringLiteral("Playing");
}

QString NextConnectionName() {
  // A process-wide counter gives each owned connection a distinct name, so disconnecting one
  // object's bus never closes another's.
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
  // Only a connection this object named is disconnected; the shared session bus stays open.
  if (own_connection_) QDBusConnection::disconnectFromBus(connection_name_);
}

std::optional<PlayerWindow> MprisPlayers::Find(std::string_view window_class) {
  const auto hint = std::find_if(std::begin(kHints), std::end(kHints),
                                 [&](const ClassHint& h) { return h.windowClass == window_class; });
  if (hint == std::end(kHints)) return std::nullopt;
  // Only the address constructor sets own_connection_; the default constructor leaves the name
  // empty and uses the session bus.
  QDBusConnection bus = own_connection_ ? QDBusConnection(connection_name_) : QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  // One budget for the whole question: ListNames, each Playing check and both property reads in
  // TitleOf draw from it.
  const QDeadlineTimer budget(kFindBudgetMs);
  const QDBusReply<QStringList> names =
      Call(bus,
           QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")),
           budget);
  if (!names.isValid()) return std::nullopt;
  QStringList players;
  for (const QString& name : names.value()) {
    // At most kMaxPlayers MPRIS names are kept, in the bus's order before sorting; any beyond that
    // are never considered.
    if (name.startsWith(kPrefix) && players.size() < kMaxPlayers) players << name;
  }
  // Sorting makes the choice independent of the bus's name order, so "first" below means
  // alphabetically first.
  players.sort();
  QString chosen;
  const QString wanted = QString::fromLatin1(hint->player);
  if (!wanted.isEmpty()) {
    for (const QString& p : players) {
      // Only the part after the prefix is matched, as a case-insensitive substring, so
      // "org.mpris.MediaPlayer2.WinampX" matches "winamp".
      if (p.mid(kPrefix.size()).contains(wanted, Qt::CaseInsensitive)) {
        chosen = p;
        break;
      }
    }
  }
  // Runs when no name matched or the hint names no player: the first sorted player reporting
  // Playing, else the first sorted player. Each Playing check spends budget, and once the budget
  // is gone every check fails, so the first player is taken.
  if (chosen.isEmpty() && hint->fallback && !players.isEmpty()) {
    const auto playing = std::find_if(players.begin(), players.end(), [&](const QString& p) { return Playing(bus, p, budget); });
    chosen = playing != players.end() ? *playing : players.constFirst();
  }
  if (chosen.isEmpty()) return std::nullopt;
  // The answer echoes the class that was asked for; the title is converted to CP1252 for the
  // commands.
  return PlayerWindow{std::string(window_class), ToCp1252(TitleOf(bus, chosen, budget))};
}

}  // namespace zorbit

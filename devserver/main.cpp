// zorbit-devserver: the chat network on loopback, for trying the client and
// for tests. See README.md beside this file.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "devserver/dev_server.h"

namespace {

// Leaves `port` at its default when the option is absent. A value that is not an unsigned number,
// or is above 65535, returns false and leaves `port` unchanged. Port 0 is accepted.
bool ParsePort(const QCommandLineParser& parser, const QCommandLineOption& option, quint16& port) {
  if (!parser.isSet(option)) return true;
  bool ok = false;
  const uint value = parser.value(option).toUInt(&ok);
  if (!ok || value > 65535) return false;
  port = static_cast<quint16>(value);
  return true;
}

}  // namespace

// Reads the command line into DevServerOptions, starts the DevServer, prints the ports it got and
// runs the event loop. A bad command line exits with 2 and a failed start with 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("zorbit-devserver"));

  zorbit::devserver::DevServerOptions options;
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Plays the chat network's servers on loopback for Zorbit."));
  parser.addHelpOption();
  const QCommandLineOption bind({QStringLiteral("b"), QStringLiteral("bind")},
                                QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"));
  const QCommandLineOption ymsg(QStringLiteral("ymsg-port"), QStringLiteral("Messenger (YMSG) port (default 5050)."),
                                QStringLiteral("port"));
  const QCommandLineOption dhtml(QStringLiteral("dhtml-port"), QStringLiteral("DHTML chat port (default 8001)."),
                                 QStringLiteral("port"));
  const QCommandLineOption web(QStringLiteral("web-port"), QStringLiteral("Web cookie login port (default 8080)."),
                               QStringLiteral("port"));
  const QCommandLineOption voice(QStringLiteral("voice-port"), QStringLiteral("Voice conference port (default 5001)."),
                                 QStringLiteral("port"));
  const QCommandLineOption accounts(
      {QStringLiteral("a"), QStringLiteral("accounts")},
      QStringLiteral("File of id:password lines (default accounts.txt beside the program, or the installed one, when present)."),
      QStringLiteral("file"));
  const QCommandLineOption password({QStringLiteral("p"), QStringLiteral("password")},
                                    QStringLiteral("Let any id log in with this password."), QStringLiteral("password"));
  const QCommandLineOption visitors(
      QStringLiteral("visitors-ms"),
      QStringLiteral("Milliseconds between two steps of the simulated visitors (default 30000; 0 keeps them still)."),
      QStringLiteral("ms"));
  const QCommandLineOption rough(
      QStringLiteral("rough-roles"),
      QStringLiteral("Start the rough roles (flood, spam bots, clones, potty mouth) when a client enters their room."));
  const QCommandLineOption flood_room(QStringLiteral("flood-room"),
                                      QStringLiteral("The flooding room (default \"Flood Zone:1\")."),
                                      QStringLiteral("room"));
  const QCommandLineOption flood_senders(QStringLiteral("flood-senders"),
                                         QStringLiteral("Flood senders, 1 to 40 (default 20)."), QStringLiteral("n"));
  const QCommandLineOption flood_lines(QStringLiteral("flood-lines"),
                                       QStringLiteral("Flood lines per entry (default 100000)."), QStringLiteral("n"));
  const QCommandLineOption step(
      QStringLiteral("roles-step-ms"),
      QStringLiteral("Milliseconds between two steps of the spam bots, clones and potty mouth (default 1000)."),
      QStringLiteral("ms"));
  const QCommandLineOption potty(
      QStringLiteral("potty-line"),
      QStringLiteral("A line potty_mouth posts; repeat for more (default \"buy cheap pills now\", \"what the fuck\")."),
      QStringLiteral("text"));
  parser.addOptions({bind, ymsg, dhtml, web, voice, accounts, password, visitors, rough, flood_room, flood_senders,
                     flood_lines, step, potty});
  // process() handles --help and stops the program on an unknown option before any value below is
  // read.
  parser.process(app);

  if (parser.isSet(bind)) {
    // QHostAddress parses only literal addresses, so a host name such as "localhost" gives a null
    // address and is rejected here.
    options.bind_address = QHostAddress(parser.value(bind));
    if (options.bind_address.isNull()) {
      std::fprintf(stderr, "zorbit-devserver: not an address: %s\n", qPrintable(parser.value(bind)));
      return 2;
    }
  }
  // The ports are parsed in this order and the first bad one ends the chain. Any port parsed
  // before it is already written into `options`, but the program exits anyway.
  if (!ParsePort(parser, ymsg, options.messenger_port) || !ParsePort(parser, dhtml, options.dhtml_port) ||
      !ParsePort(parser, web, options.web_port) || !ParsePort(parser, voice, options.voice_port)) {
    std::fprintf(stderr, "zorbit-devserver: a port must be a number from 0 to 65535\n");
    return 2;
  }
  // A file named on the command line is taken as given, even if it does not exist. Otherwise the
  // first candidate that exists wins, and when neither exists `accounts_file` keeps its default.
  if (parser.isSet(accounts)) {
    options.accounts_file = parser.value(accounts).toStdString();
  } else {
    // Beside the program in the build folder; in share/zorbit/devserver
    // when installed.
    const QString bin = QCoreApplication::applicationDirPath();
    const QString candidates[] = {bin + QStringLiteral("/accounts.txt"),
                                  bin + QStringLiteral("/../share/zorbit/devserver/accounts.txt")};
    for (const QString& file : candidates) {
      if (QFileInfo::exists(file)) {
        options.accounts_file = file.toStdString();
        break;
      }
    }
  }
  if (parser.isSet(password)) options.any_id_password = parser.value(password).toStdString();
  // An explicit 0 is accepted here and keeps the visitors still. A negative number or non-number
  // exits with 2.
  options.visitor_interval_ms = 30000;
  if (parser.isSet(visitors)) {
    bool ok = false;
    const int ms = parser.value(visitors).toInt(&ok);
    if (!ok || ms < 0) {
      std::fprintf(stderr, "zorbit-devserver: not a number of milliseconds: %s\n", qPrintable(parser.value(visitors)));
      return 2;
    }
    options.visitor_interval_ms = ms;
  }

  auto& roles = options.roles;
  // The rough roles start on entry only when the flag is given. The room, count and step options
  // below are read either way.
  roles.on_entry = parser.isSet(rough);
  roles.step_ms = 1000;
  if (parser.isSet(flood_room)) roles.flood_room = parser.value(flood_room).toStdString();
  // Any --potty-line replaces the default lines entirely rather than adding to them. Each
  // repetition adds one line, in the order given.
  if (parser.isSet(potty)) {
    roles.potty_lines.clear();
    for (const QString& line : parser.values(potty)) roles.potty_lines.push_back(line.toStdString());
  }
  // Writes into `value` only when the option is set. A negative number or a non-number prints the
  // offending text and returns false.
  const auto number = [&](const QCommandLineOption& option, long& value) {
    if (!parser.isSet(option)) return true;
    bool ok = false;
    value = parser.value(option).toLong(&ok);
    if (ok && value >= 0) return true;
    std::fprintf(stderr, "zorbit-devserver: not a number: %s\n", qPrintable(parser.value(option)));
    return false;
  };
  // The lambda takes a long&, so senders and step are read through longs, while flood.lines is
  // passed straight in. They are clamped before the cast to int; for example, --flood-senders 5000
  // becomes 1000 and --roles-step-ms 9999999 becomes 3600000.
  long senders = roles.flood.senders, step_ms = roles.step_ms;
  if (!number(flood_senders, senders) || !number(flood_lines, roles.flood.lines) || !number(step, step_ms)) return 2;
  roles.flood.senders = static_cast<int>(std::min(senders, 1000L));
  roles.step_ms = static_cast<int>(std::min(step_ms, 3600L * 1000));

  zorbit::devserver::DevServer server;
  QString error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "zorbit-devserver: %s\n", qPrintable(error));
    return 1;
  }
  // The ports printed are the ones the server reports after Start, which need not be the ones in
  // `options`.
  std::printf("zorbit-devserver on %s: messenger %u, DHTML chat %u, web login %u; %zu account(s)%s\n",
              qPrintable(options.bind_address.toString()), server.messenger_port(), server.dhtml_port(),
              server.web_port(), server.accounts().size(),
              options.any_id_password ? ", any id with the given password" : "");
  std::printf("YCHT chat on %s: %u, %u; CRVN chat %u, CRVN accounts %u; voice %u\n",
              qPrintable(options.ycht_address.toString()), server.ycht_port1(), server.ycht_port2(),
              server.crvn_chat_port(), server.crvn_account_port(), server.voice_port());
  if (roles.on_entry) {
    // Sender and line counts are printed from the server's own role options rather than from the
    // local copy.
    std::printf("rough roles on entry: flood in %s (%d senders, %ld lines), spam bots in %s, clones in %s, "
                "potty mouth in %s\n",
                roles.flood_room.c_str(), server.roles().options().flood.senders,
                server.roles().options().flood.lines, roles.spam_room.c_str(), roles.clone_room.c_str(),
                roles.potty_room.c_str());
  }
  // Flushed because stdout is fully buffered when it is a pipe. A process reading this line would
  // otherwise wait, since app.exec() does not return.
  std::fflush(stdout);
  return app.exec();
}

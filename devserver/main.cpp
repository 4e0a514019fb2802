// zorbit-devserver: the chat network on loopback, for trying the client and
// for tests. See README.md beside this file.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "devserver/dev_server.h"

namespace {

bool ParsePort(const QCommandLineParser& parser, const QCommandLineOption& option, quint16& port) {
  if (!parser.isSet(option)) return true;
  bool ok = false;
  const uint value = parser.value(option).toUInt(&ok);
  if (!ok || value > 65535) return false;
  port = static_cast<quint16>(value);
  return true;
}

}  // namespace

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
  const QCommandLineOption accounts(
      {QStringLiteral("a"), QStringLiteral("accounts")},
      QStringLiteral("File of id:password lines (default accounts.txt beside the program, when present)."),
      QStringLiteral("file"));
  const QCommandLineOption password({QStringLiteral("p"), QStringLiteral("password")},
                                    QStringLiteral("Let any id log in with this password."), QStringLiteral("password"));
  const QCommandLineOption visitors(
      QStringLiteral("visitors-ms"),
      QStringLiteral("Milliseconds between two steps of the simulated visitors (default 30000; 0 keeps them still)."),
      QStringLiteral("ms"));
  parser.addOptions({bind, ymsg, dhtml, web, accounts, password, visitors});
  parser.process(app);

  if (parser.isSet(bind)) {
    options.bind_address = QHostAddress(parser.value(bind));
    if (options.bind_address.isNull()) {
      std::fprintf(stderr, "zorbit-devserver: not an address: %s\n", qPrintable(parser.value(bind)));
      return 2;
    }
  }
  if (!ParsePort(parser, ymsg, options.messenger_port) || !ParsePort(parser, dhtml, options.dhtml_port) ||
      !ParsePort(parser, web, options.web_port)) {
    std::fprintf(stderr, "zorbit-devserver: a port must be a number from 0 to 65535\n");
    return 2;
  }
  if (parser.isSet(accounts)) {
    options.accounts_file = parser.value(accounts).toStdString();
  } else {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/accounts.txt");
    if (QFileInfo::exists(beside)) options.accounts_file = beside.toStdString();
  }
  if (parser.isSet(password)) options.any_id_password = parser.value(password).toStdString();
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

  zorbit::devserver::DevServer server;
  QString error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "zorbit-devserver: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("zorbit-devserver on %s: messenger %u, DHTML chat %u, web login %u; %zu account(s)%s\n",
              qPrintable(options.bind_address.toString()), server.messenger_port(), server.dhtml_port(),
              server.web_port(), server.accounts().size(),
              options.any_id_password ? ", any id with the given password" : "");
  std::fflush(stdout);
  return app.exec();
}

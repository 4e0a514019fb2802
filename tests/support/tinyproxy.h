#pragma once
// One real tinyproxy process for one test: listens on a free loopback port
// and lets CONNECT reach only the ports it is given. Ready once its port
// accepts; ended with the object.
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>
#include <vector>

#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit::testing {

class Tinyproxy {
 public:
  // The tinyproxy program, or empty when it is not installed.
  static QString Path() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (!found.isEmpty()) return found;
    for (const char* p : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"})
      if (QFileInfo(QString::fromLatin1(p)).isExecutable()) return QString::fromLatin1(p);
    return {};
  }

  bool Start(const std::vector<quint16>& connect_ports) {
    {
      QTcpServer probe;
      if (!probe.listen(QHostAddress::LocalHost, 0)) return false;
      port_ = probe.serverPort();
    }
    std::string conf = "Port " + std::to_string(port_) +
                       "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\nLogLevel Info\n";
    for (quint16 p : connect_ports) conf += "ConnectPort " + std::to_string(p) + "\n";
    const std::string path = dir_.File("tinyproxy.conf");
    WriteFile(path, conf);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(Path(), {QStringLiteral("-d"), QStringLiteral("-c"), QString::fromStdString(path)});
    if (!process_.waitForStarted(15000)) return false;
    return WaitFor([&] {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      const bool ok = s.waitForConnected(100);
      s.abort();
      return ok || process_.state() == QProcess::NotRunning;
    }) && process_.state() == QProcess::Running;
  }

  ~Tinyproxy() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(3000)) process_.kill();
      process_.waitForFinished(3000);
    }
  }

  quint16 port() const { return port_; }
  // What it has printed so far (its log).
  std::string Log() { return process_.readAll().toStdString(); }

 private:
  TempDir dir_;
  QProcess process_;
  quint16 port_ = 0;
};

}  // namespace zorbit::testing

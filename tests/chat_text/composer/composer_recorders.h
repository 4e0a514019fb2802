#pragma once
// Test doubles for the composer's ports: a sender that keeps the packets it
// is given (with the time each arrived) and an echo that keeps its calls.
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "chat_text/composer/composer_ports.h"

namespace zorbit::testing {

class RecordingSender : public ChatPacketSender {
 public:
  PacketContext context;
  std::string room = "Chat Central:1";
  std::vector<std::string> packets;
  std::vector<qint64> sentAtMs;
  QElapsedTimer clock;

  RecordingSender() {
    context.mode = ConnectionMode::kYmsg;
    context.own_id = "alice";
    clock.start();
  }
  PacketContext Context() const override { return context; }
  std::string CurrentRoom() const override { return room; }
  void SendPacket(const std::string& packet) override {
    packets.push_back(packet);
    sentAtMs.push_back(clock.elapsed());
  }
};

class RecordingEcho : public ComposerEcho {
 public:
  int sentTexts = 0;
  std::vector<OwnLineEcho> echoes;
  std::vector<std::string> logged;
  std::vector<std::string> urls;
  std::vector<std::string> notices;

  void OnChatTextSent() override { ++sentTexts; }
  void EchoOwnLine(const OwnLineEcho& line) override { echoes.push_back(line); }
  void LogOwnLine(const std::string& id, const std::string& text) override {
    logged.push_back(id + ": " + text);
  }
  void AddUrl(const std::string& url) override { urls.push_back(url); }
  void Notice(const std::string& message) override { notices.push_back(message); }
};

}  // namespace zorbit::testing

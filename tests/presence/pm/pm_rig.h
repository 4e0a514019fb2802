/*
 * Receive hands a message to PmSession, whose port calls land on the overriding methods here. Send
 * goes through the real PmSendQueue, which comes back through SendPacket and is recorded as a
 * SentPacket stamped with the fake time. Deliver records the line and passes it on to PmDelivery,
 * which calls back AllowNewWindow, ShowInWindow and OpenWindow. One FakeTime serves the gate, the
 * ping and the queue, so tests move every pause and cooldown with time.Advance. The option fields
 * are read by the port methods each time they are called, so a test can change them between
 * messages.
 */
#pragma once
// Fakes for the private-message tests: a ticker advanced by hand, and a rig
// that joins PmSession, PmSendQueue, PmDelivery and PmTyping the way the
// running client joins them, with every port recorded. The new-window check
// is the filters' real PmWindowLimiter.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake_pm_time.h"
#include "filters/anti_boot.h"
#include "presence/pm/pm_delivery.h"
#include "presence/pm/pm_rules.h"
#include "presence/pm/pm_send_queue.h"
#include "presence/pm/pm_typing.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit::pm_test {

// One packet the queue handed out, with the fake time of that moment and three fields read back
// from it.
struct SentPacket {
  std::int64_t at = 0;
  std::string packet;
  std::string to;    // key 5
  std::string from;  // key 1
  std::string text;  // key 14
};

// Reads back a YMSG-mode private message the queue built.
inline SentPacket ReadSent(std::int64_t at, const std::string& packet) {
  // YmsgPrefixedPayload gives the pairs behind the header, and FindField looks each key up in
  // them.
  const std::string fields = YmsgPrefixedPayload(packet);
  return SentPacket{at, packet, FindField(fields, "5"), FindField(fields, "1"),
                    FindField(fields, "14")};
}

struct Window {
  std::string partner;
  std::string from;
  std::vector<std::string> lines;
  bool reused = false;
};

class PmRig : public PmPorts, public PmSendPorts, public PmDeliveryPorts, public PmTypingPorts {
 public:
  // Members are built in declaration order, not the order of this list. time comes before gate and
  // ping, the gate, ping and ignore list come before session, and windows comes before delivery,
  // as these constructors need.
  explicit PmRig(std::string own = "me")
      : own_id(std::move(own)),
        gate(time.Clock()),
        ping([this] { return next_random; }, time.Clock()),
        session(*this, ping, gate, pm_ignore),
        queue(*this, time),
        delivery(*this, windows),
        typing(*this, gate) {}

  // The options of the rig's client.
  std::string own_id;
  // This context is handed to the queue through Context and names "me" whatever own_id is.
  PacketContext context{ConnectionMode::kYmsg, "me", {}};
  std::set<std::string> buddies;
  std::set<std::string> room_ignored;
  std::set<std::string> ignored;
  bool content_filter_passes = true;
  bool file_share_on = false;
  bool pictionary_on = false;
  bool block_first_post_url = false;
  int new_window_seconds = 0;
  std::uint32_t next_random = 4242;

  // The pieces, in order of construction.
  FakeTime time;
  PmAnswerGate gate;
  PmPing ping;
  PmIgnoreList pm_ignore;
  PmSession session;
  PmSendQueue queue;
  PmWindowList windows;
  PmDelivery delivery;
  PmTyping typing;
  // The limiter is not passed to any piece; only AllowNewWindow uses it.
  PmWindowLimiter limiter;

  // What the ports saw.
  std::vector<std::string> reports;       // ReportFiltered
  std::vector<std::string> filter_log;    // log-only lines
  std::vector<std::string> room_lines;    // PostToRoom
  std::vector<std::string> status_lines;  // typing status
  std::vector<std::pair<PmHandOff, std::string>> hand_offs;  // kind, sender
  std::vector<std::string> delivered;     // sender_lower + ": " + text
  std::vector<std::string> content_checked;  // plain texts the filter saw
  std::vector<SentPacket> sent;
  std::vector<std::pair<std::string, std::string>> plain_sent;  // typing replies
  std::vector<std::string> broadcast_echo;
  std::map<PmWindowId, Window> shown_windows;
  int scrolls = 0;
  int sounds = 0;
  int automatic_sends = 0;

  // An empty target stands for own_id; a test passes another id to address the message elsewhere.
  PmOutcome Receive(PmVariant variant, std::string sender, std::string text,
                    std::string target = "") {
    if (target.empty()) target = own_id;
    return session.HandlePrivateMessage(variant, PrivateMessage{std::move(sender), std::move(target),
                                                                std::move(text)});
  }

  // PmPorts
  std::string OwnId() override { return own_id; }
  bool IsBuddy(std::string_view id) override { return buddies.count(std::string(id)) > 0; }
  bool InRoomIgnoredList(std::string_view id) override {
    return room_ignored.count(std::string(id)) > 0;
  }
  bool IsIgnored(std::string_view id) override { return ignored.count(std::string(id)) > 0; }
  bool ContentFilterPasses(std::string_view plain, std::string_view) override {
    content_checked.emplace_back(plain);
    return content_filter_passes;
  }
  // Automatic answers and typed messages both go through the real queue, so its pacing applies to
  // them; only the automatic ones are counted.
  void Send(std::string_view to, std::string_view text, bool automatic) override {
    if (automatic) ++automatic_sends;
    queue.SendPrivateMessage(to, own_id, text);
  }
  void ReportFiltered(std::string_view text) override { reports.emplace_back(text); }
  void PostToRoom(std::string_view text) override { room_lines.emplace_back(text); }
  void HandOff(PmHandOff kind, std::string_view sender, std::string_view) override {
    hand_offs.emplace_back(kind, std::string(sender));
  }
  bool FileShareOn() override { return file_share_on; }
  bool PictionaryOn() override { return pictionary_on; }
  // Records "sender_lower: text" first, then forwards to the real PmDelivery, which calls the
  // window ports back.
  void Deliver(std::string_view target, std::string_view sender_lower,
               std::string_view full_text) override {
    delivered.push_back(std::string(sender_lower) + ": " + std::string(full_text));
    delivery.Deliver(target, sender_lower, full_text);
  }
  void ScrollMainDisplay() override { ++scrolls; }

  // PmSendPorts
  PacketContext Context() override { return context; }
  void SendPacket(const std::string& packet) override {
    // Each packet is stamped with the fake time, so tests can see the queue's pauses.
    sent.push_back(ReadSent(time.now, packet));
  }
  void EchoBroadcast(std::string_view name, std::string_view text) override {
    broadcast_echo.push_back("You tell " + std::string(name) + ": " + std::string(text));
  }

  // PmDeliveryPorts
  bool AllowNewWindow(std::string_view sender, std::string_view text) override {
    const PmVerdict verdict = limiter.Allow(sender, text, block_first_post_url, new_window_seconds);
    // A refusal is recorded either as a status report or as a filter log line, as the verdict's
    // toStatusBar says.
    if (!verdict.allowed) (verdict.toStatusBar ? reports : filter_log).push_back(verdict.report);
    return verdict.allowed;
  }
  void ShowInWindow(PmWindowId id, std::string_view sender, std::string_view text,
                    bool clear_first) override {
    // operator[] makes an empty record for an id not yet opened, and clear_first empties its lines
    // before the new one is added.
    Window& w = shown_windows[id];
    if (clear_first) w.lines.clear();
    w.lines.push_back(std::string(sender) + ": " + std::string(text));
  }
  void OpenWindow(PmWindowId id, std::string_view sender, std::string_view target,
                  std::string_view text, bool reused) override {
    // Replaces any record under that id, its reused flag included.
    shown_windows[id] = Window{std::string(sender), std::string(target),
                               {std::string(sender) + ": " + std::string(text)}, reused};
  }
  void PlayIncomingSound() override { ++sounds; }
  void LogFiltered(std::string_view line) override { filter_log.emplace_back(line); }

  // PmTypingPorts
  void ShowStatus(std::string_view text) override { status_lines.emplace_back(text); }
  // Typing replies are recorded here only and never pass through the queue, so they never appear
  // in sent.
  void SendPlain(std::string_view to, std::string_view text) override {
    plain_sent.emplace_back(std::string(to), std::string(text));
  }
};

}  // namespace zorbit::pm_test

#pragma once
// "Chat Spy's Eye": the room's users, each with a tick, kept in step with
// the room, and the log of the spied lines. Both are capped: the list at
// kMaxUsers names (a room beyond that is not spied on past the cap), the
// log at kMaxLines lines (the oldest go first).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/auto_replies.h"

namespace zorbit {

class ChatSpy {
 public:
  static constexpr std::size_t kMaxUsers = 1000;
  static constexpr std::size_t kMaxLines = 500;
  static constexpr std::size_t kMaxLineBytes = 4096;

  // Room users (letter case ignored; the first spelling is kept).
  bool AddUser(const std::string& id);
  bool RemoveUser(const std::string& id);
  void ClearUsers();
  void SetTicked(const std::string& id, bool ticked);
  bool IsTicked(const std::string& id) const;
  // The users in the order they came.
  std::vector<std::pair<std::string, bool>> Users() const;

  // Appends a spied line (its text cut to kMaxLineBytes).
  void Append(SpyLine line);
  void ClearLog() { log_.clear(); }
  const std::deque<SpyLine>& log() const { return log_; }
  // The log as plain text, one "sender: text" line each ("Save Chat").
  std::string LogText() const;

 private:
  struct User {
    std::string id;
    bool ticked = false;
    std::size_t order = 0;
  };
  std::unordered_map<std::string, User> users_;  // lower-case id
  std::size_t next_order_ = 0;
  std::deque<SpyLine> log_;
};

}  // namespace zorbit

#pragma once
// A group IM/PM in progress: the text and a copy of the window's list taken
// when it starts (buddies who come and go meanwhile change nothing), sent
// from the last id to the first, one per step; the owner paces the steps
// (400 ms apart) on a timer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbit {

class GroupMessage {
 public:
  GroupMessage() = default;
  GroupMessage(std::vector<std::string> ids, std::string text) : ids_(std::move(ids)), text_(std::move(text)) {}

  // The next id to send to, or nothing when done.
  std::optional<std::string> Next() {
    if (ids_.empty()) return std::nullopt;
    std::string id = std::move(ids_.back());
    ids_.pop_back();
    return id;
  }
  bool done() const { return ids_.empty(); }
  const std::string& text() const { return text_; }

 private:
  std::vector<std::string> ids_;
  std::string text_;
};

}  // namespace zorbit

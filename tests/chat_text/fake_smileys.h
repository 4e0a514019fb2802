#pragma once
// A smiley table of a few codes for the renderer tests: each picture is a
// recognisable "{\pict ...}" group, and the pictures handed out per line
// are counted.
#include <string>
#include <string_view>
#include <vector>

#include "chat_text/smiley_source.h"
#include "platform/text_search.h"

namespace zorbit::testing {

class FakeSmileys : public SmileySource {
 public:
  explicit FakeSmileys(std::vector<std::string> codes = {":)", ":-ss", ":-s"})
      : codes_(std::move(codes)) {}
  std::size_t MatchAt(std::string_view text, std::size_t pos) const override {
    for (std::size_t len = 4; len >= 2; --len) {
      if (pos + len > text.size()) continue;
      for (const std::string& code : codes_) {
        if (code.size() == len && markup::StartsWith(text.substr(pos), code)) return len;
      }
    }
    return 0;
  }
  std::string PictureRtf(std::string_view code) override {
    ++pictures;
    return "{\\pict " + std::string(code) + "}";
  }
  void StartLine() override { ++lines; }
  int pictures = 0;
  int lines = 0;

 private:
  std::vector<std::string> codes_;
};

}  // namespace zorbit::testing

// Feeds arbitrary bytes to DecodeChatLine (with options taken from the first
// byte) and to the markup helpers, and checks what the decoder promises: the
// record gets short texts and only valid avatar names, and the line grows
// by no more than the capped product banners.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chat_text/chat_line_decoder.h"
#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

class CheckingSpeaker : public zorbit::SpeakerRecord {
 public:
  void SetLocalTime(double) override {}
  void SetLineNumber(std::int32_t) override {}
  void SetExtendedInfo(const std::string& v) override { Short(v); }
  void SetChatClient(const std::string& v) override { Short(v); }
  void SetAvatarName(const std::string& v) override {
    Short(v);
    // Either a name as given, or a Cheeta name with its "cheeta_" prefix (a
    // plain name may itself begin with "cheeta_").
    const bool cheeta =
        v.rfind("cheeta_", 0) == 0 && zorbit::AvatarNameIsValid(std::string_view(v).substr(7));
    Require(cheeta || zorbit::AvatarNameIsValid(v));
  }
  void SetFadeTag(const std::string& v) override { Short(v); }
  void SetAltTag(const std::string& v) override { Short(v); }

 private:
  static void Short(const std::string& v) { Require(v.size() <= zorbit::kUserTextMax); }
};

class CheckingAvatars : public zorbit::AvatarRequests {
 public:
  void RequestAvatar(zorbit::AvatarKind, const std::string& name) override {
    Require(zorbit::AvatarNameIsValid(name));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

  zorbit::DecodeOptions options;
  options.fontOption = static_cast<zorbit::FontOption>(flags % 3);
  options.customSize = (flags >> 2) % 20;
  options.displayTattoos = flags & 0x20;
  options.autoRemoveSpaces = !(flags & 0x40);
  options.forceLowercase = flags & 0x80;
  options.avatarsOn = true;

  CheckingSpeaker speaker;
  CheckingAvatars avatars;
  const zorbit::DecodedLine decoded = zorbit::DecodeChatLine(line, options, speaker, &avatars);
  // Capped product banners, the colour-name prefix, and one byte per hex
  // colour tag ("<#>" becomes ESC "[#m").
  const std::size_t growth = line.size() / 3 + 128 +
      zorbit::kMaxBanners * (zorbit::ProductBanner().size() + zorbit::kMaxBannerCodes);
  Require(decoded.Text.size() <= line.size() + growth);
  Require(decoded.FontSize >= 1 && decoded.FontSize <= 16);

  (void)zorbit::PlainText(line);
  (void)zorbit::FindWebAddress(line, flags & 1);
  (void)zorbit::ApplyStyleCodes(line);
  (void)zorbit::ColourCodeToRgb(line);
  (void)zorbit::TagValue(line, "<", ">", true);
  return 0;
}

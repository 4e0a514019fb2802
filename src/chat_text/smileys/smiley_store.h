#pragma once
// The smileys of the running client: the table, the pictures in the
// "rtfimages" folder and the per-line picture limit, as the renderer's
// SmileySource. A picture is read (or converted from a waiting bitmap)
// once and then served from memory, so a line with smileys costs hash
// look-ups and string copies.
//
// A missing picture shows its code as text and, with automatic downloads
// on, asks for the picture (the downloader decides whether to fetch it);
// once the picture arrives, Forget makes its next use read it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chat_text/smiley_source.h"
#include "chat_text/smileys/smiley_table.h"

namespace zorbit {

class SmileyStore : public SmileySource {
 public:
  static constexpr int kDefaultLimit = 9;
  static constexpr std::size_t kMaxCachedBytes = 16u << 20;

  // `folder`: the pictures' folder, ending with "/".
  explicit SmileyStore(std::string folder = {});

  void SetFolder(std::string folder);
  const std::string& folder() const { return folder_; }
  // Pictures per chat line, 1..20; anything else is clamped (0 or less:
  // the default 9).
  void SetLimit(int per_line);
  int limit() const { return limit_; }
  void SetAutoDownload(bool on) { auto_download_ = on; }
  // Called with a picture name when a missing picture is wanted and
  // automatic downloads are on.
  void SetMissingHandler(std::function<void(const std::string&)> handler) { on_missing_ = std::move(handler); }

  // (Re)reads "smileyref.txt" of the folder; false when it cannot be read.
  // Every cached picture is forgotten.
  bool LoadTable();
  void LoadTableText(std::string_view text);
  const SmileyTable& table() const { return table_; }

  // SmileySource.
  std::size_t MatchAt(std::string_view text, std::size_t pos) const override {
    return table_.MatchAt(text, pos);
  }
  // The picture group of the code; its text when the picture is missing;
  // empty when the line's limit is reached (the code is dropped).
  std::string PictureRtf(std::string_view code) override;
  void AppendPictureRtf(std::string& out, std::string_view code) override;
  void StartLine() override { used_ = 0; }

  // The "{\pict ...}" group of a picture name, converting a waiting bitmap
  // first; empty when missing or unreadable (and then asked for, unless
  // `ask_if_missing` is false). The reference holds until the next call.
  const std::string& PictureGroup(const std::string& picture, bool ask_if_missing = true);
  // The picture's file changed (downloaded, added): read it again.
  void Forget(const std::string& picture);

 private:
  std::string folder_;
  SmileyTable table_;
  int limit_ = kDefaultLimit;
  bool auto_download_ = true;
  int used_ = 0;
  std::function<void(const std::string&)> on_missing_;
  // picture -> group; an empty group: missing or unreadable.
  std::unordered_map<std::string, std::string> groups_;
  std::size_t cached_bytes_ = 0;
};

// The code as RTF text ("\", "{" and "}" escaped).
std::string CodeAsRtfText(std::string_view code);

}  // namespace zorbit

/*
 * Serves smiley codes to the renderer from a SmileyTable plus an in-memory cache of picture groups
 * keyed by picture name. AppendPictureRtf counts each code against the per-line limit, looks the
 * code up in the table, gets its group through PictureGroup, and falls back to the escaped code
 * text. PictureGroup converts a waiting bitmap, reads and checks the fragment file, caches the
 * result (an empty one too), and calls the missing handler. The cache is dropped on a folder or
 * table change and when it would pass kMaxCachedBytes; Forget drops one entry. StartLine must be
 * called per line to reset the count.
 */
#include "chat_text/smileys/smiley_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "chat_text/smileys/smiley_pictures.h"
#include "platform/atomic_file.h"

namespace zorbit {

SmileyStore::SmileyStore(std::string folder) : folder_(std::move(folder)) {}

void SmileyStore::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  groups_.clear();
  cached_bytes_ = 0;
}

// The value is clamped: 0 or less gives 9, 25 gives 20, and 5 stays 5.
void SmileyStore::SetLimit(int per_line) { limit_ = per_line < 1 ? kDefaultLimit : std::min(per_line, 20); }

bool SmileyStore::LoadTable() {
  std::string text;
  const bool read = ReadFileBounded(folder_ + "smileyref.txt", SmileyTable::kMaxFileBytes, text);
  // An unreadable file is loaded as empty text. The cache is dropped either way.
  LoadTableText(read ? text : std::string());
  return read;
}

void SmileyStore::LoadTableText(std::string_view text) {
  table_.Load(text);
  groups_.clear();
  cached_bytes_ = 0;
}

std::string SmileyStore::PictureRtf(std::string_view code) {
  std::string out;
  AppendPictureRtf(out, code);
  return out;
}

void SmileyStore::AppendPictureRtf(std::string& out, std::string_view code) {
  // A code past the limit appends nothing, so it is dropped from the line. Codes shown as text
  // also count: with the limit at 9, the tenth code is dropped even if earlier codes had no
  // picture.
  if (used_ >= limit_) return;
  ++used_;
  const SmileyEntry* entry = table_.Find(code);
  const std::string* group = entry ? &PictureGroup(entry->picture) : nullptr;
  if (group && !group->empty()) {
    out += *group;
  } else {
    // The text is escaped so the line's RTF stays well-formed.
    out += CodeAsRtfText(code);
  }
}

const std::string& SmileyStore::PictureGroup(const std::string& picture, bool ask_if_missing) {
  static const std::string kNone;
  if (const auto it = groups_.find(picture); it != groups_.end()) {
    // A picture cached as missing triggers the handler again on every use.
    if (it->second.empty() && ask_if_missing && auto_download_ && on_missing_) on_missing_(picture);
    return it->second;
  }
  // Refused names get the shared empty string. They are not cached and do not call the handler.
  if (!IsSafePictureName(picture)) return kNone;
  const std::string path = folder_ + picture;
  // A bitmap put in the folder is converted once and then removed.
  const std::string bitmap = path + "bmp";
  std::error_code ec;
  if (std::filesystem::is_regular_file(bitmap, ec)) {
    ConvertBitmap(bitmap, path);
    std::remove(bitmap.c_str());
  }
  std::string text;
  std::string group;
  // An unreadable file or one that fails the check gives an empty group. It is cached, so the file
  // is not read again until Forget or a cache clear.
  if (ReadFileBounded(path, kMaxFragmentBytes, text)) group = PictureGroupOf(text);
  // Past the memory cap the cache starts again; a picture is then read
  // again on its next use.
  if (cached_bytes_ + group.size() > kMaxCachedBytes) {
    groups_.clear();
    cached_bytes_ = 0;
  }
  cached_bytes_ += group.size();
  // The returned reference points into the map, so it stays valid only until this entry is erased
  // or the cache is cleared.
  auto& slot = groups_[picture];
  slot = std::move(group);
  if (slot.empty() && ask_if_missing && auto_download_ && on_missing_) on_missing_(picture);
  return slot;
}

void SmileyStore::Forget(const std::string& picture) {
  const auto it = groups_.find(picture);
  if (it == groups_.end()) return;
  // The subtraction is clamped so the byte count cannot wrap below zero.
  cached_bytes_ -= std::min(cached_bytes_, it->second.size());
  groups_.erase(it);
}

std::string CodeAsRtfText(std::string_view code) {
  std::string out;
  for (char c : code) {
    // Only backslash and braces are escaped: ":{" becomes ":\{".
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace zorbit

/*
 * Ties the smiley table file, the picture store and the picture downloads to the client's settings
 * and windows. The store reports a missing picture, the downloads fetch it, and the store forgets
 * it before pictureArrived is re-emitted. The table file is read and written whole, and every
 * change ends in ReloadTable, which reloads the store and emits tableChanged. Once Close has run,
 * missing-picture requests and status text stop.
 */
#include "chat_text/smileys/subsystem/smiley_subsystem.h"

#include <cstdio>
#include <filesystem>

#include "chat_text/smileys/builtin_smileys.h"
#include "chat_text/smileys/smiley_table.h"
#include "platform/atomic_file.h"
#include "state/data_folders.h"
#include "state/settings_hub.h"

namespace zorbit {

// folder_ must be initialised before store_ and downloads_ are constructed from it; this depends
// on folder_ being declared before them in the header.
SmileySubsystem::SmileySubsystem(SettingsHub& hub, std::string folder, SmileyServer server, QObject* parent)
    : QObject(parent),
      hub_(hub),
      folder_(folder.empty() ? FolderPath(DataFolder::RtfImages) : std::move(folder)),
      store_(folder_),
      downloads_(folder_, std::move(server)) {
  // The store calls this for each missing picture; nothing is requested once the subsystem is
  // closed.
  store_.SetMissingHandler([this](const std::string& picture) {
    if (!closed_) downloads_.RequestPicture(picture);
  });
  connect(&downloads_, &SmileyDownloads::status, this, [this](const std::string& text) {
    if (!closed_) emit statusText(text);
  });
  connect(&downloads_, &SmileyDownloads::pictureArrived, this, [this](const std::string& picture) {
    // Forget runs before the signal, so the store has dropped what it held for the picture by the
    // time listeners redraw.
    store_.Forget(picture);
    emit pictureArrived(picture);
  });
  connect(&downloads_, &SmileyDownloads::tableArrived, this, &SmileySubsystem::ReloadTable);
  hub_.Subscribe(this, SettingsGroup::kDisplay, [this] { ApplySettings(); });
  // Applied once here so the store has its limit and auto-download flag before the first settings
  // change arrives.
  ApplySettings();
}

SmileySubsystem::~SmileySubsystem() { Close(); }

void SmileySubsystem::ApplySettings() {
  store_.SetLimit(hub_.settings().maxSmileysPerPost);
  store_.SetAutoDownload(hub_.settings().autoCheckSmileys);
}

// A failure to create the folder is ignored on purpose; the check afterwards accepts a folder that
// already existed.
bool SmileySubsystem::EnsureFolder() const {
  std::error_code ec;
  std::filesystem::create_directory(folder_, ec);
  return std::filesystem::is_directory(folder_, ec);
}

void SmileySubsystem::LoadOrCreateTable() {
  std::error_code ec;
  // The default is written only when the file is missing and the folder is usable; the table is
  // reloaded either way.
  if (!std::filesystem::exists(TablePath(), ec) && EnsureFolder()) {
    WriteFileAtomic(TablePath(), DefaultSmileyTableText());
  }
  ReloadTable();
}

void SmileySubsystem::WriteBuiltinPictures() {
  if (EnsureFolder()) WriteBuiltinSmileys(folder_);
}

void SmileySubsystem::ReloadTable() {
  store_.LoadTable();
  emit tableChanged();
}

std::string SmileySubsystem::EditorText() const {
  std::string text;
  // A failed read shows the shipped default table, so the editor never opens empty because the
  // file is missing.
  if (ReadFileBounded(TablePath(), SmileyTable::kMaxFileBytes, text)) return text;
  return std::string(DefaultSmileyTableText());
}

bool SmileySubsystem::SaveEditorText(const std::string& text) {
  return EnsureFolder() && WriteFileAtomic(TablePath(), text);
}

// The table is reloaded even when the save fails; the caller learns of the failure from the return
// value.
bool SmileySubsystem::CloseEditor(const std::string& text) {
  const bool saved = SaveEditorText(WithoutBlankLines(text));
  ReloadTable();
  return saved;
}

bool SmileySubsystem::MergeExtraSmileys() {
  const std::string extra_path = folder_ + "smileyext.txt";
  std::string extra;
  std::string table;
  const bool have_extra = ReadFileBounded(extra_path, SmileyTable::kMaxFileBytes, extra);
  const bool have_table = ReadFileBounded(TablePath(), SmileyTable::kMaxFileBytes, table);
  // Each file that was read is rewritten without blank lines, even when the other file is missing.
  if (have_extra) WriteFileAtomic(extra_path, WithoutBlankLines(extra));
  if (have_table) WriteFileAtomic(TablePath(), WithoutBlankLines(table));
  if (!have_extra || !have_table) return false;
  // Written before the extra file goes, so no line is lost on a failure.
  if (!WriteFileAtomic(TablePath(), WithoutBlankLines(table) + WithoutBlankLines(extra))) return false;
  std::remove(extra_path.c_str());
  ReloadTable();
  return true;
}

bool SmileySubsystem::AddSmiley(const std::string& code, const std::string& file_name) {
  const std::string line = NewSmileyLine(code, file_name);
  if (line.empty() || !EnsureFolder()) return false;
  std::string table;
  // The read's result is not checked: whatever text it leaves is cleaned, and the new line is
  // appended after it.
  ReadFileBounded(TablePath(), SmileyTable::kMaxFileBytes, table);
  if (!WriteFileAtomic(TablePath(), WithoutBlankLines(table) + line + "\r\n")) return false;
  ReloadTable();
  return true;
}

// Counts only the requests that RequestPicture reports as started; pictures it declines are not
// counted.
int SmileySubsystem::ForceLoadAll() {
  int started = 0;
  for (const std::string& picture : store_.table().DistinctPictures()) {
    if (downloads_.RequestPicture(picture)) ++started;
  }
  return started;
}

// Repeated calls do nothing, so the destructor's call after an explicit Close is harmless.
// pictureArrived is still forwarded after closing.
void SmileySubsystem::Close() {
  if (closed_) return;
  closed_ = true;
  downloads_.CancelAll();
}

}  // namespace zorbit

#include "moc_smiley_subsystem.cpp"

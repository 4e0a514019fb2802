#pragma once
// The smileys as a subsystem of the running client: the store the
// renderers draw pictures from, the downloads of missing pictures and of
// the table, the table file and its editing, the built-in pictures. Live
// settings: "Max Smiley Limit Per Post" and "Auto Smileys.".
//
// Windows (the picker, the editor, the adder's questions) are the shell's;
// they call the operations here.
#include <QObject>
#include <string>

#include "chat_text/smileys/smiley_downloads.h"
#include "chat_text/smileys/smiley_store.h"

namespace zorbit {

class SettingsHub;

class SmileySubsystem : public QObject {
  Q_OBJECT
 public:
  // `folder`: the pictures' folder ("rtfimages" of the program folder when
  // empty), ending with "/".
  SmileySubsystem(SettingsHub& hub, std::string folder = {}, SmileyServer server = LoadSmileyServer(),
                  QObject* parent = nullptr);
  ~SmileySubsystem() override;

  SmileyStore& store() { return store_; }
  SmileyDownloads& downloads() { return downloads_; }
  const std::string& folder() const { return folder_; }

  // Start-up: the table file is loaded when it exists; otherwise the
  // folder is made, the default table saved there and loaded.
  void LoadOrCreateTable();
  // Writes the built-in pictures that are missing from the folder.
  void WriteBuiltinPictures();
  // Re-reads the table file.
  void ReloadTable();

  // The smiley editor: the table file's text, or the default table.
  std::string EditorText() const;
  // "Save Changes": writes the text as the table file.
  bool SaveEditorText(const std::string& text);
  // Closing the editor: writes the text without its blank lines and
  // reloads the table.
  bool CloseEditor(const std::string& text);

  // "Add New Smiley Face", first step: when "smileyext.txt" exists beside
  // the table, its lines are appended to the table, it is deleted and the
  // table reloaded (true). False: the user is to be asked for a code and a
  // bitmap file name (AddSmiley).
  bool MergeExtraSmileys();
  // Appends the line of a new code and reloads; false when either is blank
  // or the file cannot be written.
  bool AddSmiley(const std::string& code, const std::string& file_name);

  // "Force Load Of All Smiley Faces": asks for every missing picture of the
  // table (the downloads run a few at a time). Returns how many started.
  int ForceLoadAll();
  // Fetches the table from the smiley server (replacing the file on a good
  // answer, reloaded then).
  void DownloadTable() { downloads_.RequestTable(); }

  // The program is ending: downloads stop, nothing more is reported.
  void Close();

 signals:
  void statusText(const std::string& text);
  // The table was (re)loaded.
  void tableChanged();
  // A picture arrived and can be shown from now on.
  void pictureArrived(const std::string& picture);

 private:
  void ApplySettings();
  std::string TablePath() const { return folder_ + kSmileyTableFile; }
  bool EnsureFolder() const;

  SettingsHub& hub_;
  std::string folder_;
  SmileyStore store_;
  SmileyDownloads downloads_;
  bool closed_ = false;
};

}  // namespace zorbit

#pragma once
// The web features' windows, thin: "Search Results" (TForm44), the
// "Quick Pic Viewer" (TForm42) and the profile viewer ("Profile"). Server
// and peer text is shown as plain text; the profile page is shown as the
// page it is, with every external resource refused.
#include <QDialog>
#include <QTextBrowser>

#include <string>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zorbit {

class SearchResultsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SearchResultsWindow(QWidget* parent = nullptr);
  // Shows the window (emptied when it was hidden) and appends one line.
  void AddResult(const std::string& line);
  // An empty line after a typed line, while the window is open.
  void AddSeparator();
  std::string Text() const;

  QPlainTextEdit* Results = nullptr;
  QPushButton* PostButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* CopyButton = nullptr;

 signals:
  // "Post to chat": the whole text for the room.
  void postRequested(const std::string& text);
};

class QuickPicViewer : public QDialog {
  Q_OBJECT
 public:
  explicit QuickPicViewer(QWidget* parent = nullptr);
  // Loads the picture (size-checked) and sizes the window to it; false
  // when it is no picture.
  bool ShowPicture(const std::string& path);
  bool HasPicture() const;

  QLabel* Picture = nullptr;
};

// A browser that loads nothing but the page it is given.
class ProfileBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override;
};

class ProfileWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProfileWindow(QWidget* parent = nullptr);
  // Loads the saved profile page (at most 1 MiB).
  bool LoadPage(const std::string& path);

  ProfileBrowser* Browser = nullptr;
};

// "Check Yahoo ID To see if it has been taken.." (TForm30).
class IdCheckWindow : public QDialog {
  Q_OBJECT
 public:
  explicit IdCheckWindow(QWidget* parent = nullptr);
  void SetStatus(const std::string& text);

  QLineEdit* IdField = nullptr;
  QPushButton* CheckButton = nullptr;
  QLabel* Status = nullptr;

 signals:
  void checkRequested(const std::string& id);
};

// "User Photo Snap Shop Lib." (TForm41): the profile pictures, one shown
// stretched with its profile page address.
class PhotoLibraryWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PhotoLibraryWindow(QWidget* parent = nullptr);
  // The list and the folder its names are in.
  void Fill(const std::vector<std::string>& names, const std::string& folder);
  // Shows the picture of the selected entry and its address.
  void ShowEntry(const std::string& name, const std::string& address);

  QListWidget* List = nullptr;
  QLabel* Picture = nullptr;
  QLineEdit* Address = nullptr;
  QPushButton* RefreshButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* CloseButton = nullptr;

 signals:
  void refreshRequested();
  void entrySelected(const std::string& name);
  void deleteRequested(const std::string& name);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string folder_;
};

}  // namespace zorbit

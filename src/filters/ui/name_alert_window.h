#pragma once
// "Who Said Your Name?": a stay-on-top list of the lines that named the
// user. Double-clicking an entry (or Enter on it) shows its ID, ": " and
// the plain text in a message box; closing the window emits closed(), on
// which the owner empties the list.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "filters/ui/name_alert_entry.h"

namespace zorbit {

class TextListView;

class NameAlertWindow : public QWidget {
  Q_OBJECT

 public:
  explicit NameAlertWindow(QWidget* parent = nullptr);
  void SetEntries(const std::vector<NameAlertEntry>& entries);
  const std::vector<NameAlertEntry>& Entries() const { return entries_; }

  // What shows an opened entry's text; by default an information box.
  // An empty function shows nothing (entryOpened still reports the text).
  void SetMessageBox(std::function<void(const std::string&)> show);

  // Opens the selected entry; nothing when none is selected.
  void OpenSelected();

  TextListView& List() { return *list_; }

 signals:
  void entryOpened(const std::string& text);
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TextListView* list_ = nullptr;
  std::vector<NameAlertEntry> entries_;
  std::function<void(const std::string&)> show_message_;
};

}  // namespace zorbit

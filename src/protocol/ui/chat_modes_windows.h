#pragma once
// The windows of the CRVN mode and the packet debug tools, thin over the
// chat-modes and packet-tools subsystems (bound in
// shell/ui/chat_modes_binding.cpp):
//  - `TForm51` "Create Account": the account fields, a status field and
//    "Create Account";
//  - `TForm3` "Debug Screen": the packet viewer (a read-only view in
//    Courier New without wrapping, the file-name field, "Save", "Close",
//    "Clear");
//  - `TForm32` "Debug Packet DeConstructor.": the pasted dump, the result
//    field, "Debug", "Close", "Process In Chat".
#include <QDialog>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "protocol/crvn_codec.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorbit {

class CreateAccountWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CreateAccountWindow(QWidget* parent = nullptr);

  // The fields as typed (CP1252); `repeat` is "Re Password".
  CrvnAccount Fields() const;
  std::string Repeat() const;
  void SetStatus(const std::string& text);
  std::string Status() const;
  // All input fields emptied (after a success).
  void ClearInputs();

  QLineEdit* field(const char* name) const;
  QPushButton* CreateButton() const { return create_; }

 signals:
  void createClicked();

 private:
  QLineEdit* Add(const char* label, const char* name, const char* initial = "");
  QLineEdit* status_ = nullptr;
  QPushButton* create_ = nullptr;
};

class PacketViewerWindow : public QDialog {
  Q_OBJECT
 public:
  // The view keeps at most this many lines; older ones go, a chunk of
  // kTrimChunk at a time.
  static constexpr int kMaxLines = 5000;
  static constexpr int kTrimChunk = 1000;
  // Lines wait here and go into the view a few hundred at a time, at most
  // kFlushBudgetMs per turn of the event loop; while more than kMaxLines
  // wait, the oldest are left out (the view would drop them anyway) and a
  // line says how many.
  static constexpr int kFlushBudgetMs = 8;
  static constexpr std::size_t kFlushChunk = 200;

  explicit PacketViewerWindow(QWidget* parent = nullptr);
  void AppendLines(std::vector<std::string> lines);
  // Lines not in the view yet.
  std::size_t PendingLines() const { return pending_.size(); }
  // The view's text as saved (CP1252, CR LF line ends).
  std::string Text() const;
  std::string FileName() const;
  QPlainTextEdit* view() const { return view_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* ClearButton() const { return clear_; }

 signals:
  void saveClicked();
  void visibilityChanged(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Flush();
  void Trim();

  QPlainTextEdit* view_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* clear_ = nullptr;
  std::deque<std::string> pending_;
  std::size_t left_out_ = 0;
  QTimer flush_;
};

class DeconstructorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DeconstructorWindow(QWidget* parent = nullptr);
  std::string Input() const;
  void SetInput(const std::string& text);
  // The result field shows the bytes as CP1252 text.
  void SetResult(const std::string& bytes);
  std::string Result() const;
  QPushButton* DebugButton() const { return debug_; }
  QPushButton* ProcessButton() const { return process_; }

 signals:
  void debugClicked();
  void processClicked();

 private:
  QPlainTextEdit* input_ = nullptr;
  QLineEdit* result_ = nullptr;
  QPushButton* debug_ = nullptr;
  QPushButton* process_ = nullptr;
};

}  // namespace zorbit

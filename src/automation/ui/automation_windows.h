#pragma once
// The automations' windows, thin over the logic: the programmable button
// bar, the button editor, "Emotes", "Chat Spy's Eye", "Ai Custom Message
// Setup.", "HotKey Options" and the ticker strip. Texts cross as CP1252
// std::string; the windows decide nothing and report through signals.
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "automation/auto_replies.h"
#include "automation/button_store.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace zorbit {

// Ten buttons and the page spin box (1..1000, step 10).
class ButtonBarWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ButtonBarWidget(QWidget* parent = nullptr);
  void SetCaptions(const std::vector<std::string>& captions);
  int page() const;
  QPushButton* button(int k) const { return buttons_[static_cast<std::size_t>(k)]; }
  QSpinBox* pageBox() const { return page_; }

 signals:
  // `edit_first`: Ctrl and Alt were held.
  void buttonClicked(const std::string& caption, bool edit_first);
  void pageChanged(int page);

 private:
  std::array<QPushButton*, ButtonStore::kBarSize> buttons_{};
  QSpinBox* page_ = nullptr;
};

class ButtonEditorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ButtonEditorWindow(QWidget* parent = nullptr);
  void Load(int number, const ButtonDef& def);
  int number() const { return number_; }
  QLineEdit* nameEdit() const { return name_; }
  QPlainTextEdit* commandEdit() const { return command_; }
  QCheckBox* enterBox() const { return enter_; }
  QPushButton* okButton() const { return ok_; }

 signals:
  void saveRequested(int number, const zorbit::ButtonDef& def);

 private:
  int number_ = 0;
  QLineEdit* name_ = nullptr;
  QPlainTextEdit* command_ = nullptr;
  QCheckBox* enter_ = nullptr;
  QPushButton* ok_ = nullptr;
};

class EmotesWindow : public QWidget {
  Q_OBJECT
 public:
  explicit EmotesWindow(QWidget* parent = nullptr);
  void SetEmotes(const std::vector<std::string>& emotes);
  std::vector<std::string> Emotes() const;
  void SetUsers(const std::vector<std::string>& users);
  void SetIgnoreEmotes(const std::string& ignore, bool ignore_on, const std::string& unignore, bool unignore_on);
  QListWidget* emoteList() const { return emotes_; }
  QListWidget* userList() const { return users_; }
  QLineEdit* editField() const { return edit_; }

 signals:
  void emoteChosen(const std::string& emote);
  void userChosen(const std::string& emote, const std::string& user);
  void emotesEdited(const std::vector<std::string>& emotes);
  void ignoreEmotesEdited(const std::string& ignore, bool ignore_on, const std::string& unignore, bool unignore_on);
  void activated();

 protected:
  bool event(QEvent* e) override;

 private:
  void ReportIgnoreEmotes();
  QListWidget* emotes_ = nullptr;
  QListWidget* users_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLineEdit* ignore_ = nullptr;
  QLineEdit* unignore_ = nullptr;
  QCheckBox* ignore_on_ = nullptr;
  QCheckBox* unignore_on_ = nullptr;
};

class ChatSpyWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxShownLines = 500;

  explicit ChatSpyWindow(QWidget* parent = nullptr);
  void SetUsers(const std::vector<std::pair<std::string, bool>>& users);
  // `alert_rgb`: the sender's colour.
  void AppendLine(const SpyLine& line, unsigned alert_rgb);
  std::string Text() const;
  QListWidget* userList() const { return users_; }
  QCheckBox* allFriendsBox() const { return all_friends_; }

 signals:
  void userTicked(const std::string& id, bool ticked);
  void allFriendsChanged(bool on);
  void saveRequested(const std::string& text);
  void cleared();

 private:
  QListWidget* users_ = nullptr;
  QTextEdit* log_ = nullptr;
  QCheckBox* all_friends_ = nullptr;
  bool filling_ = false;
};

// Five lines of text with a label each (custom messages, quick rooms).
class TextFieldsWindow : public QWidget {
  Q_OBJECT
 public:
  TextFieldsWindow(const std::string& title, const std::vector<std::string>& labels, QWidget* parent = nullptr);
  void SetTexts(const std::vector<std::string>& texts);
  std::vector<std::string> Texts() const;
  QLineEdit* field(int i) const { return fields_[static_cast<std::size_t>(i)]; }

 signals:
  void closedWithTexts(const std::vector<std::string>& texts);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::vector<QLineEdit*> fields_;
};

// The ticker: a borderless strip of lime text on black that scrolls.
class TickerWindow : public QLabel {
  Q_OBJECT
 public:
  explicit TickerWindow(QWidget* parent = nullptr);
  // Shows `text` afresh (width 6 pixels per character, clamped).
  void ShowText(const std::string& text);
  // One step of the scroll.
  void Rotate();
  std::string Shown() const;
};

}  // namespace zorbit

#pragma once
// The main window's find window over the chat display: the text to find,
// "Match case" and "Find Next". Each "Find Next" searches the display from
// after its current selection (from the top when only the caret sits at
// the end) and selects the match; when there is none the display logic
// says so and the window stays open for another try.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zorbit {

class ChatDisplay;
class TMyRichEdit;

class FindWindow : public QDialog {
  Q_OBJECT
 public:
  // `edit` is the control `display` writes into; both outlive the window.
  FindWindow(TMyRichEdit& edit, ChatDisplay& display, QWidget* parent);

  QLineEdit* FindText = nullptr;
  QCheckBox* MatchCase = nullptr;
  QPushButton* FindNext = nullptr;

  // "Find Next": returns whether a match was selected.
  bool FindNextMatch();

 private:
  TMyRichEdit& edit_;
  ChatDisplay& display_;
};

}  // namespace zorbit

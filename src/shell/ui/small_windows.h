#pragma once
// The small secondary windows the shell builds itself: a generic window
// whose content arrives with its subsystem, and "Credits", "Techy Stuff",
// "Time Keeper", "Visible Windows", "Donate to keep zorbit going....",
// "Tips", "URl List" and "Time of Event".
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/app/counters_text.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSpinBox;
class QTextEdit;

namespace zorbit {

// A window of another subsystem: its class name and caption, content later.
class SecondaryForm : public QWidget {
  Q_OBJECT
 public:
  SecondaryForm(const char* window_class, const char* caption, QWidget* owner,
                Qt::WindowFlags extra = {});
};

// `TForm6` "Credits": read-only, centred acknowledgements.
class CreditsForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit CreditsForm(QWidget* owner);
  QTextEdit* text = nullptr;
};

// `TForm15` "Techy Stuff" (always on top): the traffic counters.
class TechyStuffForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit TechyStuffForm(QWidget* owner);
  void ShowSent(const TrafficTexts& t);
  void ShowReceived(const TrafficTexts& t);

  QLabel* sent_data = nullptr;      // "Sent Data"
  QLabel* received_data = nullptr;  // "Received Data"
  QLabel* last_out = nullptr;       // "Last OutGoing Packet Size: "
  QLabel* last_in = nullptr;        // "Last Incoming Packet Size:"
  QProgressBar* gauge = nullptr;    // "Usage of a 56k Modem"
  QLabel* sent_rate = nullptr;      // "Sent"
  QLabel* recv_rate = nullptr;      // "Recv"
};

// `TForm19` "Time Keeper": the run time, sized to its text.
class TimeKeeperForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit TimeKeeperForm(QWidget* owner);
  void SetRunTime(const std::string& text);
  QLabel* label = nullptr;
};

// `TForm50` "Visible Windows": five check marks applied all at once.
class VisibleWindowsForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit VisibleWindowsForm(QWidget* owner);
  void SetMarks(const std::array<bool, 5>& marks);
  std::array<bool, 5> Marks() const;
  QListWidget* list = nullptr;
 signals:
  void marksChanged(std::array<bool, 5> marks);
};

// `TForm54` "Donate to keep zorbit going....".
class DonateForm : public SecondaryForm {
  Q_OBJECT
 public:
  // `show_message` shows the thank-you text after the page is opened.
  DonateForm(QWidget* owner, std::function<void(const std::string&)> show_message);
  void DonateNow();
 private:
  std::function<void(const std::string&)> show_message_;
};

// `TForm55` "Tips": a random tip each time it is activated.
class TipsForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit TipsForm(QWidget* owner);
  void ShowTip(int number);
  void PickRandomTip();
  QTextEdit* memo = nullptr;
  QSpinBox* number = nullptr;
  QCheckBox* do_not_show = nullptr;  // "Do not show again" ("RandomTips")
 protected:
  void changeEvent(QEvent* event) override;
};

// `TForm5` "URl List": the web addresses caught in the room, newest first,
// and the number field of how many are kept.
class UrlListForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit UrlListForm(QWidget* owner);
  void ShowUrls(const std::vector<std::string>& urls, int keep);
  QListWidget* list = nullptr;
  QSpinBox* keep = nullptr;
 signals:
  void keepChanged(int keep);
};

// `TForm33` "Time of Event": the event's name and its time (hours, a colon,
// minutes) that "/event" counts down to.
class EventForm : public SecondaryForm {
  Q_OBJECT
 public:
  explicit EventForm(QWidget* owner);
  void ShowEvent(const std::string& name, const std::string& time);
  QLineEdit* name = nullptr;
  QLineEdit* time = nullptr;
 signals:
  void eventEdited(const std::string& name, const std::string& time);
};

}  // namespace zorbit

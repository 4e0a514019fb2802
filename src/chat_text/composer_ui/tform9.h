#pragma once
// `TForm9`, the "Fade Selector..." window: the colour list of the outgoing
// effect (Fade.Txt), the slider colour, the effect kind, the tag it makes
// and a preview. It edits the lists and settings models it is given; the
// main window rebuilds the composer's settings when it closes.
#include <QDialog>
#include <optional>
#include <string>

#include "chat_text/composer/composer_settings.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTextEdit;

namespace zorbit {

struct ListsModel;
struct SettingsModel;

// "#RRGGBB" (seven characters, hexadecimal digits) as a colour.
std::optional<Rgb> ParseHexColourCode(const std::string& text);

class TForm9 : public QDialog {
  Q_OBJECT

 public:
  // `folder`: where Fade.Txt is written (empty: the program folder).
  TForm9(ListsModel& lists, SettingsModel& settings, std::string folder = {},
         QWidget* parent = nullptr);

  Rgb SliderColour() const;
  void SetSliderColour(Rgb colour);
  // Double-click on the swatch: asks for a code; tests call ApplyHexCode.
  void AskHexCode();
  // Sets the sliders from "#RRGGBB"; false (and "Invalid Colour Code"
  // shown) for anything else.
  bool ApplyHexCode(const std::string& text);

  void AddColour();     // "Add Colour"
  void InsertColour();  // "Insert Color": before the selected entry, or first
  void DeleteColour();  // "Delete Color"
  void ClearAll();      // "Clear All"
  void SetKind(EffectKind kind);

  // "Close": refused with fewer than two colours; otherwise writes Fade.Txt
  // and closes. Returns whether it closed.
  bool CloseSelector();

  // The "Color Tag" field.
  std::string TagText() const;
  QListWidget* ColourList() const { return list_; }
  // The last message shown (for tests).
  const QString& LastMessage() const { return last_message_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void WriteFadeFile();
  void ShowMessage(const QString& text);

  ListsModel& lists_;
  SettingsModel& settings_;
  std::string folder_;
  QSlider* sliders_[3] = {};
  QSpinBox* numbers_[3] = {};
  QLabel* swatch_ = nullptr;
  QListWidget* list_ = nullptr;
  QRadioButton* kinds_[3] = {};
  QLineEdit* tag_ = nullptr;
  QTextEdit* preview_ = nullptr;
  QString last_message_;
  bool written_ = false;  // "Close" wrote Fade.Txt already
  bool interactive_messages_ = true;

 public:
  // Tests switch message boxes off (the message is only recorded).
  void SetInteractiveMessages(bool on) { interactive_messages_ = on; }
};

}  // namespace zorbit

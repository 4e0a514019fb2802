// The smileys bound to their windows: the picker ("Click to select image: ",
// opened from the font bar), the table editor ("Smileys") and "Add New
// Smiley Face", with the smiley subsystem's reports in the status bar.
#include <QPlainTextEdit>
#include <QTimer>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/smileys/ui/smiley_windows.h"
#include "platform/cp1252.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// Every distinct picture of the table with its first code; missing
// pictures are not asked for here ("Force Load" does that).
std::vector<SmileyPickerWindow::Item> PickerItems(SmileySubsystem& smileys) {
  SmileyStore& store = smileys.store();
  std::vector<SmileyPickerWindow::Item> items;
  for (const std::string& picture : store.table().DistinctPictures()) {
    for (const SmileyEntry& entry : store.table().entries()) {
      if (entry.picture != picture) continue;
      items.push_back({store.PictureGroup(picture, /*ask_if_missing=*/false), entry.code});
      break;
    }
  }
  return items;
}

}  // namespace

void ShellApp::ShowSmileyPicker() {
  SmileySubsystem& smileys = root_->smileys();
  auto* picker = LazySecondaryWindow<SmileyPickerWindow>(*form_, "TForm14", [this, &smileys](SmileyPickerWindow* w) {
    connect(w, &SmileyPickerWindow::codeChosen, this, [this](const QString& code) {
      form_->Richedit2->insertPlainText(code + QLatin1Char(' '));
      QTimer::singleShot(120, form_.get(), [this] { form_->Richedit2->setFocus(); });
    });
    connect(w, &SmileyPickerWindow::forceLoadRequested, this, [&smileys] { smileys.ForceLoadAll(); });
    // Pictures that arrive while it is open are shown at once.
    connect(&smileys, &SmileySubsystem::pictureArrived, w, [w, &smileys] {
      if (w->isVisible()) w->Fill(PickerItems(smileys));
    });
  });
  picker->Fill(PickerItems(smileys));
  Raise(picker);
}

void ShellApp::BindSmileys() {
  TForm1& form = *form_;
  SmileySubsystem& smileys = root_->smileys();
  connect(&smileys, &SmileySubsystem::statusText, &form,
          [&form](const std::string& text) { form.SetStatusText(text, StatusTone::kNormal); });
  connect(form.SmileyPickerAction, &QAction::triggered, this, [this] { ShowSmileyPicker(); });

  CommandRegistry& c = root_->commands();
  using Call = const CommandCall&;
  c.Add({"smiley picker", [this](Call) { ShowSmileyPicker(); }});
  c.Add({"smiley editor", [this, &smileys](Call) {
           auto* editor = LazySecondaryWindow<SmileyEditorWindow>(*form_, "TForm36", [this, &smileys](SmileyEditorWindow* w) {
             connect(w, &SmileyEditorWindow::saveRequested, this,
                     [&smileys](const std::string& text) { smileys.SaveEditorText(text); });
             connect(w, &SmileyEditorWindow::closedWithText, this,
                     [&smileys](const std::string& text) { smileys.CloseEditor(text); });
           });
           editor->SetText(smileys.EditorText());
           Raise(editor);
         }});
  c.Add({"add new smiley face", [this, &smileys](Call) {
           if (smileys.MergeExtraSmileys()) {
             form_->SetStatusText("New Smileys Added!", StatusTone::kNormal);
             return;
           }
           const std::string code = Ask(form_.get(), "New Smiley.", "Enter Text For Smiley eg :$@");
           if (code.find_first_not_of(' ') == std::string::npos) return;
           const std::string file = Ask(form_.get(), "New Smiley.", "Enter FileName (eg mybmp.bmp) ");
           if (smileys.AddSmiley(code, file)) form_->SetStatusText("Update Complete!", StatusTone::kNormal);
         }});
}

}  // namespace zorbit

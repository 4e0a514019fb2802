// The voice conference bound to the main window: the voice bar (voice
// button, push-to-talk, voice lock, volume, gauges, listeners), the talker
// label and its double click, the status bar, the voice pictures of the
// user list, the user menus' "Voice Ignore" and the voice mute of "Ignore
// User", the ignored list's un-ignore with unmute, the ticker's disabling
// of the talk buttons, "Exp Details", the user menus' webcam items and the
// "WebCam Settings & Launcher" window.
#include <functional>

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include "platform/cp1252.h"
#include "presence/ui/user_list_panel.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "voice/ui/exp_details_window.h"
#include "voice/ui/webcam_window.h"

namespace zorbit {
namespace {

// With the keyboard focus on the talk button, releasing any key stops
// transmitting. The space bar is the button's own key (it presses and
// releases the button), so only the other keys are taken here; the
// repeats of a held key are not releases.
class KeyReleaseFilter : public QObject {
 public:
  KeyReleaseFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat() && key->key() != Qt::Key_Space) run_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> run_;
};

}  // namespace

void ShellApp::BindVoice() {
  TForm1& form = *form_;
  VoiceSubsystem& voice = root_->voice();
  VoiceConference& conference = voice.conference();
  connect(&voice, &VoiceSubsystem::statusText, &form,
          [&form](const std::string& text) { form.SetStatusText(text, StatusTone::kNormal); });
  connect(&voice, &VoiceSubsystem::message, &form, [&form](const std::string& text) { form.ShowMessage(text); });
  connect(&voice, &VoiceSubsystem::userListRepaint, &form, [&form] { form.ListBox1->viewport()->update(); });
  connect(&voice, &VoiceSubsystem::userRepaint, form.UserListPanel, &UserListPanel::UpdateItem);
  connect(&voice, &VoiceSubsystem::talkButtonsEnabled, &form, [&form](bool on) {
    form.TalkAction->setEnabled(on);
    form.LockAction->setEnabled(on);
  });
  connect(&voice, &VoiceSubsystem::lockCaption, &form,
          [&form](const std::string& caption) { form.LockAction->setText(FromCp1252(caption)); });
  connect(&voice, &VoiceSubsystem::inputGauge, form.InputGauge, &QProgressBar::setValue);
  connect(&voice, &VoiceSubsystem::outputGauge, form.OutputGauge, &QProgressBar::setValue);
  connect(&voice, &VoiceSubsystem::talker, &form, [&form](const std::string& name) {
    form.TalkerLabel->setText(FromCp1252(name));
    form.TalkerLabel->adjustSize();
    form.TalkerBar->setFixedWidth(form.TalkerLabel->width() + 20);
  });
  connect(&voice, &VoiceSubsystem::listeners, &form,
          [&form](const std::string& text) { form.ListenersLabel->setText(FromCp1252(text)); });

  // The bar's controls.
  connect(form.VoiceButtonAction, &QAction::triggered, &voice, [&conference] { conference.ToggleVoice(); });
  if (auto* talk = qobject_cast<QToolButton*>(form.VoiceBar->widgetForAction(form.TalkAction))) {
    connect(talk, &QToolButton::pressed, &voice, [&conference] { conference.TalkPressed(); });
    connect(talk, &QToolButton::released, &voice, [&conference] { conference.TalkReleased(); });
    talk->installEventFilter(new KeyReleaseFilter(talk, [&conference] { conference.TalkReleased(); }));
    // Reachable from the keyboard (Tab) without taking the focus on a click.
    talk->setFocusPolicy(Qt::TabFocus);
  }
  connect(form.LockAction, &QAction::triggered, &voice, [&conference] { conference.LockClicked(); });
  connect(form.VolumeBar, &QSlider::valueChanged, &voice, [&conference](int v) { conference.SetVolume(v); });
  connect(form.TalkerLabel, &DoubleClickLabel::doubleClicked, &voice,
          [&conference] { conference.TalkerLabelDoubleClicked(); });

  // The user menus: "Voice Ignore" for the topmost selected user; "Ignore
  // User" also mutes while voice is on.
  connect(form.UserListPanel, &UserListPanel::userMenuAction, &voice,
          [&voice, &conference](UserMenuAction action, const QList<QByteArray>& raw) {
            if (raw.isEmpty()) return;
            const std::string name(raw.front().constData(), static_cast<std::size_t>(raw.front().size()));
            if (action == UserMenuAction::kVoiceIgnore) conference.VoiceIgnore(name);
            if (action == UserMenuAction::kIgnoreUser) conference.MuteIfActive(name);
            if (action == UserMenuAction::kViewWebcam) voice.webcam().ViewWebcam(name);
            if (action == UserMenuAction::kInviteWebcam) voice.webcam().Invite(name);
          });

  // The ignored-in-room list's double click: un-ignore with unmute, for
  // the topmost selected entry, whether or not voice is on.
  connect(form.ListBox2, &QListView::doubleClicked, &voice, [this, &conference] {
    int top = -1;
    for (const QModelIndex& i : form_->ListBox2->selectionModel()->selectedRows())
      if (top < 0 || i.row() < top) top = i.row();
    if (top < 0) return;
    const std::string name = form_->ListBox2->model().NameAt(top);
    root_->filters().UnignoreUser(name);
    conference.Unmute(name);
  });

  // "Exp Details": the boxes as the conference holds them; the session
  // boxes refreshed each time it opens; what the user types is used.
  connect(&voice, &VoiceSubsystem::expDetailsWanted, this, [this, &voice, &conference] {
    ExpDetailsWindow* w = LazySecondaryWindow<ExpDetailsWindow>(
        *form_, "TForm22", [this, &voice, &conference](ExpDetailsWindow* details) {
          connect(details, &ExpDetailsWindow::boxEdited, &voice,
                  [&conference](const std::string& box, const std::string& value) {
                    conference.SetExpDetail(box, value);
                  });
          connect(details, &ExpDetailsWindow::activated, &voice, [this, details, &conference] {
            conference.SetExpDetail("ConfRoom", root_->room().session().state().CurrentRoom);
            conference.SetExpDetail("Yahoo! ID", root_->room().session().OwnId());
            conference.SetExpDetail("Key", root_->connections().manager().session().bytes());
            for (const char* box : ExpDetailsWindow::kBoxes) details->SetBox(box, conference.ExpDetail(box));
          });
        });
    w->exec();
  });

  BindWebcam();
}

// "WebCam Settings & Launcher": made when first wanted, it shows the
// launcher's values and gives back what the user types. It is modal to the
// user without a nested event loop, so the server's token reply reaches
// it while it is open.
void ShellApp::BindWebcam() {
  VoiceSubsystem& voice = root_->voice();
  WebcamLauncher& webcam = voice.webcam();
  auto window = [this, &voice, &webcam] {
    return LazySecondaryWindow<WebcamWindow>(*form_, "TForm38", [&voice, &webcam](WebcamWindow* w) {
      w->SetValues(webcam.values());
      connect(w, &WebcamWindow::edited, &voice, [&webcam](const WebcamValues& v) { webcam.EditValues(v); });
      connect(w, &WebcamWindow::getToken, &voice, [&webcam] { webcam.GetToken(); });
      connect(w, &WebcamWindow::launchViewer, &voice, [&webcam] { webcam.LaunchViewer(); });
      connect(w, &WebcamWindow::startNow, &voice, [&webcam] { webcam.StartNow(); });
    });
  };
  connect(&voice, &VoiceSubsystem::webcamValues, this, [window](const WebcamValues& v) { window()->SetValues(v); });
  connect(&voice, &VoiceSubsystem::webcamWindowWanted, this, [window] {
    WebcamWindow* w = window();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
  });
  connect(&voice, &VoiceSubsystem::webcamWindowClosed, this, [this] {
    if (QWidget* w = form_->SecondaryWindow("TForm38")) w->close();
  });
}

void ShellApp::UpdateVoiceButtons() {
  if (!form_ || !root_ || root_->voice().conference().VoiceActive()) return;
  form_->TalkAction->setEnabled(false);
  form_->LockAction->setEnabled(false);
}

}  // namespace zorbit

// The update check bound to its window, "Check For Latest Updates...."
// (TForm13, made the first time it is wanted): the subsystem's lines and
// latest build go there, a newer build is offered with a question that
// does not block, and the updater's close request closes the main window
// the normal way (the settings are saved).
#include <QMessageBox>
#include <QPointer>

#include "platform/cp1252.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "shell/update/ui/update_window.h"

namespace zorbit {
namespace {

// A Yes/No question that does not run an event loop of its own; `yes` runs
// when it is answered Yes.
void AskWithoutBlocking(QWidget* owner, const char* question, std::function<void()> yes) {
  auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Check For Latest Updates...."),
                              QString::fromLatin1(question), QMessageBox::Yes | QMessageBox::No, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, owner, [box, yes = std::move(yes)] {
    if (box->clickedButton() == box->button(QMessageBox::Yes)) yes();
  });
  box->open();
}

}  // namespace

void ShellApp::BindUpdates() {
  UpdateSubsystem& up = root_->update();
  up.StartBeacon();
  auto window = [this, &up] {
    return LazySecondaryWindow<UpdateWindow>(*form_, "TForm13", [this, &up](UpdateWindow* w) {
      w->SetOwnBuild(up.ownBuild());
      connect(w, &UpdateWindow::checkClicked, &up, &UpdateSubsystem::CheckLatestVersion);
      connect(w, &UpdateWindow::getBuildClicked, &up, &UpdateSubsystem::GetLatestBuild);
      connect(w, &UpdateWindow::getSmileysClicked, this, [this, &up] {
        AskWithoutBlocking(form_.get(),
                           "Are you sure, this will overwrite your old one and will wipe off any custom smileys you "
                           "made?",
                           [&up] { up.GetLatestSmileyFile(); });
      });
      connect(w, &UpdateWindow::webSiteClicked, this, [this, &up] { OpenUrl(up.WebSite()); });
      connect(w, &UpdateWindow::autoCheckToggled, this, [this](bool on) { settings_.autoCheckForNewBuild = on; });
      connect(w, &UpdateWindow::autoSmileysToggled, this, [this](bool on) {
        settings_.autoCheckSmileys = on;
        hub_.Changed(SettingsGroup::kDisplay);
      });
    });
  };
  connect(&up, &UpdateSubsystem::windowWanted, this, [this, window] {
    UpdateWindow* w = window();
    w->SetTicks(settings_.autoCheckForNewBuild, settings_.autoCheckSmileys);
    Raise(w);
  });
  connect(&up, &UpdateSubsystem::checkStarted, this, [window] { window()->ClearText(); });
  connect(&up, &UpdateSubsystem::textLine, this, [window](const std::string& line) { window()->AddLine(line); });
  connect(&up, &UpdateSubsystem::latestBuild, this, [window](const std::string& b) { window()->SetLatestBuild(b); });
  connect(&up, &UpdateSubsystem::newerBuildOffered, this, [this, &up] {
    AskWithoutBlocking(form_.get(), "There's a new version out would you like to download it?",
                       [&up] { up.GetLatestBuild(); });
  });
  connect(&up, &UpdateSubsystem::message, this, [this](const std::string& text) { form_->ShowMessage(text); });
  connect(&up, &UpdateSubsystem::closeRequested, this, [this] {
    if (form_) form_->close();
  });
}

}  // namespace zorbit

// The web look-ups, profiles and pictures bound to their windows: results
// into "Search Results" (TForm44, whose "Post to chat" posts through the
// composer), saved profiles into the profile viewer, clicked and fetched
// pictures into the "Quick Pic Viewer" (TForm42), the user menus' "View
// Profile" and "View Adult Profile", the display's picture links, the bulk
// profile-picture run on the one-second tick, the global-address question
// after the public-address look-up, "Select Visagio" and "Zorbit Screen
// Shot".
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

#include "chat_text/ui/chat_display_mouse.h"
#include "peer/subsystem/peer_subsystem.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "web/photo_library.h"
#include "web/screen_shot.h"
#include "web/subsystem/web_subsystem.h"
#include "web/ui/web_windows.h"

namespace zorbit {

void ShellApp::BindWeb() {
  TForm1& form = *form_;
  WebSubsystem& web = root_->web();
  connect(&web, &WebSubsystem::statusText, &form,
          [&form](const std::string& text) { form.SetStatusText(text, StatusTone::kNormal); });
  connect(&web, &WebSubsystem::resultLine, this, [this](const std::string& line) {
    auto* w = LazySecondaryWindow<SearchResultsWindow>(*form_, "TForm44", [this](SearchResultsWindow* made) {
      connect(made, &SearchResultsWindow::postRequested, this,
              [this](const std::string& text) { root_->composer().Post(text); });
    });
    w->AddResult(line);
  });
  connect(&web, &WebSubsystem::resultSeparator, this, [this] {
    if (auto* w = qobject_cast<SearchResultsWindow*>(form_->SecondaryWindow("TForm44"))) w->AddSeparator();
  });
  // The public address becomes the address offered to peers when none is
  // set yet and the user agrees.
  connect(&web, &WebSubsystem::publicAddressFound, this, [this](const std::string& address) {
    PeerSubsystem& peer = root_->peer();
    if (!peer.globalAddress().empty()) return;
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirm"),
                                QStringLiteral("Want to set this IP to the Global IP Address? "),
                                QMessageBox::Yes | QMessageBox::No, form_.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setObjectName(QStringLiteral("GlobalAddressQuestion"));
    connect(box, &QMessageBox::finished, this, [box, address, &peer](int) {
      if (box->clickedButton() == box->button(QMessageBox::Yes) && peer.globalAddress().empty())
        peer.SetGlobalAddress(address);
    });
    box->show();
  });
  connect(&web, &WebSubsystem::pictureReady, this, [this](const std::string& path) {
    auto* w = LazySecondaryWindow<QuickPicViewer>(*form_, "TForm42", {});
    w->ShowPicture(path);
  });
  connect(&web, &WebSubsystem::profileReady, this, [this](const std::string& path) {
    if (!profile_window_) profile_window_ = new ProfileWindow(form_.get());
    profile_window_->LoadPage(path);
  });

  connect(form.UserListPanel, &UserListPanel::userMenuAction, this,
          [&web](UserMenuAction action, const QList<QByteArray>& raw) {
            if (raw.isEmpty()) return;
            const std::string id(raw.front().constData(), static_cast<std::size_t>(raw.front().size()));
            if (action == UserMenuAction::kViewProfile) web.FetchProfile(id, 0);
            if (action == UserMenuAction::kViewAdultProfile) web.ViewAdultProfile(id);
          });
  // "Select Visagio": a picture from the folder "visagio".
  root_->commands().Add({"select visagio", [this, &web](const CommandCall&) {
    auto* dialog = new QFileDialog(form_.get(), QStringLiteral("Select Visagio"),
                                   QString::fromStdString(web.Folder("visagio")),
                                   QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.gif *.png)"));
    dialog->setObjectName(QStringLiteral("SelectVisagioDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, &web,
            [&web](const QString& file) { web.SelectVisagio(file.toStdString()); });
    dialog->open();
  }});
  // "Zorbit Screen Shot": the window is taken at once, then named. The
  // window system draws the frame, so the picture is the window's inside.
  root_->commands().Add({"zorbit screen shot", [this](const CommandCall&) {
    const QImage window = form_->grab().toImage();
    const QSize screen = form_->screen() ? form_->screen()->size() : window.size();
    const QImage picture = web::ComposeScreenShot(window, screen);
    auto* ask = new QInputDialog(form_.get());
    ask->setObjectName(QStringLiteral("ScreenShotName"));
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowTitle(QStringLiteral("Save Image As"));
    ask->setLabelText(QStringLiteral("FileName: "));
    connect(ask, &QInputDialog::textValueSelected, this, [this, picture](const QString& name) {
      if (name.isEmpty()) return;
      const std::string path = web::ScreenShotPath(AppDir(), ToCp1252(name));
      if (path.empty()) {
        form_->SetStatusText("Screen shot not saved: use letters, digits, \"_\", \"-\" and \".\" in its name.",
                             StatusTone::kNormal);
      } else if (!web::SaveScreenShot(picture, path)) {
        form_->SetStatusText("Screen shot not saved: the file could not be written.", StatusTone::kNormal);
      }
    });
    ask->open();
  }});
  root_->commands().Add({"profile picture update", [this, &web](const CommandCall&) {
                           std::vector<std::string> users;
                           const UserListModel& model = form_->ListBox1->model();
                           for (int row = 0; row < model.size(); ++row) users.push_back(model.NameAt(row));
                           web.StartPictureRun(std::move(users));
                         }});
  // "User ID Check".
  root_->commands().Add({"user id check", [this, &web](const CommandCall&) {
    auto* w = LazySecondaryWindow<IdCheckWindow>(*form_, "TForm30", [&web](IdCheckWindow* made) {
      connect(made, &IdCheckWindow::checkRequested, &web, &WebSubsystem::CheckId);
      connect(&web, &WebSubsystem::idCheckStatus, made, &IdCheckWindow::SetStatus);
    });
    Raise(w);
  }});
  // The photo library: filled whenever it is shown and by "Refresh".
  root_->commands().Add({"view user lib", [this, &web](const CommandCall&) {
    auto* w = LazySecondaryWindow<PhotoLibraryWindow>(*form_, "TForm41", [&web](PhotoLibraryWindow* made) {
      const std::string folder = web.Folder("ProfilePics");
      connect(made, &PhotoLibraryWindow::refreshRequested, made,
              [made, folder] { made->Fill(web::PreparePhotoLibrary(folder), folder); });
      connect(made, &PhotoLibraryWindow::entrySelected, made, [made, &web](const std::string& name) {
        made->ShowEntry(name, web::LibraryProfileAddress(name, web.services().profile));
      });
      connect(made, &PhotoLibraryWindow::deleteRequested, made, [made, folder](const std::string& name) {
        web::DeleteLibraryFile(folder, name);
        made->Fill(web::PreparePhotoLibrary(folder), folder);
      });
    });
    Raise(w);
  }});
}

}  // namespace zorbit

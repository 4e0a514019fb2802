// The web look-ups, profiles and pictures bound to their windows: results
// into "Search Results" (TForm44, whose "Post to chat" posts through the
// composer), saved profiles into the profile viewer, clicked and fetched
// pictures into the "Quick Pic Viewer" (TForm42), the user menus' "View
// Profile", the display's picture links, and the bulk profile-picture run
// on the one-second tick.
#include "chat_text/ui/chat_display_mouse.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "web/photo_library.h"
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
            if (action != UserMenuAction::kViewProfile || raw.isEmpty()) return;
            web.FetchProfile(std::string(raw.front().constData(), static_cast<std::size_t>(raw.front().size())), 0);
          });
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

// Room lists bound to their windows: "Room Lists..." (TForm8), "Recent
// Rooms" (TForm7) and "Create Custom Room" (TForm21). The windows show the
// room lists subsystem's lists and pass the user's choices on; the recent
// rooms are read from "set4.dat" here, at start-up, and written when their
// window closes (and at shutdown).
#include <vector>

#include "platform/cp1252.h"
#include "presence/ui/room_list_windows.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "state/list_files.h"

namespace zorbit {
namespace {

// Keeps only the display text of each directory entry, in the same order; no entries give an empty
// vector.
std::vector<std::string> Texts(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const DirectoryEntry& e : entries) out.push_back(e.text);
  return out;
}

}  // namespace

void ShellApp::BindRoomLists() {
  TForm1& form = *form_;
  RoomListsSubsystem& rl = root_->roomLists();
  // The recent rooms are read into lists_ before any signal is connected, so nothing that follows
  // can run on an unloaded list.
  LoadRecentRooms(lists_);
  connect(&rl, &RoomListsSubsystem::statusText, &form,
          [&form](const std::string& text, StatusTone tone) { form.SetStatusText(text, tone); });
  connect(&rl, &RoomListsSubsystem::message, &form, [&form](const std::string& text) { form.ShowMessage(text); });

  // "Room Lists...".
  auto lists_window = [this, &rl] {
    // The set-up lambda fills the new window with the hosts, categories and rooms and wires its
    // signals. Later changes reach it only through existing_lists.
    return LazySecondaryWindow<RoomListsWindow>(*form_, "TForm8", [this, &rl](RoomListsWindow* w) {
      w->SetHosts(lists_.serverRooms.lines(), rl.server().host);
      w->SetCategories(Texts(rl.categories()));
      w->SetRooms(Texts(rl.rooms()));
      connect(w, &RoomListsWindow::shown, this, [w, &rl] { rl.RoomListsShown(w->HostText()); });
      // Refresh uses whatever host is typed in the box. Only a host that the server-rooms list
      // contains is then put on top of the host box.
      connect(w, &RoomListsWindow::refreshClicked, this, [this, w, &rl] {
        const std::string host = w->HostText();
        rl.Refresh(host);
        if (lists_.serverRooms.Contains(host)) w->AddHostOnTop(host);
      });
      connect(w, &RoomListsWindow::categoryActivated, this,
              [w, &rl](int row) { rl.CategoryChosen(row, w->HostText()); });
      connect(w, &RoomListsWindow::roomActivated, this, [&rl](int row) { rl.RoomChosen(row); });
    });
  };
  // Looks the window up without making it; null when it was never opened or is not a
  // RoomListsWindow. The update signals below therefore do nothing until the user opens the
  // window.
  auto existing_lists = [this] { return qobject_cast<RoomListsWindow*>(form_->SecondaryWindow("TForm8")); };
  // This is the only signal that makes the "Room Lists..." window; it then raises it.
  connect(&rl, &RoomListsSubsystem::roomListsWanted, this, [lists_window] { Raise(lists_window()); });
  connect(&rl, &RoomListsSubsystem::panelText, this, [existing_lists](const std::string& text) {
    if (auto* w = existing_lists()) w->SetPanelText(text);
  });
  connect(&rl, &RoomListsSubsystem::refreshEnabled, this, [existing_lists](bool on) {
    if (auto* w = existing_lists()) w->SetRefreshEnabled(on);
  });
  connect(&rl, &RoomListsSubsystem::categoriesChanged, this, [existing_lists, &rl] {
    if (auto* w = existing_lists()) w->SetCategories(Texts(rl.categories()));
  });
  connect(&rl, &RoomListsSubsystem::roomsChanged, this, [existing_lists, &rl] {
    if (auto* w = existing_lists()) w->SetRooms(Texts(rl.rooms()));
  });

  // "Recent Rooms".
  auto recent_window = [this, &rl] {
    return LazySecondaryWindow<RecentRoomsWindow>(*form_, "TForm7", [this, &rl](RecentRoomsWindow* w) {
      connect(w, &RecentRoomsWindow::joinWanted, this, [&rl](const std::string& room) { rl.JoinRoom(room); });
      connect(w, &RecentRoomsWindow::roomListsWanted, this, [this] { RunCommand("room lists"); });
      connect(w, &RecentRoomsWindow::deleteWanted, this, [&rl](int row) { rl.DeleteRecentRoom(row); });
      connect(w, &RecentRoomsWindow::makeRoomWanted, this, [this] { RunCommand("create custom room"); });
      connect(w, &RecentRoomsWindow::clearWanted, this, [&rl] { rl.ClearRecentRooms(); });
      connect(w, &RecentRoomsWindow::closed, this, [&rl] { rl.SaveRecentRooms(); });
    });
  };
  auto existing_recent = [this] { return qobject_cast<RecentRoomsWindow*>(form_->SecondaryWindow("TForm7")); };
  // The recent rooms are copied into the window each time it is asked for, not only when it is
  // made, and only then is the window raised.
  connect(&rl, &RoomListsSubsystem::recentRoomsWanted, this, [recent_window, &rl] {
    RecentRoomsWindow* w = recent_window();
    w->SetRooms(rl.recentRooms());
    Raise(w);
  });
  connect(&rl, &RoomListsSubsystem::recentRoomsChanged, this, [existing_recent, &rl] {
    if (auto* w = existing_recent()) w->SetRooms(rl.recentRooms());
  });
  // The recent window is closed before the lists window; either one that was never made is
  // skipped.
  connect(&rl, &RoomListsSubsystem::roomWindowsClose, this, [existing_lists, existing_recent] {
    if (auto* w = existing_recent()) w->close();
    if (auto* w = existing_lists()) w->close();
  });

  // "Create Custom Room": window-modal, opened without a nested event loop.
  connect(&rl, &RoomListsSubsystem::customRoomWanted, this, [this, &rl] {
    // Category clicks copy only the category of that row's defaults into the dialog, keeping the
    // id, name and welcome the user typed. A row without defaults changes nothing.
    auto* dialog = LazySecondaryWindow<CreateRoomDialog>(*form_, "TForm21", [this, &rl](CreateRoomDialog* d) {
      connect(d, &CreateRoomDialog::categoryClicked, this, [d, &rl](int row) {
        const auto chosen = rl.CustomRoomDefaults(row);
        if (!chosen) return;
        CreateRoomDialog::Values v = d->GetValues();
        v.category = chosen->category;
        d->SetValues(v);
      });
      // Sends the five fields in the order id, category, name, welcome, private, then accepts the
      // dialog.
      connect(d, &CreateRoomDialog::createClicked, this, [d, &rl] {
        const CreateRoomDialog::Values v = d->GetValues();
        rl.CreateRoom({v.id, v.category, v.name, v.welcome, v.is_private});
        d->accept();
      });
    });
    // Each opening resets the dialog to the default category's values with private off. If that
    // row has no defaults the dialog is made but not opened.
    const int row = rl.DefaultCustomCategory();
    const auto defaults = rl.CustomRoomDefaults(row);
    if (!defaults) return;
    dialog->SetCategories(Texts(rl.categories()), row);
    dialog->SetValues({defaults->id, defaults->category, defaults->name, defaults->welcome, false});
    // open() returns at once; the create handler above does the work when the user clicks.
    dialog->open();
  });
}

}  // namespace zorbit

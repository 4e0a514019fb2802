#pragma once
// Room lists as a subsystem of the running client: the room directory
// (categories and rooms, fetched from the directory web server as worker
// jobs), the recent rooms, custom rooms and invitations. Fills the
// dispatcher slots of invitations (YMSG/DHTML 157, CRVN 37) and the CRVN
// room names (67); registers "room lists", "recent rooms", "create custom
// room", "accept invitation" (F11) and "/invite". Widget-free: the windows
// ("Room Lists...", "Recent Rooms", "Create Custom Room") bind to its
// signals in shell/ui/room_lists_binding.cpp.
//
// A fetch replaces its list only with a 200 answer that holds entries; a
// failed connection, an error page or an empty answer keeps the list and
// says so in the window's status panel. A category fetch and a room fetch
// may run at once; a new fetch of one kind replaces the running one.
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status_tone.h"
#include "platform/worker_jobs.h"
#include "presence/room_lists/directory_fetch.h"
#include "presence/room_lists/invitations.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class RoomPort;
class SettingsHub;

// What the "Create Custom Room" dialog holds.
struct CustomRoomForm {
  std::string id;        // "ID": whose room it is (key 1)
  std::string category;  // the category id
  std::string name;      // "Room Name"
  std::string welcome;   // "Welcome Message"
  bool is_private = false;
};

class RoomListsSubsystem : public QObject {
  Q_OBJECT
 public:
  RoomListsSubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room,
                     QObject* parent = nullptr);
  ~RoomListsSubsystem() override;

  void Install(Dispatcher& dispatcher);
  void RegisterCommands(CommandRegistry& commands);
  // The directory server a host box without a port uses, and the default
  // host box text ("[Servers]" RoomListHost / RoomListPort).
  void SetServer(RoomListServer server) { server_ = std::move(server); }
  const RoomListServer& server() const { return server_; }
  // DHTML invitations are also written to the filter log.
  void SetFilterLog(std::function<void(const std::string&)> log) { filter_log_ = std::move(log); }
  void Close();

  // --- the room directory ("Room Lists...") --------------------------------
  const std::vector<DirectoryEntry>& categories() const { return categories_; }
  const std::vector<DirectoryEntry>& rooms() const { return rooms_; }
  // The category chosen last (or the room id of the room joined last).
  const std::string& categoryId() const { return category_id_; }
  // The window is shown: CRVN asks its server for the room names; other
  // modes fetch the categories while there are none.
  void RoomListsShown(const std::string& host_text);
  // "Refresh": the host goes into the host list when absent, the
  // categories are fetched.
  void Refresh(const std::string& host_text);
  void FetchCategories(const std::string& host_text);
  // Double click on a category (the entry's index; none or out of range
  // does nothing): its rooms are fetched.
  void CategoryChosen(int index, const std::string& host_text);
  // Double click on a room: the room is joined and the room windows close.
  // A heading ("Private Rooms...") or an index out of range does nothing.
  void RoomChosen(int index);
  bool Fetching(DirectoryKind kind) const { return job_[Slot(kind)] != 0; }

  // --- recent rooms ----------------------------------------------------------
  const std::vector<std::string>& recentRooms() const;
  void JoinRoom(const std::string& room);
  void DeleteRecentRoom(int index);
  void ClearRecentRooms();
  // Writes "set4.dat" (the window closed; shutdown).
  bool SaveRecentRooms() const;

  // --- custom rooms -----------------------------------------------------------
  // The category the dialog starts with: the second when there are two or
  // more, else the first.
  int DefaultCustomCategory() const { return categories_.size() > 1 ? 1 : 0; }
  // The dialog's fields for the category at `index`; nothing when the
  // index is out of range.
  std::optional<CustomRoomForm> CustomRoomDefaults(int index) const;
  // "Create Room" (YMSG and DHTML modes; the others send nothing).
  void CreateRoom(const CustomRoomForm& form);

  // --- invitations --------------------------------------------------------------
  // Invites `user` to the current room.
  void SendInvite(const std::string& user);
  // F11: joins the room of the last invitation, once.
  void AcceptInvitation();
  const std::string& inviteRoom() const { return invitations_.pending(); }
  // The room was entered: ends the wait for a custom room being made.
  void OnRoomEntered();
  // A join was asked for: its room moves to the top of the recent rooms.
  void OnJoinRequested() { emit recentRoomsChanged(); }

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void chatLine(const std::string& text);
  void scrollToEnd();
  void message(const std::string& text);
  // The "Room Lists..." window's status panel.
  void panelText(const std::string& text);
  void refreshEnabled(bool enabled);
  void categoriesChanged();
  void roomsChanged();
  void recentRoomsChanged();
  void roomListsWanted();
  void recentRoomsWanted();
  void customRoomWanted();
  // A room of the directory was joined: "Recent Rooms" and "Room Lists..."
  // close.
  void roomWindowsClose();

 private:
  static std::size_t Slot(DirectoryKind kind) { return kind == DirectoryKind::kCategories ? 0 : 1; }
  void StartFetch(DirectoryKind kind, const std::string& host_text, const std::string& category);
  void OnFetched(DirectoryKind kind, WorkerJobs::JobId id, const std::string& host, const HttpFetchResult& result);
  void ShowProgress();
  void OnInvitation(const std::optional<Invitation>& invitation);
  void SendPacket(const std::string& packet);

  SettingsHub& hub_;
  ConnectionManager& connections_;
  RoomPort& room_;
  RoomListServer server_;
  std::vector<DirectoryEntry> categories_;
  std::vector<DirectoryEntry> rooms_;
  std::string category_id_;
  WorkerJobs fetches_{2};
  WorkerJobs::JobId job_[2] = {0, 0};
  // Bytes read so far by the running fetch of each kind (-1: not connected
  // yet), written by the fetching thread, shown by the progress timer.
  std::shared_ptr<std::atomic<std::ptrdiff_t>> received_[2];
  std::ptrdiff_t shown_[2] = {-1, -1};
  QTimer progress_;
  Invitations invitations_;
  std::function<void(const std::string&)> filter_log_;
  bool creating_ = false;  // a room creation waits for its room-entered reply
  bool closed_ = false;
};

}  // namespace zorbit

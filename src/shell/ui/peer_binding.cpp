// The file share and the drawing game bound to their windows: the
// "FileTransfer Status For:" window (TForm52), "Pictionary" (TForm39), the
// permission questions (non-modal, one per sender and service, answered
// later), the user menus' "FileTransfer" and "Join Pictionary Session",
// and the folders opened in the system's file browser.
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "peer/ui/file_transfer_window.h"
#include "peer/ui/pictionary_window.h"
#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"
#include "presence/ui/user_list_panel.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"

namespace zorbit {

void ShellApp::BindPeer() {
  TForm1& form = *form_;
  PeerSubsystem& peer = root_->peer();
  connect(&peer, &PeerSubsystem::message, &form, [&form](const std::string& text) { form.ShowMessage(text); });
  // Peer status text always uses the normal tone.
  connect(&peer, &PeerSubsystem::statusText, &form,
          [&form](const std::string& text) { form.SetStatusText(text, StatusTone::kNormal); });
  // Folder paths are Windows-1252 text turned into a local file URL for the system's file browser.
  connect(&peer, &PeerSubsystem::folderWanted, this,
          [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(FromCp1252(path))); });
  connect(&peer, &PeerSubsystem::menuCheck, this, [this](const std::string& caption, bool on) {
    // The FileShare menu item is found by caption; an unknown caption is ignored.
    if (QAction* item = form_->MenuAction("FileShare", caption)) item->setChecked(on);
  });
  // Each question gets its own non-modal box, deleted on close, so several senders can wait for an
  // answer at once; service and sender are copied into the finish handler so the answer reaches
  // the right request.
  connect(&peer, &PeerSubsystem::permissionAsked, this,
          [this, &peer](int service, const std::string& sender, const std::string& question) {
            // The question names the sender: shown literally.
            auto* box = NewPlainMessageBox(QMessageBox::Question, QStringLiteral("Confirm"), FromCp1252(question),
                                           QMessageBox::Yes | QMessageBox::No, form_.get());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->setObjectName(QStringLiteral("PeerPermission"));
            // Any outcome but the Yes button, including closing the box, is passed as a refusal.
            connect(box, &QMessageBox::finished, this, [box, service, sender, &peer](int) {
              peer.access().Answer(static_cast<PeerService>(service), sender,
                                   box->clickedButton() == box->button(QMessageBox::Yes));
            });
            box->show();
          });

  // "FileTransfer Status For:".
  auto transfer_window = [this, &peer] {
    return LazySecondaryWindow<FileTransferWindow>(*form_, "TForm52", [this, &peer](FileTransferWindow* w) {
      connect(w, &FileTransferWindow::requestClicked, this, [&peer] { peer.RequestShareAccess(); });
      // The manual address is read at the moment List is clicked.
      connect(w, &FileTransferWindow::listClicked, this, [w, &peer] { peer.RequestList(w->ManualAddress()); });
      connect(w, &FileTransferWindow::downloadClicked, this, [&peer](const std::string& n) { peer.Download(n); });
      connect(w, &FileTransferWindow::cancelClicked, this, [&peer] { peer.CancelDownload(); });
    });
  };
  // Only finds TForm52 and never makes it, so hiding and progress updates do nothing before the
  // window exists.
  auto existing = [this] { return qobject_cast<FileTransferWindow*>(form_->SecondaryWindow("TForm52")); };
  connect(&peer, &PeerSubsystem::transferWindowWanted, this,
          [transfer_window, existing](const std::string& caption, bool show) {
            // show false hides an existing window; show true makes the window if needed, sets its
            // caption and raises it.
            if (!show) {
              if (auto* w = existing()) w->hide();
              return;
            }
            FileTransferWindow* w = transfer_window();
            w->SetCaption(caption);
            Raise(w);
          });
  connect(&peer, &PeerSubsystem::transferStatus, this, [transfer_window](const std::string& text) {
    transfer_window()->SetStatus(text);
  });
  connect(&peer, &PeerSubsystem::transferButtons, this,
          [transfer_window](bool request, bool list, bool download, bool cancel) {
            transfer_window()->SetButtons(request, list, download, cancel);
          });
  // The whole name list is replaced from peer.listing() on each change.
  connect(&peer, &PeerSubsystem::listingChanged, this,
          [transfer_window, &peer] { transfer_window()->SetNames(peer.listing()); });
  connect(&peer, &PeerSubsystem::transferProgress, this,
          [existing](int maximum, int position, const std::string& stats) {
            if (auto* w = existing()) w->SetProgress(maximum, position, stats);
          });

  // "Pictionary".
  DrawClient& client = peer.drawClient();
  // The same split for TForm39: drawingWindowWanted may make the window, while the draw client's
  // status, button and stroke signals reach it only once it exists.
  auto drawing_window = [this, &peer, &client] {
    return LazySecondaryWindow<PictionaryWindow>(*form_, "TForm39", [this, &peer, &client](PictionaryWindow* w) {
      connect(w, &PictionaryWindow::connectClicked, this, [&peer] { peer.AttemptDrawingConnection(); });
      connect(w, &PictionaryWindow::colourChosen, this, [&client](const std::string& c) { client.SetColour(c); });
      connect(w, &PictionaryWindow::strokeWanted, this,
              [&client](int x1, int y1, int x2, int y2) { client.SendStroke(x1, y1, x2, y2); });
      // Closing the drawing window drops the drawing connection.
      connect(w, &PictionaryWindow::closed, this, [&client] { client.Disconnect(); });
    });
  };
  auto existing_drawing = [this] { return qobject_cast<PictionaryWindow*>(form_->SecondaryWindow("TForm39")); };
  connect(&peer, &PeerSubsystem::drawingWindowWanted, this, [drawing_window] { Raise(drawing_window()); });
  connect(&client, &DrawClient::status, this, [existing_drawing](const std::string& text) {
    if (auto* w = existing_drawing()) w->SetStatus(text);
  });
  connect(&client, &DrawClient::connectEnabled, this, [existing_drawing](bool on) {
    if (auto* w = existing_drawing()) w->SetConnectEnabled(on);
  });
  // A received stroke names who drew it; the name is shown and the line is drawn in the pen colour
  // made from the colour text.
  connect(&client, &DrawClient::stroke, this,
          [existing_drawing](const std::string& name, int x1, int y1, int x2, int y2, const std::string& colour) {
            if (auto* w = existing_drawing()) {
              w->SetDrawer(name);
              w->Board().DrawLine(x1, y1, x2, y2, DrawPenColour(colour));
            }
          });

  // The user menus.
  connect(form.UserListPanel, &UserListPanel::userMenuAction, this,
          [&peer](UserMenuAction action, const QList<QByteArray>& raw) {
            // Only the first entry of the selection's raw data is used, copied byte for byte as
            // the user id; an empty selection is ignored and other menu actions pass through
            // untouched.
            if (raw.isEmpty()) return;
            const std::string id(raw.front().constData(), static_cast<std::size_t>(raw.front().size()));
            if (action == UserMenuAction::kFileTransfer) peer.OpenTransfer(id);
            if (action == UserMenuAction::kPictionary) peer.JoinDrawing(id);
          });
}

}  // namespace zorbit

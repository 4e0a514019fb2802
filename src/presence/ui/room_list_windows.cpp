/*
 * Builds the room-list windows: a category and room browser with a host box, a recent-rooms window
 * with an edit line and a row of buttons, and a modal dialog for making a custom room. All three
 * show lists handed in as code page 1252 strings and report what the user does through signals
 * carrying row numbers or texts, leaving loading, joining and storing to the owner. Lists are
 * refilled through one helper that converts every text first and adds them in a single call with
 * updates paused. A double-clicked list reports row 0 when it has no current row.
 */
#include "presence/ui/room_list_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {
namespace {

// Fills `list` in one go (a directory list may hold tens of thousands).
void Fill(QListWidget& list, const std::vector<std::string>& texts) {
  // All texts are converted before the list is touched; clear() also drops the current row, which
  // callers restore themselves where needed.
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& t : texts) items.push_back(FromCp1252(t));
  list.setUpdatesEnabled(false);
  list.clear();
  list.addItems(items);
  list.setUpdatesEnabled(true);
}

// Row 0 stands in when no row is current, so the signal never carries -1.
int RowThatCounts(const QListWidget& list) { return list.currentRow() >= 0 ? list.currentRow() : 0; }

}  // namespace

// --- "Room Lists..." -----------------------------------------------------------

RoomListsWindow::RoomListsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Room Lists..."));
  categories_ = new QListWidget(this);
  categories_->setObjectName(QStringLiteral("CategoryList"));
  rooms_ = new QListWidget(this);
  rooms_->setObjectName(QStringLiteral("RoomList"));
  // Uniform sizes spare the views from measuring each item of a long list.
  rooms_->setUniformItemSizes(true);
  categories_->setUniformItemSizes(true);
  panel_ = new QLabel(QStringLiteral("Yahoo Chat Rooms"), this);
  // Plain text keeps a name from the server that holds '<' from being read as rich text.
  panel_->setTextFormat(Qt::PlainText);  // names the server's rooms
  hosts_ = new QComboBox(this);
  // Editable, so a host not in the list can be typed.
  hosts_->setEditable(true);
  refresh_ = new QPushButton(QStringLiteral("Refresh"), this);

  auto* lists = new QHBoxLayout;
  lists->addWidget(categories_, 1);
  lists->addWidget(rooms_, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(panel_, 1);
  bottom->addWidget(hosts_);
  bottom->addWidget(refresh_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);
  resize(620, 420);

  // A signal-to-signal connection: clicking Refresh emits refreshClicked directly.
  connect(refresh_, &QPushButton::clicked, this, &RoomListsWindow::refreshClicked);
  connect(categories_, &QListWidget::itemDoubleClicked, this,
          [this] { emit categoryActivated(RowThatCounts(*categories_)); });
  connect(rooms_, &QListWidget::itemDoubleClicked, this, [this] { emit roomActivated(RowThatCounts(*rooms_)); });
}

void RoomListsWindow::SetCategories(const std::vector<std::string>& texts) { Fill(*categories_, texts); }
void RoomListsWindow::SetRooms(const std::vector<std::string>& texts) { Fill(*rooms_, texts); }
void RoomListsWindow::SetPanelText(const std::string& text) { panel_->setText(FromCp1252(text)); }
std::string RoomListsWindow::PanelText() const { return ToCp1252(panel_->text()); }
void RoomListsWindow::SetRefreshEnabled(bool enabled) { refresh_->setEnabled(enabled); }

// clear() would wipe the edit text, so it is saved first and put back; default_text is used only
// when the box was empty. A typed "a" survives a refill; an empty box shows default_text.
void RoomListsWindow::SetHosts(const std::vector<std::string>& hosts, const std::string& default_text) {
  const QString current = hosts_->currentText();
  hosts_->clear();
  for (const std::string& h : hosts) hosts_->addItem(FromCp1252(h));
  hosts_->setEditText(current.isEmpty() ? FromCp1252(default_text) : current);
}

// An exact duplicate leaves the box, edit text included, untouched; a new host goes to row 0 and
// becomes the edit text.
void RoomListsWindow::AddHostOnTop(const std::string& host) {
  const QString text = FromCp1252(host);
  if (hosts_->findText(text) >= 0) return;
  hosts_->insertItem(0, text);
  hosts_->setEditText(text);
}

std::string RoomListsWindow::HostText() const { return ToCp1252(hosts_->currentText()); }
void RoomListsWindow::SetHostText(const std::string& text) { hosts_->setEditText(FromCp1252(text)); }

// Spontaneous show events come from the window system, such as restoring a minimized window; only
// shows caused by the program emit shown.
void RoomListsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) emit shown();
}

// The base handler accepts the close first; closed follows.
void RoomListsWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

// --- "Recent Rooms" --------------------------------------------------------------

RecentRoomsWindow::RecentRoomsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Recent Rooms"));
  list_ = new QListWidget(this);
  // The filter turns Delete and Backspace on the list into deletion requests.
  list_->installEventFilter(this);
  edit_ = new QLineEdit(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  // The captions double as commands in Click, so a caption changed here must be changed there too;
  // an unmatched caption does nothing.
  const char* captions[] = {"Join Room",       "Get the List Of Yahoo Rooms", "Delete Room", "Make Room",
                            "Clear room List", "Close"};
  for (const char* caption : captions) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    buttons->addWidget(b);
    // Each lambda keeps a pointer to a string literal, which lives for the whole program.
    connect(b, &QPushButton::clicked, this, [this, caption] { Click(QString::fromLatin1(caption)); });
  }
  layout->addLayout(buttons);
  resize(520, 320);

  // A single click copies the room into the edit line for Join Room; a double click copies it,
  // emits joinWanted and closes the window.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edit_->setText(item->text()); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    edit_->setText(item->text());
    emit joinWanted(EditText());
    close();
  });
}

void RecentRoomsWindow::SetRooms(const std::vector<std::string>& rooms) {
  // The current row is kept by position, not by text: after a refill the same row is current again
  // if it is still in range, even when another room now sits there.
  const int row = list_->currentRow();
  Fill(*list_, rooms);
  if (row >= 0 && row < list_->count()) list_->setCurrentRow(row);
}

std::string RecentRoomsWindow::EditText() const { return ToCp1252(edit_->text()); }
void RecentRoomsWindow::SetEditText(const std::string& text) { edit_->setText(FromCp1252(text)); }

void RecentRoomsWindow::Click(const QString& caption) {
  // Joins what the edit line holds, which may be typed rather than picked from the list.
  if (caption == QLatin1String("Join Room")) {
    emit joinWanted(EditText());
  } else if (caption == QLatin1String("Get the List Of Yahoo Rooms")) {
    emit roomListsWanted();
  } else if (caption == QLatin1String("Delete Room")) {
    // Without a current row nothing is emitted.
    if (list_->currentRow() >= 0) emit deleteWanted(list_->currentRow());
  } else if (caption == QLatin1String("Make Room")) {
    emit makeRoomWanted();
  } else if (caption == QLatin1String("Clear room List")) {
    emit clearWanted();
  } else if (caption == QLatin1String("Close")) {
    close();
  }
}

bool RecentRoomsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only with a current row; otherwise the key goes on to the list. Returning true consumes it.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && list_->currentRow() >= 0) {
      emit deleteWanted(list_->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void RecentRoomsWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

// --- "Create Custom Room" ---------------------------------------------------------

CreateRoomDialog::CreateRoomDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Create Custom Room"));
  // Modal: other windows of the application take no input while the dialog is shown.
  setModal(true);
  categories_ = new QListWidget(this);
  room_id_ = new QLabel(this);
  room_id_->setTextFormat(Qt::PlainText);  // a category of the server's
  id_ = new QLineEdit(this);
  name_ = new QLineEdit(this);
  welcome_ = new QLineEdit(this);
  public_ = new QRadioButton(QStringLiteral("Public access shows room to all users"), this);
  private_ = new QRadioButton(QStringLiteral("Private nobody can see your room"), this);
  // Public is the default; the two radio buttons share a parent and so exclude each other.
  public_->setChecked(true);
  // Shown, not used.
  auto* invite_only = new QCheckBox(QStringLiteral("Users can only join the room if i invite them"), this);
  auto* voice = new QCheckBox(QStringLiteral("Enable Voice in room"), this);
  create_ = new QPushButton(QStringLiteral("Create Room"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

  // Created without a parent and added to the vertical layout below.
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Room ID"), room_id_);
  form->addRow(QStringLiteral("ID"), id_);
  form->addRow(QStringLiteral("Room Name"), name_);
  form->addRow(QStringLiteral("Welcome Message"), welcome_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(create_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(categories_, 1);
  layout->addLayout(form);
  layout->addWidget(public_);
  layout->addWidget(private_);
  layout->addWidget(invite_only);
  layout->addWidget(voice);
  layout->addLayout(buttons);

  // Emits only the clicked row; the owner decides what follows, for example calling SetValues with
  // a new category.
  connect(categories_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit categoryClicked(categories_->row(item)); });
  connect(create_, &QPushButton::clicked, this, &CreateRoomDialog::createClicked);
  // Cancel rejects the dialog, while Create only emits createClicked and leaves closing to the
  // owner.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A row out of range, such as -1, leaves no current row.
void CreateRoomDialog::SetCategories(const std::vector<std::string>& texts, int row) {
  Fill(*categories_, texts);
  if (row >= 0 && row < categories_->count()) categories_->setCurrentRow(row);
}

// The category is kept in category_ because the Room ID label only displays it; GetValues returns
// the stored string, not the label's text. Both radio buttons are set explicitly.
void CreateRoomDialog::SetValues(const Values& v) {
  category_ = v.category;
  room_id_->setText(FromCp1252(v.category));
  id_->setText(FromCp1252(v.id));
  name_->setText(FromCp1252(v.name));
  welcome_->setText(FromCp1252(v.welcome));
  private_->setChecked(v.is_private);
  public_->setChecked(!v.is_private);
}

CreateRoomDialog::Values CreateRoomDialog::GetValues() const {
  // A braced list fills Values in its member order, so this order must match its declaration: id,
  // category, name, welcome, then the private flag.
  return {ToCp1252(id_->text()), category_, ToCp1252(name_->text()), ToCp1252(welcome_->text()),
          private_->isChecked()};
}

}  // namespace zorbit

#include "moc_room_list_windows.cpp"

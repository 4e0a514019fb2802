/*
 * Builds the web look-ups' dialogs. Text reaches them through plain method calls and leaves
 * through Qt signals. Byte strings from the program pass through FromCp1252 before they are shown,
 * and typed text goes back through ToCp1252. The search window collects lines and posts them as
 * one line. The picture viewer and the photo library load images through web::LoadBounded, and the
 * profile window renders a saved page whose outside resources ProfileBrowser refuses. The photo
 * library asks for a refresh each time it is shown, and Fill must give it a folder before
 * ShowEntry can find pictures.
 */
#include "web/ui/web_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "web/picture_files.h"

namespace zorbit {
namespace {

// Upper bound on how much of a saved profile page LoadPage reads; a longer page is cut at 1 MiB
// rather than rejected.
constexpr qint64 kMaxPageBytes = 1024 * 1024;

}  // namespace

SearchResultsWindow::SearchResultsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Search Results"));
  auto* layout = new QVBoxLayout(this);
  Results = new QPlainTextEdit(this);
  Results->setObjectName(QStringLiteral("Memo1"));
  layout->addWidget(Results);
  auto* buttons = new QHBoxLayout;
  PostButton = new QPushButton(QStringLiteral("Post to chat"), this);
  ClearButton = new QPushButton(QStringLiteral("Clear Results"), this);
  CopyButton = new QPushButton(QStringLiteral("Copy to clipboard"), this);
  for (QPushButton* b : {PostButton, ClearButton, CopyButton}) buttons->addWidget(b);
  layout->addLayout(buttons);
  resize(480, 240);
  // The text is taken before the clear, because clearing first would leave Text empty and nothing
  // would be posted. An empty window just closes without emitting.
  connect(PostButton, &QPushButton::clicked, this, [this] {
    const std::string text = Text();
    Results->clear();
    close();
    if (!text.empty()) emit postRequested(text);
  });
  connect(ClearButton, &QPushButton::clicked, Results, &QPlainTextEdit::clear);
  connect(CopyButton, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(Results->toPlainText()); });
}

void SearchResultsWindow::AddResult(const std::string& line) {
  // A hidden window still holds the previous search, so the first result of a new search starts
  // from an empty page.
  if (!isVisible()) {
    Results->clear();
    show();
  }
  Results->appendPlainText(FromCp1252(line));
}

void SearchResultsWindow::AddSeparator() {
  // While hidden, nothing is appended and the window stays hidden; AddResult clears it on the next
  // search anyway.
  if (isVisible()) Results->appendPlainText(QString());
}

std::string SearchResultsWindow::Text() const {
  // All lines are joined into one posting: the lines "a" and "b" become "a b", so a multi-line
  // result reaches the room as a single message.
  std::string text = ToCp1252(Results->toPlainText());
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

QuickPicViewer::QuickPicViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quick Pic Viewer"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Picture = new QLabel(this);
  layout->addWidget(Picture);
}

bool QuickPicViewer::ShowPicture(const std::string& path) {
  const QImage image = web::LoadBounded(path);
  // On a failed load the window, and any picture it already shows, stay as they were.
  if (image.isNull()) return false;
  Picture->setPixmap(QPixmap::fromImage(image));
  // The layout has zero margins, so the window takes exactly the picture's size.
  resize(image.size());
  show();
  raise();
  return true;
}

// False until a ShowPicture call has succeeded, because the label starts with no pixmap.
bool QuickPicViewer::HasPicture() const { return !Picture->pixmap().isNull(); }

// Every resource request, such as an image or stylesheet named by the page, gets an empty value,
// so the page renders from its own HTML only.
QVariant ProfileBrowser::loadResource(int, const QUrl&) { return {}; }

ProfileWindow::ProfileWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Profile"));
  auto* layout = new QVBoxLayout(this);
  Browser = new ProfileBrowser(this);
  // Clicked links are neither followed inside the browser nor handed to the system.
  Browser->setOpenLinks(false);
  Browser->setOpenExternalLinks(false);
  layout->addWidget(Browser);
  resize(640, 480);
}

bool ProfileWindow::LoadPage(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // read stops at the cap or at end of file, so a short file is read whole and a longer one is cut
  // at exactly kMaxPageBytes bytes.
  const QByteArray bytes = file.read(kMaxPageBytes);
  Browser->setHtml(FromCp1252(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  show();
  raise();
  return true;
}

IdCheckWindow::IdCheckWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Check Yahoo ID To see if it has been taken.."));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ID to Check"), this));
  IdField = new QLineEdit(this);
  layout->addWidget(IdField);
  CheckButton = new QPushButton(QStringLiteral("Check if ID has been created."), this);
  layout->addWidget(CheckButton);
  Status = new QLabel(QStringLiteral("Waiting..."), this);
  // Plain text format keeps a status string that contains markup from being rendered as rich text.
  Status->setTextFormat(Qt::PlainText);
  layout->addWidget(Status);
  connect(CheckButton, &QPushButton::clicked, this, [this] {
    // Surrounding blanks are trimmed, so an ID of only spaces counts as empty and no request is
    // sent.
    const std::string id = ToCp1252(IdField->text().trimmed());
    if (!id.empty()) emit checkRequested(id);
  });
}

void IdCheckWindow::SetStatus(const std::string& text) { Status->setText(FromCp1252(text)); }

PhotoLibraryWindow::PhotoLibraryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("User Photo Snap Shop Lib."));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  List = new QListWidget(this);
  left->addWidget(List);
  RefreshButton = new QPushButton(QStringLiteral("Refresh"), this);
  DeleteButton = new QPushButton(QStringLiteral("Delete Selected"), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  for (QPushButton* b : {RefreshButton, DeleteButton, CloseButton}) left->addWidget(b);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  Picture = new QLabel(this);
  // The picture is stretched to the label's size; the window is not resized to fit it.
  Picture->setScaledContents(true);
  Picture->setMinimumSize(200, 200);
  Address = new QLineEdit(this);
  right->addWidget(Picture, 1);
  right->addWidget(Address);
  layout->addLayout(right, 1);
  connect(RefreshButton, &QPushButton::clicked, this, &PhotoLibraryWindow::refreshRequested);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    // Nothing is emitted when no row is current.
    if (QListWidgetItem* item = List->currentItem()) emit deleteRequested(item->text().toStdString());
  });
  connect(List, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // Empty text arrives when the list loses its current item, for example when Fill clears it;
    // that is not a selection.
    if (!text.isEmpty()) emit entrySelected(text.toStdString());
  });
}

void PhotoLibraryWindow::Fill(const std::vector<std::string>& names, const std::string& folder) {
  // Kept for ShowEntry, which joins it with "/" and the entry name to find the file.
  folder_ = folder;
  List->clear();
  for (const std::string& name : names) List->addItem(QString::fromStdString(name));
}

void PhotoLibraryWindow::ShowEntry(const std::string& name, const std::string& address) {
  const QImage image = web::LoadBounded(folder_ + "/" + name);
  // A missing or unreadable picture clears the label, so the previous entry's picture never sits
  // beside the new address.
  Picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  Address->setText(FromCp1252(address));
}

void PhotoLibraryWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is refreshed each time the window appears, after the base class has handled the
  // event.
  emit refreshRequested();
}

}  // namespace zorbit

#include "moc_web_windows.cpp"

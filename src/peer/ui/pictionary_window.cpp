/*
 * A drawing board and the window around it. The board keeps a 501 x 501 image that changes only
 * through DrawLine and Clear, and it reports left-button presses, releases and mouse moves as
 * signals. The window does not draw those moves itself: it records the points, and while the left
 * button is held a stroke timer turns them into strokeWanted signals for the owner to send. The
 * colour panels emit their colour word. "Attempt Connection" disables itself and emits
 * connectClicked, and only SetConnectEnabled turns it back on.
 */
#include "peer/ui/pictionary_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"

namespace zorbit {

// The image and the widget share the fixed size 501 x 501, so points 0..500 map one to one to
// pixels and painting needs no scaling.
PictionaryBoard::PictionaryBoard(QWidget* parent) : QWidget(parent), image_(501, 501, QImage::Format_RGB32) {
  setFixedSize(501, 501);
  Clear();
}

void PictionaryBoard::DrawLine(int x1, int y1, int x2, int y2, unsigned rgb) {
  QPainter painter(&image_);
  painter.setPen(QColor::fromRgb(rgb));
  painter.drawLine(x1, y1, x2, y2);
  update();
}

void PictionaryBoard::Clear() {
  // Filled with the window's background colour, so a cleared board matches the window around it.
  image_.fill(palette().color(QPalette::Window));
  update();
}

void PictionaryBoard::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, image_); }
void PictionaryBoard::mousePressEvent(QMouseEvent* e) {
  // Only the left button starts or ends a stroke. Mouse tracking is not enabled, so moves arrive
  // only while a button is held.
  if (e->button() == Qt::LeftButton) emit pressed(e->position().toPoint());
}
void PictionaryBoard::mouseMoveEvent(QMouseEvent* e) { emit moved(e->position().toPoint()); }
void PictionaryBoard::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit released(e->position().toPoint());
}

PictionaryWindow::PictionaryWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TForm39"));
  setWindowTitle(QStringLiteral("Pictionary"));
  auto* layout = new QGridLayout(this);
  board_ = new PictionaryBoard(this);
  // The board spans 12 rows of column 0; the controls stack in column 1, one row each, counted by
  // `row`.
  layout->addWidget(board_, 0, 0, 12, 1);
  connect_ = new QPushButton(QStringLiteral("Attempt Connection"), this);
  // The status shows what the server sent and "Who's Drawing" a player's
  // login name: both literally.
  status_ = MakePlainLabel(new QLabel(this));
  drawer_ = MakePlainLabel(new QLabel(this));
  auto* clear = new QPushButton(QStringLiteral("Clear YOUR display"), this);
  speed_ = new QSpinBox(this);
  // Stroke interval in milliseconds, 10 to 1000, default 250; it applies from the second tick on.
  speed_->setRange(10, 1000);
  speed_->setValue(250);
  on_top_ = new QCheckBox(QStringLiteral("Stay On Top"), this);
  int row = 0;
  layout->addWidget(connect_, row++, 1);
  layout->addWidget(status_, row++, 1);
  layout->addWidget(new QLabel(QStringLiteral("Who's Drawing"), this), row++, 1);
  layout->addWidget(drawer_, row++, 1);
  auto* colours = new QWidget(this);
  auto* colour_row = new QHBoxLayout(colours);
  // The first string of each pair is what colourChosen emits, exactly as written (case included);
  // the second only colours the panel.
  const std::pair<const char*, const char*> panels[] = {
      {"red", "#ff0000"}, {"Green", "#008000"}, {"blue", "#000080"}, {"white", "#ffffff"}, {"black", "#000000"}};
  for (const auto& [word, css] : panels) {
    auto* panel = new QPushButton(colours);
    panel->setFixedSize(22, 22);
    panel->setStyleSheet(QStringLiteral("background:%1").arg(QLatin1String(css)));
    panel->setObjectName(QLatin1String(word));
    const std::string colour = word;
    connect(panel, &QPushButton::clicked, this, [this, colour] { emit colourChosen(colour); });
    colour_row->addWidget(panel);
  }
  layout->addWidget(colours, row++, 1);
  layout->addWidget(clear, row++, 1);
  layout->addWidget(new QLabel(QStringLiteral("Speed"), this), row++, 1);
  layout->addWidget(speed_, row++, 1);
  layout->addWidget(new QLabel(QStringLiteral("Smaller = Faster (MS)"), this), row++, 1);
  layout->addWidget(on_top_, row++, 1);
  layout->addWidget(new QLabel(QStringLiteral("1. Start By Pressing \"Attempt \nConnection\" located at the top.\n"
                                              "2. Wait until Connected \n3. Hold down the left mouse button on \n"
                                              "the left to draw."),
                               this),
                    row++, 1);
  connect(connect_, &QPushButton::clicked, this, [this] {
    // Disabled at once so repeated clicks cannot emit connectClicked again until the owner calls
    // SetConnectEnabled(true).
    connect_->setEnabled(false);
    emit connectClicked();
  });
  connect(clear, &QPushButton::clicked, board_, &PictionaryBoard::Clear);
  connect(on_top_, &QCheckBox::toggled, this, [this](bool on) {
    // Changing a window flag on a visible window hides it in Qt, so show() brings it back.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    show();
  });
  connect(board_, &PictionaryBoard::pressed, this, [this](QPoint at) {
    // All three points start at the press point; the first stroke follows after 200 ms.
    start_ = previous_ = current_ = at;
    stroke_timer_.start(200);
  });
  connect(board_, &PictionaryBoard::moved, this, [this](QPoint at) { current_ = at; });
  connect(board_, &PictionaryBoard::released, this, [this](QPoint at) {
    previous_ = at;
    // Stopping the timer ends the stroke; nothing is emitted for the release point itself.
    stroke_timer_.stop();
  });
  connect(&stroke_timer_, &QTimer::timeout, this, &PictionaryWindow::Tick);
}

// Each tick draws from the previous tick's end to the latest mouse position. Example: pressed at
// (10,10) and moved to (30,40) before the first tick, the tick emits (30,40,10,10); with no
// further move the next tick emits (30,40,30,40), a zero-length stroke. The interval is re-read
// each tick, so a change to Speed takes effect mid-stroke.
void PictionaryWindow::Tick() {
  previous_ = start_;
  start_ = current_;
  emit strokeWanted(start_.x(), start_.y(), previous_.x(), previous_.y());
  stroke_timer_.setInterval(speed_->value());
}

void PictionaryWindow::SetStatus(const std::string& text) { status_->setText(FromCp1252(text)); }
void PictionaryWindow::SetDrawer(const std::string& name) { drawer_->setText(FromCp1252(name)); }
void PictionaryWindow::SetConnectEnabled(bool on) { connect_->setEnabled(on); }
std::string PictionaryWindow::Status() const { return ToCp1252(status_->text()); }
std::string PictionaryWindow::Drawer() const { return ToCp1252(drawer_->text()); }

void PictionaryWindow::closeEvent(QCloseEvent* event) {
  // Stopped so that a window closed in the middle of a stroke sends no further strokes.
  stroke_timer_.stop();
  emit closed();
  QWidget::closeEvent(event);
}

}  // namespace zorbit

#include "moc_pictionary_window.cpp"

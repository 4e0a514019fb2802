#pragma once
// "Pictionary" (TForm39), thin: the board (500 x 500, drawn only with the
// strokes the server relays), the status and "Who's Drawing" fields, five
// colour panels, "Attempt Connection", "Clear YOUR display", "Speed" and
// "Stay On Top". While the left button is held, a timer sends one stroke
// per tick (the first after 200 ms, then every "Speed" ms).
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zorbit {

class PictionaryBoard : public QWidget {
  Q_OBJECT
 public:
  explicit PictionaryBoard(QWidget* parent = nullptr);
  void DrawLine(int x1, int y1, int x2, int y2, unsigned rgb);
  void Clear();
  const QImage& image() const { return image_; }

 signals:
  void pressed(QPoint at);
  void moved(QPoint at);
  void released(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

class PictionaryWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PictionaryWindow(QWidget* parent = nullptr);

  void SetStatus(const std::string& text);
  void SetDrawer(const std::string& name);
  void SetConnectEnabled(bool on);
  PictionaryBoard& Board() { return *board_; }
  QPushButton& ConnectButton() { return *connect_; }
  std::string Status() const;
  std::string Drawer() const;

 signals:
  void connectClicked();
  void colourChosen(const std::string& colour);
  // A stroke from (x1, y1) to (x2, y2) in board coordinates.
  void strokeWanted(int x1, int y1, int x2, int y2);
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();

  PictionaryBoard* board_;
  QLabel* status_;
  QLabel* drawer_;
  QPushButton* connect_;
  QSpinBox* speed_;
  QCheckBox* on_top_;
  QTimer stroke_timer_;
  QPoint start_, previous_, current_;
};

}  // namespace zorbit

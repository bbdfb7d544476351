// The reference for start-up: a minimal Qt program that opens a maximised window with a menu
// bar, paints a 600 × 206 picture centred, and quits after its first paint.

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QMainWindow>
#include <QWidget>

namespace {

class PictureWidget : public QWidget {
public:
  PictureWidget() : m_picture(600, 206, QImage::Format_RGB32) { m_picture.fill(Qt::darkGreen); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

private:
  QImage m_picture;
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Setup");
  QMenuBar* menu = window.menuBar();
  menu->addMenu("&File")->addAction("&Exit");
  QMenu* help = menu->addMenu("&Help");
  help->addAction("H&ow to use this program");
  help->addAction("&Technical Support");
  window.setCentralWidget(new PictureWidget);
  window.showMaximized();
  return QApplication::exec();
}

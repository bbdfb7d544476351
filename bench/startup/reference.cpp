// The reference for start-up: a minimal Qt program showing this window. It decodes the same
// embedded photograph with libjpeg the same way the program does, builds the same menu bar,
// opens maximised with the same bold title across the top, paints the picture centred, and quits
// after its first paint.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <jpeglib.h>

#include "bench/setup_menus.h"

namespace {

// The program's settings: accurate DCT, smooth upsampling, pixels B, G, R, x.
QImage Decode(const QByteArray& data) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors); // an error ends the program: the photograph is our own
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&info);
  QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

class PictureWidget : public QWidget {
public:
  PictureWidget() {
    QFile file(":/board.jpg");
    if (file.open(QIODevice::ReadOnly)) m_picture = Decode(file.readAll());
  }
  bool HasPicture() const { return !m_picture.isNull(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2,
                      m_picture);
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
  auto* picture = new PictureWidget;
  if (!picture->HasPicture()) return 1;
  auto* title = new QLabel("PCI-TSX422(485)/4 Series Settings Program");
  title->setFont(QFont("Tahoma", 18, QFont::Bold));
  title->setAlignment(Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(picture);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(title);
  layout->addStretch();
  AddSetupMenus(window.menuBar());
  window.setCentralWidget(picture);
  window.showMaximized();
  return QApplication::exec();
}

// The plain Qt program the on-screen benchmark measures ours against: the same photograph in a
// maximised window with the same menus, placed as ours places it, and a stay-on-top tool window
// of the popup's content (an editable list, a read-only text, three buttons, a status bar) that
// shows where ours shows its popup while the pointer is on the same circle, made at the first
// hover as ours is. It is shown, raised and activated with its list focused, as ours is.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include "bench/setup_menus.h"

namespace {

// Where ours draws its circle over the photograph, and where its popup goes: the photograph's
// place in the window, moved as far as from its stored place to the panel's.
const QRect kCircle(52, 63, 14, 22);
const QPoint kPopupFromPhoto(248 - 150, 24 - 184);

class Jumper : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x80, 0, 0));
  }
};

class Popup : public QWidget {
public:
  explicit Popup(QWidget* owner)
      : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Output Termination");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    resize(225, 174);
    m_list = new QComboBox(this);
    m_list->setEditable(true);
    m_list->addItems({"Termination on", "Termination off"});
    m_list->setGeometry(17, 16, 131, 21);
    (new QLabel("LDO", this))->setGeometry(175, 6, 22, 13);
    (new Jumper(this))->setGeometry(177, 22, 18, 34);
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setPlainText("Installing a jumper at the locations labeled  LDO apply 12 Oms loads  "
                       "across the transmit (LDO) lines.\n\nNOTE: Jumper is only installed on "
                       "PCI-TSX485/4 cards.");
    text->setGeometry(6, 66, 213, 58);
    const int buttonLefts[] = {6, (225 - 58) / 2, 225 - 64};
    const char* captions[] = {"Previous", "Next", "Done"};
    for (int i = 0; i < 3; ++i)
      (new QPushButton(captions[i], this))->setGeometry(buttonLefts[i], 130, 58, 25);
    auto* status = new QStatusBar(this);
    status->setGeometry(0, 155, 225, 19);
  }
  void ShowAt(QPoint place) {
    move(place);
    show();
    raise();
    activateWindow();
    m_list->setFocus();
  }

private:
  QComboBox* m_list;
};

class Board : public QWidget {
public:
  explicit Board(const QImage& photo) : m_photo(photo) { setMouseTracking(true); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(PhotoPlace(), m_photo);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const bool on = kCircle.translated(PhotoPlace()).contains(event->position().toPoint());
    if (on == m_on) return;
    m_on = on;
    if (!on) {
      m_popup->hide();
      return;
    }
    if (!m_popup) m_popup = new Popup(window());
    m_popup->ShowAt(PhotoPlace() + kPopupFromPhoto);
  }

private:
  // Centred on the window's outer size, as ours centres its board.
  QPoint PhotoPlace() const {
    const QSize outer = window()->frameGeometry().size();
    return {(outer.width() - m_photo.width()) / 2, (outer.height() - m_photo.height()) / 2};
  }

  QImage m_photo;
  bool m_on = false;
  Popup* m_popup = nullptr;
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QImage photo(argv[1]);
  if (photo.isNull()) return 1;
  QMainWindow window;
  window.setWindowTitle("Setup");
  AddSetupMenus(window.menuBar());
  window.setCentralWidget(new Board(photo));
  window.showMaximized();
  return QApplication::exec();
}

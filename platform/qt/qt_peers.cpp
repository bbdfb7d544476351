// Window peers: one generic painted widget for custom controls, a top-level window for forms, and
// thin wrappers over Qt's standard widgets. Every call from Qt into our code is guarded.

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/guard.h"
#include "platform/menus.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_exposure_first.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_rich_edit.h"
#include "platform/qt/window_place.h"
#include "platform/stdctrls.h"

namespace qtpeers {

// The window's type and the buttons asked of the window manager, which decides the rest. A
// utility or dialog window has a title and a close button, nothing to minimise or maximise.
Qt::WindowFlags WindowFlagsOf(TWindowFrame frame, TWindowRole role, bool stayOnTop) {
  constexpr Qt::WindowFlags closeOnly =
      Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  Qt::WindowFlags flags = role == TWindowRole::Secondary ? Qt::Dialog | closeOnly : Qt::Window;
  switch (frame) {
  case TWindowFrame::ToolWindow:
  case TWindowFrame::SizeToolWindow:
    flags = Qt::Tool | closeOnly;
    break;
  case TWindowFrame::Dialog:
    flags = Qt::Dialog | closeOnly;
    break;
  case TWindowFrame::None: flags = Qt::Window | Qt::FramelessWindowHint; break;
  default: break;
  }
  if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

namespace {

int gPaintsRunning = 0; // paint events of our widgets under way

constexpr const char* kControlProperty = "tcontrol";

void Tag(QWidget* widget, TWinControl* control) {
  widget->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(control)));
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

TPoint PointOf(const QPointF& p) { return {int(p.x()), int(p.y())}; }

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

// The virtual key of the keys our controls answer; 0 for the rest, which go on as Qt's.
unsigned VirtualKeyOf(int key) {
  switch (key) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return VK_TAB;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Space:
    return VK_SPACE;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  default:
    return 0;
  }
}

// Offers a key to the control; true when it used the key.
bool OfferKey(TWinControl& control, QKeyEvent& e) {
  const unsigned key = VirtualKeyOf(e.key());
  if (!key) return false;
  TShiftState shift = ShiftOf(e.modifiers());
  if (e.key() == Qt::Key_Backtab) shift |= ssShift;
  bool used = false;
  Guarded(&control, [&] { used = control.WindowKeyDown(key, shift); });
  return used;
}

void WatchPointerLeaving(QWidget* window);

// Shows the tool tip our controls give at the pointer; without one the event stays unaccepted.
void ShowToolTip(TWinControl& control, QWidget* widget, QHelpEvent& event) {
  std::string hint;
  Guarded(&control, [&] { hint = control.HintAt(PointOf(event.pos())); });
  if (hint.empty()) {
    QToolTip::hideText();
    event.ignore();
    return;
  }
  QToolTip::showText(event.globalPos(), ToQString(hint), widget);
}

// After the pointer left a widget, the control now under it (if any) takes over.
void RecheckPointer(QWidget* left) {
  const TPoint pointer = backend::CursorPos();
  QWidget* under = QApplication::widgetAt(pointer.X, pointer.Y);
  TWinControl* control = under ? ControlOf(under) : nullptr;
  if (!control || !control->Peer()) {
    SetMouseControl(nullptr);
    WatchPointerLeaving(left->window());
    return;
  }
  control->WindowMouseMove(control->ScreenToClient(pointer));
}

// Pointer enter and leave on standard widgets, which paint themselves.
class PointerFilter : public QObject {
public:
  explicit PointerFilter(TWinControl& control) : m_control(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter)
      Guarded(&m_control, [&] { m_control.WindowMouseMove(m_control.ScreenToClient(backend::CursorPos())); });
    if (event->type() == QEvent::Leave)
      Guarded(&m_control, [&] {
        m_control.WindowMouseLeave();
        if (auto* widget = qobject_cast<QWidget*>(watched)) RecheckPointer(widget);
      });
    if (event->type() == QEvent::ToolTip) {
      ShowToolTip(m_control, qobject_cast<QWidget*>(watched), *static_cast<QHelpEvent*>(event));
      return true;
    }
    return false;
  }

private:
  TWinControl& m_control;
};

// The painted surface of a custom control (and of a form's client area).
class CustomWidget : public QWidget {
public:
  CustomWidget(TWinControl& control, QWidget* parent) : QWidget(parent), m_control(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    Tag(this, &control);
  }

protected:
  bool event(QEvent* e) override {
    // Tab is the control's to use before it moves the focus on (a board steps between circles).
    if (e->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(e);
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
          OfferKey(m_control, *key)) {
        key->accept();
        return true;
      }
    }
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    ShowToolTip(m_control, this, *static_cast<QHelpEvent*>(e));
    return true;
  }
  void paintEvent(QPaintEvent* event) override {
    ++gPaintsRunning;
    struct Done {
      ~Done() { --gPaintsRunning; }
    } done;
    QPainter painter(this);
    // On a screen of two (or three) times the density, a control that asks for it paints the
    // screen's own pixels, into a buffer of their number that lands on them one to one.
    const qreal density = devicePixelRatioF();
    const int scale = int(density);
    if (scale >= 2 && scale == density && m_control.PaintsAtScreenDensity()) {
      if (m_buffer.size() != size() * scale) m_buffer = QImage(size() * scale, QImage::Format_RGB32);
      if (m_buffer.isNull()) return;
      m_buffer.setDevicePixelRatio(scale);
      TSurface surface{reinterpret_cast<uint32_t*>(m_buffer.bits()), m_buffer.width(), m_buffer.height(),
                       int(m_buffer.bytesPerLine() / 4)};
      const QRect area = event->rect(), pixels(area.topLeft() * scale, area.size() * scale);
      Guarded(&m_control, [&] { m_control.PaintWindow(surface, FromQRect(pixels), scale); });
      painter.drawImage(area, m_buffer, pixels);
      return;
    }
    if (std::optional<TSurface> surface = SurfaceUnder(painter)) {
      // Only inside the region: outside it, the window's buffer holds other widgets' pixels that
      // Qt will not paint again.
      for (const QRect& area : event->region()) {
        const TRect clip = FromQRect(area.intersected(QRect(0, 0, surface->Width, surface->Height)));
        Guarded(&m_control, [&] { m_control.PaintWindow(*surface, clip); });
      }
      return;
    }
    if (m_buffer.size() != size() || m_buffer.devicePixelRatio() != 1)
      m_buffer = QImage(size(), QImage::Format_RGB32);
    if (m_buffer.isNull()) return;
    TSurface surface{reinterpret_cast<uint32_t*>(m_buffer.bits()), m_buffer.width(), m_buffer.height(),
                     int(m_buffer.bytesPerLine() / 4)};
    Guarded(&m_control, [&] { m_control.PaintWindow(surface, FromQRect(event->rect())); });
    painter.drawImage(event->rect(), m_buffer, event->rect());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && OfferKey(m_control, *e))
      e->accept();
    else
      e->ignore(); // on to the parent, and to the form's default and cancel buttons
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Guarded(&m_control, [&] { m_control.WindowMouseMove(PointOf(e->position())); });
  }
  void mousePressEvent(QMouseEvent* e) override {
    Guarded(&m_control, [&] { m_control.WindowMouseDown(ButtonOf(e->button()), PointOf(e->position())); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Guarded(&m_control, [&] { m_control.WindowMouseUp(ButtonOf(e->button()), PointOf(e->position())); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Guarded(&m_control, [&] { m_control.WindowDblClick(PointOf(e->position())); });
  }
  void enterEvent(QEnterEvent* e) override {
    // Qt enters every widget from the window down to the one under the pointer, parents first: a
    // parent over whose child the pointer came in is only on the way, and taking the pointer
    // there would send the control under it a leave between two enters (which closes a popup
    // just opened, and opens it again).
    const QWidget* child = childAt(e->position().toPoint());
    if (child && child->isVisible()) return;
    Guarded(&m_control, [&] { m_control.WindowMouseMove(PointOf(e->position())); });
  }
  void leaveEvent(QEvent*) override {
    Guarded(&m_control, [&] {
      m_control.WindowMouseLeave();
      RecheckPointer(this);
    });
  }

private:
  // This widget's part of the image the painter draws on, when that image holds 32-bit pixels
  // B, G, R, A one to one with ours. That is the window's own back buffer: painting straight
  // into it spares a second window-sized copy of the same pixels. Other targets (a scaled
  // screen, an image of another kind) go through a buffer of our own.
  std::optional<TSurface> SurfaceUnder(QPainter& painter) const {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
         format != QImage::Format_ARGB32) ||
        image->devicePixelRatio() != 1.0)
      return {};
    const QTransform to = painter.deviceTransform();
    if (to.type() != QTransform::TxNone && to.type() != QTransform::TxTranslate) return {};
    const QPoint origin(int(to.dx()), int(to.dy()));
    if (origin.x() != to.dx() || origin.y() != to.dy() || origin.x() < 0 || origin.y() < 0) return {};
    const int width = std::min(this->width(), image->width() - origin.x());
    const int height = std::min(this->height(), image->height() - origin.y());
    if (width <= 0 || height <= 0) return {};
    const int stride = int(image->bytesPerLine() / 4);
    auto* bits = reinterpret_cast<uint32_t*>(image->bits());
    return TSurface{bits + ptrdiff_t(origin.y()) * stride + origin.x(), width, height, stride};
  }

  TWinControl& m_control;
  QImage m_buffer; // only for targets that cannot be painted directly
};

// A frame in the highlight colour over a text view while it has the focus: the styles draw
// none around a read-only text, whose focus was otherwise seen nowhere. It lets the pointer
// through and follows the view's size.
class FocusFrame : public QWidget {
public:
  explicit FocusFrame(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
      setGeometry(view->rect());
      raise();
      show();
      break;
    case QEvent::FocusOut:
      hide();
      break;
    case QEvent::Resize:
      setGeometry(view->rect());
      break;
    default:
      break;
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

// What every peer does with its widget.
class WidgetPeer : public virtual IWindowPeer {
public:
  WidgetPeer(TWinControl& control, QWidget* widget) : m_control(control), m_widget(widget) {
    Tag(widget, &control);
  }
  ~WidgetPeer() override { delete m_widget.data(); }

  virtual QWidget* Container() const { return m_widget; }
  QWidget* Widget() const { return m_widget; }

  void SetBounds(const TRect& bounds) override {
    if (!m_widget || m_widget->geometry() == ToQRect(bounds)) return;
    m_widget->setGeometry(ToQRect(bounds));
    // A control may move itself while it paints; Qt drops updates asked for inside a paint, so
    // the whole widget is repainted at its new place once this paint is over. Elsewhere Qt
    // repaints a moved widget by itself.
    if (gPaintsRunning == 0) return;
    QPointer<QWidget> widget = m_widget;
    QMetaObject::invokeMethod(widget, [widget] { if (widget) widget->update(); }, Qt::QueuedConnection);
  }
  void SetVisible(bool visible) override {
    if (m_widget) m_widget->setVisible(visible && m_control.Visible());
  }
  void SetEnabled(bool enabled) override {
    if (m_widget) m_widget->setEnabled(enabled);
  }
  void SetText(const std::string&) override {}
  void SetFont(const TFont& font) override {
    if (m_widget) m_widget->setFont(ToQFont(font));
  }
  void SetColor(TColor) override {}
  void SetParentPeer(IWindowPeer* parent) override {
    auto* parentPeer = dynamic_cast<WidgetPeer*>(parent);
    if (!m_widget || !parentPeer) return;
    m_widget->setParent(parentPeer->Container());
    m_widget->setGeometry(ToQRect(m_control.BoundsRect()));
    m_widget->setVisible(m_control.Visible());
  }
  void Raise() override {
    if (m_widget) m_widget->raise();
  }
  void Invalidate(const TRect& area) override {
    if (m_widget) UpdateLater(m_widget, ToQRect(area));
  }
  void Update() override {
    if (m_widget) m_widget->repaint();
  }
  void SetFocus() override {
    if (!m_widget) return;
    // Once the keyboard is in use, the styles show the focus the program moves as they show the
    // focus Tab moves.
    if (FocusMarksShown()) m_widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    m_widget->setFocus(Qt::OtherFocusReason);
  }
  bool Focused() const override { return m_widget && m_widget->hasFocus(); }
  void SetTabStop(bool) override {}

protected:
  TWinControl& m_control;
  QPointer<QWidget> m_widget;
};

class CustomPeer : public WidgetPeer {
public:
  explicit CustomPeer(TWinControl& control) : WidgetPeer(control, new CustomWidget(control, nullptr)) {}
  // By Tab only: a click on a control of ours gives no focus, as before.
  void SetTabStop(bool tabStop) override {
    if (m_widget) m_widget->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
  }
};

class FormPeer;

// The top-level window of a form: an optional menu bar over the painted client area.
class FormWindow : public QWidget {
public:
  FormWindow(TForm& form, FormPeer& peer);
  CustomWidget* Client() const { return m_client; }
  QMenuBar* MenuBar() const { return m_menuBar; }
  void LayOut();
  bool m_syncing = false;

protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent*) override { Report(); }
  void resizeEvent(QResizeEvent*) override {
    LayOut();
    Report();
  }
  void keyPressEvent(QKeyEvent* e) override;

private:
  void Report();
  TForm& m_form;
  FormPeer& m_peer;
  CustomWidget* m_client;
  QMenuBar* m_menuBar;
};

class FormPeer : public WidgetPeer, public IFormPeer {
public:
  explicit FormPeer(TForm& form) : WidgetPeer(form, new FormWindow(form, *this)), m_form(form) {}
  ~FormPeer() override {
    if (FormWindow* w = Window()) w->m_syncing = true; // nothing more to report while it goes
  }

  FormWindow* Window() const { return static_cast<FormWindow*>(m_widget.data()); }
  QWidget* Container() const override { return m_widget ? Window()->Client() : nullptr; }

  void SetBounds(const TRect& bounds) override {
    FormWindow* w = Window();
    if (!w) return;
    // A window that the system places moves only when asked to: a change of size alone keeps
    // the place that the window manager chose, which the form may not have heard of yet.
    const bool moved = bounds.Left != m_givenBounds.Left || bounds.Top != m_givenBounds.Top;
    m_givenBounds = bounds;
    const TRect client = Place().Ask(bounds);
    if (!m_systemPlacement || (m_shown && moved))
      PutClient(ToQRect(client));
    else
      PutSize(ToQRect(client).size());
  }
  void SetVisible(bool visible) override {
    if (!visible) HideWindow();
  }
  void SetText(const std::string& text) override {
    if (m_widget) m_widget->setWindowTitle(ToQString(text));
  }
  void SetParentPeer(IWindowPeer*) override {}
  void Invalidate(const TRect& area) override {
    if (m_widget) UpdateLater(Window()->Client(), ToQRect(area));
  }
  void Update() override {
    if (m_widget) Window()->Client()->repaint();
  }
  void SetFocus() override {
    if (m_widget) Window()->Client()->setFocus(Qt::OtherFocusReason);
  }

  void SetFrame(TWindowFrame frame, bool stayOnTop) override {
    m_frame = frame;
    m_stayOnTop = stayOnTop;
    ApplyFlags();
  }
  void SetOwner(IFormPeer* owner) override {
    auto* peer = dynamic_cast<FormPeer*>(owner);
    m_owner = peer ? peer->m_widget : nullptr;
    ApplyFlags();
  }
  void SetSystemPlacement(bool on) override { m_systemPlacement = on; }
  void ShowWindow(bool maximized) override {
    FormWindow* w = Window();
    if (!w) return;
    if (maximized) {
      Place().Showing(WindowPlace::PlacedBy::System);
      ExposureFirst(w, true);
      w->showMaximized();
    } else {
      // Shown again where the form last had it: the window manager may have moved the hidden
      // window to where its frame was.
      const bool systemPlaces = m_systemPlacement && !m_shown;
      if (m_shown) AwaitWithdrawn(w);
      const TRect client = Place().Showing(systemPlaces ? WindowPlace::PlacedBy::System
                                                        : WindowPlace::PlacedBy::Form);
      if (!systemPlaces) PutClient(ToQRect(client));
      if (!systemPlaces && m_shown) PlaceClientWindow(w, ToQRect(client).topLeft());
      StandOverOwner();
      ExposureFirst(w, true);
      w->showNormal();
    }
    if (QWindow* window = w->windowHandle()) {
      if (!m_shown) window->installEventFilter(&m_firstExpose);
      window->installEventFilter(&m_framedWatch);
    }
    m_shown = true;
  }
  void HideWindow() override {
    if (m_leaveWatch) m_leaveWatch->stop();
    m_place.Hidden();
    m_frameAround.reset();
    m_mapped = false;
    if (!m_widget) return;
    if (m_widget->isVisible()) ExposureFirst(m_widget, false);
    m_widget->hide();
  }
  void Activate() override {
    if (!m_widget) return;
    m_widget->raise();
    m_widget->activateWindow();
  }
  TRect FrameMargins() const override {
    TRect m = FrameOnly();
    if (Window()) m.Top += MenuBarHeight();
    return m;
  }
  void SetMinimumSize(int width, int height) override {
    if (!m_widget) return;
    TRect frame = FrameOnly();
    m_widget->setMinimumSize(std::max(0, width - frame.Left - frame.Right),
                             std::max(0, height - frame.Top - frame.Bottom));
  }
  void SetMenu(TMenuItem* root) override {
    m_root = root;
    Rebuild();
  }
  void SetTabChain(const std::vector<IWindowPeer*>& chain) override {
    QWidget* previous = nullptr;
    for (IWindowPeer* each : chain) {
      auto* peer = dynamic_cast<WidgetPeer*>(each);
      QWidget* widget = peer ? peer->Widget() : nullptr;
      // Qt keeps widgets that never take the focus out of its chain.
      if (!widget || widget->window() != m_widget || widget->focusPolicy() == Qt::NoFocus) continue;
      if (previous) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }

  // The outer frame on the screen: the window manager's report once there is one, else the frame
  // the window's kind gets.
  TRect OuterRect() const {
    FormWindow* w = Window();
    if (!w) return {};
    TRect inner = FromQRect(w->geometry()), frame = FrameOnly();
    return {inner.Left - frame.Left, inner.Top - frame.Top, inner.Right + frame.Right, inner.Bottom + frame.Bottom};
  }

  // The window manager framed the window, or told its frame anew. Only once the window is
  // mapped: in between, a window manager letting go of it or taking it up may tell no frame.
  void Framed() {
    FormWindow* w = Window();
    if (!w || !m_place.Shown() || !m_mapped) return;
    if (std::optional<QMargins> m = FrameAround(w))
      m_frameAround = TRect{m->left(), m->top(), m->right(), m->bottom()};
    Reported();
  }

  // The window system moved, resized or framed the window: the form hears of it, unless it is
  // no place the user chose, or the frame needs the window moved to stand where it was asked.
  void Reported() {
    FormWindow* w = Window();
    if (!w || w->m_syncing) return;
    const std::optional<TRect> seen = SeenFrame();
    if (seen)
      FrameSeen(m_flags, m_owner, QMargins(seen->Left, seen->Top, seen->Right, seen->Bottom));
    const WindowPlace::Heard heard = Place().Report(FromQRect(w->geometry()), seen);
    if (heard.MoveClient) {
      PutClient(ToQRect(*heard.MoveClient));
      Guarded(&m_form, [&] { m_form.WindowReframed(*heard.Outer); });
    } else if (heard.Outer) {
      Guarded(&m_form, [&] { m_form.WindowMoved(*heard.Outer); });
    }
  }

  // The pointer left our widgets but may still be over the window's frame or title bar, which
  // send us nothing: look until it is outside the outer frame, then tell the form it has left.
  void WatchPointerLeaving() {
    if (!m_widget || !ToQRect(OuterRect()).contains(QCursor::pos())) return;
    if (!m_leaveWatch) {
      m_leaveWatch = new QTimer(m_widget);
      m_leaveWatch->setInterval(25);
      QObject::connect(m_leaveWatch, &QTimer::timeout, m_leaveWatch, [this] { CheckPointerLeft(); });
    }
    m_leaveWatch->start();
  }

  void MenuChanged() override {
    // Rebuilt later: the change may come from a click inside the very menu being rebuilt.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    QPointer<QWidget> alive = m_widget;
    backend::PostTask([this, alive] {
      if (!alive || !m_rebuildPending) return;
      m_rebuildPending = false;
      Rebuild();
    });
  }

private:
  // The window manager's frame around the window, without the menu bar: as Qt sees it around
  // the shown window, else as last seen, else the frame its kind gets.
  TRect FrameOnly() const {
    if (std::optional<TRect> seen = SeenFrame()) return *seen;
    return Place().Frame();
  }
  // The frame around the shown window, once the window manager has put one there.
  std::optional<TRect> SeenFrame() const {
    FormWindow* w = Window();
    if (!w || !m_place.Shown() || !w->isVisible()) return std::nullopt;
    return m_frameAround;
  }
  // The place, told the frame this kind of window gets (the flags as asked, not as Qt filled
  // them in: each kind is asked about once).
  WindowPlace& Place() const {
    QMargins expected = ExpectedFrame(m_flags, m_owner);
    m_place.SetExpectedFrame(
        {expected.left(), expected.top(), expected.right(), expected.bottom()});
    return m_place;
  }
  // Moves and sizes the client area without hearing of it as a change the user made.
  void PutClient(const QRect& client) {
    FormWindow* w = Window();
    w->m_syncing = true;
    if (w->geometry() != client) w->setGeometry(client);
    w->m_syncing = false;
  }
  // Sizes it only, leaving the place to the window manager where it chooses it.
  void PutSize(const QSize& size) {
    FormWindow* w = Window();
    w->m_syncing = true;
    if (w->size() != size) w->resize(size);
    w->m_syncing = false;
  }

  void ApplyFlags() {
    FormWindow* w = Window();
    if (!w) return;
    const TWindowRole role = m_owner ? TWindowRole::Secondary : TWindowRole::Main;
    Qt::WindowFlags flags = WindowFlagsOf(m_frame, role, m_stayOnTop);
    if (m_flags == flags) return;
    m_flags = flags;
    bool wasVisible = w->isVisible();
    w->setWindowFlags(flags);
    if (wasVisible) {
      StandOverOwner();
      w->show();
    }
  }
  // Named as the window this one is transient for, which Qt writes when the window is shown.
  void StandOverOwner() {
    FormWindow* w = Window();
    if (m_owner) m_owner->winId(); // a window to name, even before the main window is shown
    w->winId();
    w->windowHandle()->setTransientParent(m_owner ? m_owner->windowHandle() : nullptr);
  }

  void CheckPointerLeft() {
    QPoint pos = QCursor::pos();
    QWidget* under = QApplication::widgetAt(pos);
    bool back = under && under->window() == m_widget; // its own events take over again
    if (!back && ToQRect(OuterRect()).contains(pos)) return;
    m_leaveWatch->stop();
    if (!back) Guarded(&m_form, [&] { m_form.Perform(CM_MOUSELEAVE); });
  }

  void AddItems(QMenu* menu, TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
      TMenuItem* item = parent->Items(i);
      if (!item->Visible()) continue;
      if (item->Caption() == "-") {
        menu->addSeparator();
        continue;
      }
      if (item->Count() > 0) {
        QMenu* sub = menu->addMenu(ToQString(item->Caption()));
        sub->setEnabled(item->Enabled());
        AddItems(sub, item);
        continue;
      }
      AddAction(menu->addAction(ToQString(item->Caption())), item);
    }
  }

  static void AddAction(QAction* action, TMenuItem* item) {
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    QList<QKeySequence> keys;
    for (const std::string& text : item->ShortCuts()) {
      const QKeySequence key = QKeySequence::fromString(ToQString(text), QKeySequence::PortableText);
      if (!key.isEmpty()) keys.push_back(key);
    }
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, action, [item] {
      if (TMenuItem::IsLive(item)) Guarded(item, [&] { item->Click(); });
    });
  }

  void Rebuild() {
    FormWindow* w = Window();
    if (!w) return;
    QMenuBar* bar = w->MenuBar();
    int before = MenuBarHeight();
    // The bar's clear() only takes the menus' actions off it: the menus themselves stay its
    // children, so every rebuild would leave the last ones behind. Later, since a menu may still
    // be closing from the click that changed it.
    for (QMenu* old : std::exchange(m_menus, {}))
      if (old) old->deleteLater();
    bar->clear();
    bar->setVisible(m_root != nullptr);
    if (m_root) {
      for (int i = 0; i < m_root->Count(); ++i) {
        TMenuItem* item = m_root->Items(i);
        if (!item->Visible()) continue;
        if (item->Count() > 0) {
          QMenu* menu = bar->addMenu(ToQString(item->Caption()));
          m_menus.push_back(menu);
          menu->setEnabled(item->Enabled());
          AddItems(menu, item);
        } else {
          AddAction(bar->addAction(ToQString(item->Caption())), item);
        }
      }
    }
    // The menu bar takes its room outside the client area, as a frame would: the window grows
    // by it, and the form with it.
    int grow = MenuBarHeight() - before;
    if (grow != 0 && !w->isMaximized() && !w->isFullScreen()) {
      TRect outer = m_form.BoundsRect();
      outer.Bottom += grow;
      Place().Ask(outer);
      PutSize(QSize(w->width(), w->height() + grow));
      Guarded(&m_form, [&] { m_form.WindowMoved(outer); });
    }
    w->LayOut();
    Guarded(&m_form, [&] { m_form.Realign(); });
  }

  int MenuBarHeight() const {
    FormWindow* w = Window();
    return w->MenuBar()->isVisibleTo(w) ? w->MenuBar()->sizeHint().height() : 0;
  }

  // Just before the window is first painted: controls paint once ahead, and the menu they
  // changed then is rebuilt at once. A control that moves itself or adds to the menu at its first
  // paint thus shows in its place in the first picture, with no second paint after it (which
  // would also wait until the display server has taken in the first).
  void SettleBeforeFirstPaint() {
    Guarded(&m_form, [&] { m_form.PaintChildrenAhead(); });
    if (!m_rebuildPending) return;
    m_rebuildPending = false;
    Rebuild();
  }
  class FirstExposeFilter : public QObject {
  public:
    explicit FirstExposeFilter(FormPeer& peer) : m_peer(peer) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        m_peer.SettleBeforeFirstPaint();
      }
      return false;
    }

  private:
    FormPeer& m_peer;
  };

  // Each time the window is exposed after a show, the window manager has framed it.
  class FramedWatch : public QObject {
  public:
    explicit FramedWatch(FormPeer& peer) : m_peer(peer) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        m_peer.m_mapped = true;
        m_peer.Framed();
      }
      return false;
    }

  private:
    FormPeer& m_peer;
  };

  TForm& m_form;
  FirstExposeFilter m_firstExpose{*this};
  FramedWatch m_framedWatch{*this};
  mutable WindowPlace m_place;
  std::optional<TRect> m_frameAround; // as the window manager said while the window is shown
  bool m_mapped = false;              // shown, and exposed since
  TWindowFrame m_frame = TWindowFrame::Sizeable;
  bool m_stayOnTop = false;
  QPointer<QWidget> m_owner; // the main window this one stands over
  Qt::WindowFlags m_flags = Qt::Window;
  TMenuItem* m_root = nullptr;
  std::vector<QPointer<QMenu>> m_menus; // the bar's menus as last built
  TRect m_givenBounds;                  // as the form last asked for them
  bool m_rebuildPending = false;
  bool m_systemPlacement = false;
  bool m_shown = false;
  QTimer* m_leaveWatch = nullptr; // owned by the window
};

void WatchPointerLeaving(QWidget* window) {
  auto* form = dynamic_cast<TForm*>(ControlOf(window));
  if (auto* peer = form ? dynamic_cast<FormPeer*>(form->Peer()) : nullptr) peer->WatchPointerLeaving();
}

FormWindow::FormWindow(TForm& form, FormPeer& peer) : QWidget(nullptr), m_form(form), m_peer(peer) {
  m_client = new CustomWidget(form, this);
  m_menuBar = new QMenuBar(this);
  m_menuBar->setVisible(false);
  Tag(this, &form);
}

void FormWindow::LayOut() {
  int top = m_menuBar->isVisibleTo(this) ? m_menuBar->sizeHint().height() : 0;
  m_menuBar->setGeometry(0, 0, width(), top);
  m_client->setGeometry(0, top, width(), std::max(0, height() - top));
}

void FormWindow::Report() {
  m_peer.Reported();
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // The form decides: hide, keep, or end the program.
  e->ignore();
  Guarded(&m_form, [&] { m_form.WindowCloseRequested(); });
}

void FormWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange)
    Guarded(&m_form, [&] { m_form.WindowActivated(isActiveWindow()); });
  QWidget::changeEvent(e);
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  int key = 0;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
  if (e->key() == Qt::Key_Escape) key = 27;
  if (key) Guarded(&m_form, [&] { m_form.WindowKey(key); });
  else QWidget::keyPressEvent(e);
}

template <class W> class StandardPeer : public WidgetPeer {
public:
  explicit StandardPeer(TWinControl& control) : WidgetPeer(control, new W()), m_filter(control) {
    m_widget->installEventFilter(&m_filter);
  }
  W* Typed() const { return static_cast<W*>(m_widget.data()); }

private:
  PointerFilter m_filter;
};

class ButtonPeer : public StandardPeer<QPushButton> {
public:
  explicit ButtonPeer(TButton& button) : StandardPeer(button) {
    Typed()->setAutoDefault(false);
    QObject::connect(Typed(), &QPushButton::clicked, Typed(), [&button] { Guarded(&button, [&] { button.Click(); }); });
  }
  void SetText(const std::string& text) override {
    if (m_widget) Typed()->setText(ToQString(text));
  }
};

class ComboBoxPeer : public StandardPeer<QComboBox>, public IComboBoxPeer {
public:
  explicit ComboBoxPeer(TComboBox& combo) : StandardPeer(combo) {
    QComboBox* box = Typed();
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->installEventFilter(this->m_lineFilter = new PointerFilter(combo));
    QObject::connect(box, &QComboBox::activated, box, [&combo](int index) {
      Guarded(&combo, [&] { combo.UserSelected(index); });
    });
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [&combo](const QString& text) {
      Guarded(&combo, [&] { combo.UserEdited(FromQString(text)); });
    });
  }
  ~ComboBoxPeer() override { delete m_lineFilter; }
  void SetItems(const std::vector<std::string>& items) override {
    if (!m_widget) return;
    QSignalBlocker block(Typed());
    Typed()->clear();
    for (const auto& item : items) Typed()->addItem(ToQString(item));
  }
  void SetItemIndex(int index) override {
    if (!m_widget) return;
    Quietly([&] {
      QSignalBlocker block(Typed());
      Typed()->setCurrentIndex(index);
      if (index < 0) Typed()->setEditText(QString());
    });
  }
  void SetEditText(const std::string& text) override {
    if (!m_widget) return;
    Quietly([&] {
      QSignalBlocker block(Typed());
      Typed()->setEditText(ToQString(text));
    });
  }

private:
  // The text set from code while the keyboard is elsewhere: Qt would tell a screen reader of
  // the line's caret and text as if the line had the keyboard, and a reader that once found the
  // line focused (Qt never tells it otherwise: the line's focus is the list's) takes the keyboard
  // to have gone there.
  void Quietly(const std::function<void()>& change) {
    if (Typed()->hasFocus() || !qtaccessible::Listening())
      change();
    else
      qtaccessible::Unheard(change);
  }

  PointerFilter* m_lineFilter = nullptr;
};

class MemoPeer : public StandardPeer<QPlainTextEdit>, public IMemoPeer {
public:
  explicit MemoPeer(TMemo& memo) : StandardPeer(memo) {
    QObject::connect(Typed(), &QPlainTextEdit::textChanged, Typed(), [this, &memo] {
      if (m_setting) return;
      Guarded(&memo, [&] { memo.UserEdited(FromQString(Typed()->toPlainText())); });
    });
  }
  void SetText(const std::string& text) override {
    if (!m_widget) return;
    QString plain = ToQString(text);
    plain.replace("\r\n", "\n");
    if (plain.endsWith('\n')) plain.chop(1);
    m_setting = true;
    Typed()->setPlainText(plain);
    m_setting = false;
  }
  void SetColor(TColor color) override {
    m_color = color;
    if (m_widget) SetTextColors(*m_widget, m_color, m_textColor);
  }
  void SetFont(const TFont& font) override {
    StandardPeer::SetFont(font);
    m_textColor = font.Color();
    if (m_widget) SetTextColors(*m_widget, m_color, m_textColor);
  }
  void SetReadOnly(bool readOnly) override {
    if (m_widget) Typed()->setReadOnly(readOnly);
  }
  void SetVerticalScrollBar(bool on) override {
    if (m_widget) Typed()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  }

private:
  bool m_setting = false;
  TColor m_color = clWindow;
  TColor m_textColor = clWindowText;
};

class StatusBarPeer : public StandardPeer<QStatusBar>, public IStatusBarPeer {
public:
  using StandardPeer::StandardPeer;
  void SetPanelTexts(const std::vector<std::string>& texts) override {
    if (!m_widget) return;
    for (QLabel* label : m_labels) delete label;
    m_labels.clear();
    for (const auto& text : texts) {
      auto* label = new QLabel(ToQString(text));
      Typed()->addWidget(label, 1);
      m_labels.push_back(label);
    }
  }

private:
  std::vector<QLabel*> m_labels;
};

} // namespace

QWidget* WindowOf(TForm& form) {
  auto* peer = dynamic_cast<FormPeer*>(form.Peer());
  return peer ? peer->Widget() : nullptr;
}

QWidget* WidgetOf(const TWinControl& control) {
  auto* peer = dynamic_cast<WidgetPeer*>(control.Peer());
  return peer ? peer->Widget() : nullptr;
}

QWidget* ContainerOf(const TWinControl& control) {
  auto* peer = dynamic_cast<WidgetPeer*>(control.Peer());
  return peer ? peer->Container() : nullptr;
}

TWinControl* TaggedControl(const QWidget* widget) {
  const QVariant tag = widget ? widget->property(kControlProperty) : QVariant();
  return tag.isValid() ? reinterpret_cast<TWinControl*>(tag.value<quintptr>()) : nullptr;
}

TWinControl* ControlOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant tag = w->property(kControlProperty);
    if (tag.isValid()) return reinterpret_cast<TWinControl*>(tag.value<quintptr>());
  }
  return nullptr;
}

void FormFramed(QWidget* window) {
  auto* form = dynamic_cast<TForm*>(ControlOf(window));
  auto* peer = form ? dynamic_cast<FormPeer*>(form->Peer()) : nullptr;
  if (peer && peer->Widget() == window) peer->Framed();
}

namespace {
// Focus marks show from the first key pressed in any window of ours.
class KeyboardUseWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    if (QWidget* window = QApplication::activeWindow())
      window->setAttribute(Qt::WA_KeyboardFocusChange);
    if (!FocusMarksShown()) Guarded(nullptr, [] { SetFocusMarksShown(true); });
    return false;
  }
};
} // namespace

void WatchFocus() {
  qApp->installEventFilter(new KeyboardUseWatch(qApp));
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    TWinControl* control = now ? ControlOf(now) : nullptr;
    TForm* form = control ? control->GetParentForm() : nullptr;
    // A form's own surface taking the focus moves nothing between its controls.
    if (form && control != form) form->WindowFocusChanged(control);
  });
}

} // namespace qtpeers

TRect backend::ExpectedFrame(TWindowFrame frame, TWindowRole role) {
  if (!qApp) return {};
  QWidget* owner = nullptr;
  if (TForm* main =
          role == TWindowRole::Secondary && Application ? Application->MainForm() : nullptr) {
    main->HandleNeeded();
    owner = qtpeers::WindowOf(*main);
  }
  QMargins m = ::ExpectedFrame(qtpeers::WindowFlagsOf(frame, role, false), owner);
  return {m.left(), m.top(), m.right(), m.bottom()};
}

std::unique_ptr<IWindowPeer> backend::CreatePeer(TWinControl& control, TPeerKind kind) {
  using namespace qtpeers;
  switch (kind) {
  case TPeerKind::Form: return std::make_unique<FormPeer>(static_cast<TForm&>(control));
  case TPeerKind::Button: return std::make_unique<ButtonPeer>(static_cast<TButton&>(control));
  case TPeerKind::ComboBox: return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
  case TPeerKind::Memo: {
    auto peer = std::make_unique<MemoPeer>(static_cast<TMemo&>(control));
    new FocusFrame(peer->Widget());
    return peer;
  }
  case TPeerKind::StatusBar: return std::make_unique<StatusBarPeer>(control);
  case TPeerKind::RichEdit: {
    auto peer =
        std::make_unique<RichEditPeer<StandardPeer<QTextEdit>>>(static_cast<TRichEdit&>(control));
    new FocusFrame(peer->Widget());
    return peer;
  }
  default: return std::make_unique<CustomPeer>(control);
  }
}

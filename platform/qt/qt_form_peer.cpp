// The peer of a form: a top-level window with an optional menu bar over the painted client
// area, placed where the form asks with the window manager's frame around it. Every call from Qt
// into our code is guarded.

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/guard.h"
#include "platform/menus.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_exposure_first.h"
#include "platform/qt/qt_form_peer.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu_bar.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_widget_peer.h"
#include "platform/qt/window_place.h"

namespace jumpersetup {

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
  case TWindowFrame::None:
    flags = Qt::Window | Qt::FramelessWindowHint;
    break;
  default:
    break;
  }
  if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

namespace {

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
  // Qt then tells the window manager that no user action asked for it, which it heeds.
  void SetActivateOnShow(bool on) override {
    if (m_widget) m_widget->setAttribute(Qt::WA_ShowWithoutActivating, !on);
  }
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
      // One move, not two, each a request the window manager answers: Qt's when its geometry
      // differs, else ours, as Qt sends nothing then.
      if (!systemPlaces && m_shown && w->geometry() == ToQRect(client))
        PlaceClientWindow(w, ToQRect(client).topLeft());
      else if (!systemPlaces)
        PutClient(ToQRect(client));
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
    return {inner.Left - frame.Left, inner.Top - frame.Top, inner.Right + frame.Right,
            inner.Bottom + frame.Bottom};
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
      QObject::connect(m_leaveWatch, &QTimer::timeout, m_leaveWatch,
                       [this] { CheckPointerLeft(); });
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

  void Rebuild() {
    FormWindow* w = Window();
    if (!w) return;
    int before = MenuBarHeight();
    m_menuItems.Fill(*w->MenuBar(), m_root);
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
  MenuBarItems m_menuItems;
  TRect m_givenBounds; // as the form last asked for them
  bool m_rebuildPending = false;
  bool m_systemPlacement = false;
  bool m_shown = false;
  QTimer* m_leaveWatch = nullptr; // owned by the window
};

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
  if (key)
    Guarded(&m_form, [&] { m_form.WindowKey(key); });
  else
    QWidget::keyPressEvent(e);
}
} // namespace

void WatchPointerLeaving(QWidget* window) {
  auto* form = dynamic_cast<TForm*>(ControlOf(window));
  if (auto* peer = form ? dynamic_cast<FormPeer*>(form->Peer()) : nullptr)
    peer->WatchPointerLeaving();
}

QWidget* WindowOf(TForm& form) {
  auto* peer = dynamic_cast<FormPeer*>(form.Peer());
  return peer ? peer->Widget() : nullptr;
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

std::unique_ptr<IWindowPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeer>(form);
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
  QMargins m = jumpersetup::ExpectedFrame(qtpeers::WindowFlagsOf(frame, role, false), owner);
  return {m.left(), m.top(), m.right(), m.bottom()};
}

} // namespace jumpersetup

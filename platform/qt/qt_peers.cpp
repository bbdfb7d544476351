// Window peers: one generic painted widget for custom controls, a top-level window for forms, and
// thin wrappers over Qt's standard widgets. Every call from Qt into our code is guarded.

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeySequence>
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
#include "platform/qt/qt_widget_peer.h"
#include "platform/qt/window_place.h"
#include "platform/stdctrls.h"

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
  case TWindowFrame::None: flags = Qt::Window | Qt::FramelessWindowHint; break;
  default: break;
  }
  if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

namespace {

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
    // The first is the one the menu shows.
    QList<QKeySequence> keys;
    for (TShortCut shortCut : item->SecondaryShortCuts())
      if (QKeySequence key = KeySequenceOf(shortCut); !key.isEmpty()) keys.push_back(key);
    if (QKeySequence key = KeySequenceOf(item->ShortCut()); !key.isEmpty()) keys.push_front(key);
    action->setShortcuts(keys);
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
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
  explicit ComboBoxPeer(TComboBox& combo) : StandardPeer(combo), m_combo(combo), m_lineFilter(combo) {
    QComboBox* box = Typed();
    box->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box, &QComboBox::activated, box, [&combo](int index) {
      Guarded(&combo, [&] { combo.UserSelected(index); });
    });
    SetEditable(true);
  }
  void SetEditable(bool editable) override {
    QComboBox* box = Typed();
    if (!box || box->isEditable() == editable) return;
    box->setEditable(editable);
    if (!editable) return; // the line edit went, and its connections with it
    box->lineEdit()->installEventFilter(&m_lineFilter);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this](const QString& text) {
      Guarded(&m_combo, [&] { m_combo.UserEdited(FromQString(text)); });
    });
  }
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

  TComboBox& m_combo;
  InputFilter m_lineFilter;
};

class MemoPeer : public TextPeer<QPlainTextEdit>, public IMemoPeer {
public:
  explicit MemoPeer(TMemo& memo) : TextPeer(memo) {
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
  void SetReadOnly(bool readOnly) override {
    if (m_widget) Typed()->setReadOnly(readOnly);
  }
  void SetVerticalScrollBar(bool on) override {
    if (m_widget) Typed()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  }
  void SetWantTabs(bool wantTabs) override {
    if (m_widget) Typed()->setTabChangesFocus(!wantTabs);
  }

private:
  bool m_setting = false;
};

class StatusBarPeer : public StandardPeer<QStatusBar>, public IStatusBarPeer {
public:
  using StandardPeer::StandardPeer;
  // The labels stay from one change to the next: a bar that follows the pointer changes often.
  void SetPanels(const std::vector<TStatusPanelShown>& panels) override {
    if (!m_widget) return;
    while (m_labels.size() > panels.size()) {
      delete m_labels.back().Label.data();
      m_labels.pop_back();
    }
    for (size_t i = 0; i < panels.size(); ++i) {
      // The last one takes the rest of the bar.
      const bool last = i + 1 == panels.size();
      if (i == m_labels.size()) m_labels.push_back({new QLabel, !last});
      Shown& shown = m_labels[i];
      QLabel* label = shown.Label;
      if (!label) continue;
      if (shown.Stretches != last) {
        shown.Stretches = last;
        Typed()->removeWidget(label);
        Typed()->insertWidget(int(i), label, last ? 1 : 0);
        label->show();
      }
      label->setText(ToQString(panels[i].Text));
      if (last) {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
      } else {
        label->setFixedWidth(panels[i].Width);
      }
      switch (panels[i].Bevel) {
      case pbNone: label->setFrameStyle(QFrame::NoFrame); break;
      case pbRaised: label->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
      default: label->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
      }
    }
  }

private:
  struct Shown {
    QPointer<QLabel> Label;
    bool Stretches;
  };
  std::vector<Shown> m_labels;
};

} // namespace

void WatchPointerLeaving(QWidget* window) {
  auto* form = dynamic_cast<TForm*>(ControlOf(window));
  if (auto* peer = form ? dynamic_cast<FormPeer*>(form->Peer()) : nullptr) peer->WatchPointerLeaving();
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
  default:
    if (std::unique_ptr<IWindowPeer> peer = CreateControlPeer(control, kind)) return peer;
    return std::make_unique<CustomPeer>(control);
  }
}

} // namespace jumpersetup

/*
 * Ties controls to the Qt widgets that stand for them, in both directions. Calls from a control go
 * through WidgetPeer to its widget; Qt's events come back through InputFilter, which watches a
 * widget of another class, or through CustomWidget, which the control paints itself. The helpers
 * above them translate keys, buttons, cursors and points, and a pointer stored on each tagged
 * widget leads from a widget back to its control. Handlers of the control run inside Guarded on
 * their way from Qt. A paint count shared by CustomWidget and WidgetPeer tells a move made during
 * painting from an ordinary one.
 */
#include "platform/qt/qt_widget_peer.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "platform/guard.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_exposure_first.h"
#include "platform/qt/qt_peers.h"

namespace jumpersetup {

namespace qtpeers {

namespace {

// A count and not a flag, since one widget's paint may set off another's: the inner one ending
// must not look like the end of both.
int gPaintsRunning = 0; // paint events of our widgets under way

constexpr const char* kControlProperty = "tcontrol";

} // namespace

int PaintsRunning() {
  return gPaintsRunning;
}

// Stores the address as an integer property. The widget neither owns the control nor learns of its
// end, so the tag holds good only while the control lives.
void Tag(QWidget* widget, TWinControl* control) {
  widget->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(control)));
}

// Null for a null widget and for one that was never tagged, whose property reads as an invalid
// QVariant.
TWinControl* TaggedControl(const QWidget* widget) {
  const QVariant tag = widget ? widget->property(kControlProperty) : QVariant();
  return tag.isValid() ? reinterpret_cast<TWinControl*>(tag.value<quintptr>()) : nullptr;
}

// Climbs from the widget to its nearest tagged ancestor, so an untagged inner part of a compound
// widget, such as a scroll area's viewport, leads to the control that the whole belongs to.
TWinControl* ControlOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (TWinControl* control = TaggedControl(w)) return control;
  return nullptr;
}

// Null when the control has no peer, or one that is not a WidgetPeer.
QWidget* WidgetOf(const TWinControl& control) {
  auto* peer = dynamic_cast<WidgetPeer*>(control.Peer());
  return peer ? peer->Widget() : nullptr;
}

// Unlike WidgetOf, gives the widget that child widgets are put into, as SetParentPeer does.
QWidget* ContainerOf(const TWinControl& control) {
  auto* peer = dynamic_cast<WidgetPeer*>(control.Peer());
  return peer ? peer->Container() : nullptr;
}

// Buttons other than right and middle, the back and forward ones among them, count as left.
TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Drops the fraction towards zero: (10.7, 3.2) becomes (10, 3).
TPoint PointOf(const QPointF& p) {
  return {int(p.x()), int(p.y())};
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// Returns 0 for a key with no counterpart here, which OfferKey takes as a key not to offer.
// Letters give their capital's code whatever Shift says, and F5 gives VK_F1 + 4.
unsigned VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return unsigned('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return unsigned('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + unsigned(key - Qt::Key_F1);
  switch (key) {
  case Qt::Key_Backspace:
    return VK_BACK;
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
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  default:
    return 0;
  }
}

// Splits a shortcut into its key, in the low byte, and the modifier flags above it: scCtrl with
// 'S' becomes Ctrl+S. A key without a Qt counterpart gives an empty sequence, which matches no key
// press.
QKeySequence KeySequenceOf(TShortCut shortCut) {
  const unsigned vk = shortCut & 0xFF;
  int key = 0;
  // Qt tells a key of the keypad by its character and a modifier of its own.
  bool keypad = false;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == '=')
    key = int(vk); // Qt's codes are ASCII too
  else if (vk >= VK_F1 && vk <= VK_F12)
    key = Qt::Key_F1 + int(vk - VK_F1);
  else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    // VK_NUMPAD7 becomes Key_7 with the keypad modifier, which alone sets it apart from the 7 of
    // the main row.
    key = Qt::Key_0 + int(vk - VK_NUMPAD0);
    keypad = true;
  } else {
    static const std::pair<unsigned, int> keys[] = {
        {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},         {VK_RETURN, Qt::Key_Return},
        {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space},     {VK_PRIOR, Qt::Key_PageUp},
        {VK_NEXT, Qt::Key_PageDown},  {VK_END, Qt::Key_End},         {VK_HOME, Qt::Key_Home},
        {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},           {VK_RIGHT, Qt::Key_Right},
        {VK_DOWN, Qt::Key_Down},      {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},
        {VK_OEM_PLUS, Qt::Key_Plus},  {VK_OEM_MINUS, Qt::Key_Minus}, {VK_ADD, Qt::Key_Plus},
        {VK_SUBTRACT, Qt::Key_Minus},
    };
    for (const auto& [ours, qt] : keys)
      if (ours == vk) key = qt;
    // VK_ADD and VK_OEM_PLUS both map to Key_Plus, and the two minus keys to Key_Minus; this flag
    // keeps each pair distinct.
    keypad = vk == VK_ADD || vk == VK_SUBTRACT;
  }
  if (!key) return {};
  Qt::KeyboardModifiers modifiers;
  if (keypad) modifiers |= Qt::KeypadModifier;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

// Offers the key to the control and tells whether it was used. The result stays false unless
// WindowKeyDown returns true, so the callers then let Qt go on with the key.
bool OfferKey(TWinControl& control, QKeyEvent& e) {
  const unsigned key = VirtualKeyOf(e.key());
  if (!key) return false;
  TShiftState shift = ShiftOf(e.modifiers());
  // Qt reports Shift+Tab as a key of its own, which VirtualKeyOf turns into plain VK_TAB; the flag
  // keeps the direction.
  if (e.key() == Qt::Key_Backtab) shift |= ssShift;
  bool used = false;
  Guarded(&control, [&] { used = control.WindowKeyDown(key, shift); });
  return used;
}

// Asks for the hint at the pointer's place within the widget, but shows it at the screen position.
// An empty hint also takes down a tip still showing from another spot.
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

// Run after a control was told that the pointer left: finds the control now under the pointer and
// sends it a move. Where there is none with a peer, no control keeps the mouse, and the window
// that was left is watched instead.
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

// Cursors without a case here get the arrow. SetCursor deals with crDefault before it asks for a
// shape.
Qt::CursorShape CursorShapeOf(TCursor cursor) {
  switch (cursor) {
  case crNone:
    return Qt::BlankCursor;
  case crCross:
    return Qt::CrossCursor;
  case crIBeam:
    return Qt::IBeamCursor;
  case crSizeNESW:
    return Qt::SizeBDiagCursor;
  case crSizeNS:
    return Qt::SizeVerCursor;
  case crSizeNWSE:
    return Qt::SizeFDiagCursor;
  case crSizeWE:
    return Qt::SizeHorCursor;
  case crUpArrow:
    return Qt::UpArrowCursor;
  case crHourGlass:
    return Qt::WaitCursor;
  case crDrag:
    return Qt::DragMoveCursor;
  case crNoDrop:
  case crNo:
    return Qt::ForbiddenCursor;
  case crHSplit:
    return Qt::SplitHCursor;
  case crVSplit:
    return Qt::SplitVCursor;
  case crAppStart:
    return Qt::BusyCursor;
  case crHelp:
    return Qt::WhatsThisCursor;
  case crHandPoint:
    return Qt::PointingHandCursor;
  case crSizeAll:
    return Qt::SizeAllCursor;
  default:
    return Qt::ArrowCursor;
  }
}

void SetTextColors(QWidget& widget, TColor background, TColor text) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, ToQColor(background));
  // Not the desktop's text colour, which reads on the desktop's background only.
  const QColor readable = ToQColor(ReadableTextColor(text, background));
  // Set for the active and inactive groups only, so a disabled widget keeps the text colour its
  // palette has for that state.
  palette.setColor(QPalette::Active, QPalette::Text, readable);
  palette.setColor(QPalette::Inactive, QPalette::Text, readable);
  widget.setPalette(palette);
}

// --- InputFilter ---

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the widget handle the event as well; true ends it here. Only tool tips
  // and keys that the control used end here.
  switch (event->type()) {
  case QEvent::Enter:
    Guarded(&m_control,
            [&] { m_control.WindowMouseMove(m_control.ScreenToClient(backend::CursorPos())); });
    break;
  case QEvent::Leave:
    // The leave comes before the recheck, so the old control hears that the pointer is gone before
    // another one gets its move.
    Guarded(&m_control, [&] {
      m_control.WindowMouseLeave();
      if (auto* widget = qobject_cast<QWidget*>(watched)) RecheckPointer(widget);
    });
    break;
  case QEvent::ToolTip:
    // Handled even when the hint is empty, so the widget's own tool tip code does not run.
    ShowToolTip(m_control, qobject_cast<QWidget*>(watched), *static_cast<QHelpEvent*>(event));
    return true;
  case QEvent::KeyPress:
    // Only where the key arrived: one the widget leaves goes on to its parents, which must not
    // offer it to the control again.
    if (watched == QApplication::focusWidget() &&
        OfferKey(m_control, *static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    break;
  default:
    break;
  }
  return false;
}

// --- CustomWidget ---

CustomWidget::CustomWidget(TWinControl& control, QWidget* parent)
    : QWidget(parent), m_control(control) {
  // Qt clears nothing behind this widget, so PaintWindow has to fill the whole area it is asked to
  // paint; pixels it skips keep whatever was there.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
  Tag(this, &control);
}

// Tab has to be caught here, because QWidget::event moves the focus on it before keyPressEvent
// gets a chance.
bool CustomWidget::event(QEvent* e) {
  // Tab is the control's to use before it moves the focus on (a board steps between circles).
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && OfferKey(m_control, *key)) {
      key->accept();
      return true;
    }
  }
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  ShowToolTip(m_control, this, *static_cast<QHelpEvent*>(e));
  return true;
}

// Entering and leaving send the same notice. QWidget's handlers are not called, so the repaint
// they request on a focus change does not happen by itself.
void CustomWidget::focusInEvent(QFocusEvent*) {
  m_control.OwnFocusChanged();
}

void CustomWidget::focusOutEvent(QFocusEvent*) {
  m_control.OwnFocusChanged();
}

// Paints in one of three ways: into a buffer of screen pixels at a whole density of two or more,
// straight into the image under the widget where SurfaceUnder finds one, or else into a buffer
// with one pixel per unit, which Qt then draws and scales as needed.
void CustomWidget::paintEvent(QPaintEvent* event) {
  ++gPaintsRunning;
  // Lowers the count on each way out, early returns included. Declared before the painter, it is
  // destroyed after it, so the count still stands while the painter finishes.
  struct Done {
    ~Done() { --gPaintsRunning; }
  } done;
  QPainter painter(this);
  // On a screen of two (or three) times the density, a control that asks for it paints the
  // screen's own pixels, into a buffer of their number that lands on them one to one.
  const qreal density = devicePixelRatioF();
  const int scale = int(density);
  // Fractions are turned away by the comparison: 1.5 gives scale 1, and 2.5 gives scale 2, which
  // differs from 2.5.
  if (scale >= 2 && scale == density && m_control.PaintsAtScreenDensity()) {
    // The image's size is in pixels, the widget's in units: 100 by 40 at scale 2 needs 200 by 80.
    // The buffer is kept between paints while that size holds.
    if (m_buffer.size() != size() * scale) m_buffer = QImage(size() * scale, QImage::Format_RGB32);
    if (m_buffer.isNull()) return;
    m_buffer.setDevicePixelRatio(scale);
    TSurface surface{reinterpret_cast<uint32_t*>(m_buffer.bits()), m_buffer.width(),
                     m_buffer.height(), int(m_buffer.bytesPerLine() / 4)};
    // Takes the area to buffer pixels: 20 by 8 at (10, 5) becomes 40 by 16 at (20, 10) at scale 2.
    // Drawing then takes its target in units and its source in pixels.
    const QRect area = event->rect(), pixels(area.topLeft() * scale, area.size() * scale);
    Guarded(&m_control, [&] { m_control.PaintWindow(surface, FromQRect(pixels), scale); });
    painter.drawImage(area, m_buffer, pixels);
    return;
  }
  if (std::optional<TSurface> surface = SurfaceUnder(painter)) {
    // Only inside the region: outside it, the window's buffer holds other widgets' pixels that
    // Qt will not paint again.
    for (const QRect& area : event->region()) {
      // The surface can be smaller than the widget, since SurfaceUnder cuts it at the image's
      // edge.
      const TRect clip = FromQRect(area.intersected(QRect(0, 0, surface->Width, surface->Height)));
      Guarded(&m_control, [&] { m_control.PaintWindow(*surface, clip); });
    }
    return;
  }
  // The size alone is not enough: a buffer of 200 by 80 left from a 100 by 40 widget at scale 2
  // would fit a widget grown to 200 by 80, yet still carry a ratio of 2.
  if (m_buffer.size() != size() || m_buffer.devicePixelRatio() != 1)
    m_buffer = QImage(size(), QImage::Format_RGB32);
  if (m_buffer.isNull()) return;
  TSurface surface{reinterpret_cast<uint32_t*>(m_buffer.bits()), m_buffer.width(),
                   m_buffer.height(), int(m_buffer.bytesPerLine() / 4)};
  Guarded(&m_control, [&] { m_control.PaintWindow(surface, FromQRect(event->rect())); });
  painter.drawImage(event->rect(), m_buffer, event->rect());
}

// Tab and Backtab were already offered in event(), and may still arrive here when the focus did
// not move; they are left out so that the control is not asked twice.
void CustomWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && OfferKey(m_control, *e))
    e->accept();
  else
    e->ignore(); // on to the parent, and to the form's default and cancel buttons
}

void CustomWidget::mouseMoveEvent(QMouseEvent* e) {
  const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
  Guarded(&m_control, [&] { m_control.WindowMouseMove(PointOf(e->position()), shift); });
}

void CustomWidget::mousePressEvent(QMouseEvent* e) {
  const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
  Guarded(&m_control,
          [&] { m_control.WindowMouseDown(ButtonOf(e->button()), PointOf(e->position()), shift); });
}

void CustomWidget::mouseReleaseEvent(QMouseEvent* e) {
  // On a release, Qt's buttons() no longer holds the button let go, while on a press it includes
  // the new one. The control must take the released button from the first argument.
  const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
  Guarded(&m_control,
          [&] { m_control.WindowMouseUp(ButtonOf(e->button()), PointOf(e->position()), shift); });
}

// Qt sends this in place of the second press, so a double click gives the control one
// WindowMouseDown, then WindowDblClick, with a WindowMouseUp after each.
void CustomWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
  Guarded(&m_control, [&] { m_control.WindowDblClick(PointOf(e->position()), shift); });
}

void CustomWidget::enterEvent(QEnterEvent* e) {
  // Qt enters every widget from the window down to the one under the pointer, parents first: a
  // parent over whose child the pointer came in is only on the way, and taking the pointer
  // there would send the control under it a leave between two enters (which closes a popup
  // just opened, and opens it again).
  const QWidget* child = childAt(e->position().toPoint());
  if (child && child->isVisible()) return;
  const TShiftState shift =
      ShiftOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
  Guarded(&m_control, [&] { m_control.WindowMouseMove(PointOf(e->position()), shift); });
}

void CustomWidget::leaveEvent(QEvent*) {
  Guarded(&m_control, [&] {
    m_control.WindowMouseLeave();
    RecheckPointer(this);
  });
}

// Finds the widget's own rectangle within the image that the painter really writes to, or nothing
// when writing there directly would be wrong: another kind of device, another pixel format, a
// density other than 1, or a transform beyond a shift by whole pixels. The surface points into
// that image, so it is for the current paint only.
std::optional<TSurface> CustomWidget::SurfaceUnder(QPainter& painter) const {
  QPaintEngine* engine = painter.paintEngine();
  // The engine's device is the buffer that Qt redirects the painting to; the painter's own device
  // would be the widget.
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
  // The casts cut off fractions, so a shift of 12.5 becomes 12, fails the comparison and is
  // refused.
  if (origin.x() != to.dx() || origin.y() != to.dy() || origin.x() < 0 || origin.y() < 0) return {};
  // A widget 300 wide at x 900 in an image 1000 wide gets 100, so writes stay within the row.
  const int width = std::min(this->width(), image->width() - origin.x());
  const int height = std::min(this->height(), image->height() - origin.y());
  if (width <= 0 || height <= 0) return {};
  const int stride = int(image->bytesPerLine() / 4);
  auto* bits = reinterpret_cast<uint32_t*>(image->bits());
  // The stride counts pixels, not bytes: origin (30, 20) with a stride of 800 starts at pixel 20 *
  // 800 + 30 = 16030.
  return TSurface{bits + ptrdiff_t(origin.y()) * stride + origin.x(), width, height, stride};
}

// --- WidgetPeer ---

WidgetPeer::WidgetPeer(TWinControl& control, QWidget* widget)
    : m_control(control), m_widget(widget) {
  Tag(widget, &control);
}

// The peer owns its widget; deleting null does nothing.
WidgetPeer::~WidgetPeer() {
  delete m_widget.data();
}

void WidgetPeer::SetBounds(const TRect& bounds) {
  if (!m_widget || m_widget->geometry() == ToQRect(bounds)) return;
  m_widget->setGeometry(ToQRect(bounds));
  // A control may move itself while it paints; Qt drops updates asked for inside a paint, so
  // the whole widget is repainted at its new place once this paint is over. Elsewhere Qt
  // repaints a moved widget by itself.
  if (gPaintsRunning == 0) return;
  // The queued call captures a guarded pointer instead of the peer, since either the peer or the
  // widget may be gone before it runs.
  QPointer<QWidget> widget = m_widget;
  QMetaObject::invokeMethod(
      widget,
      [widget] {
        if (widget) widget->update();
      },
      Qt::QueuedConnection);
}

// Showing needs the control's consent too: true leaves the widget hidden while the control is not
// Visible.
void WidgetPeer::SetVisible(bool visible) {
  if (m_widget) m_widget->setVisible(visible && m_control.Visible());
}

void WidgetPeer::SetEnabled(bool enabled) {
  if (m_widget) m_widget->setEnabled(enabled);
}

void WidgetPeer::SetFont(const TFont& font) {
  if (m_widget) m_widget->setFont(ToQFont(font));
}

void WidgetPeer::SetParentPeer(IWindowPeer* parent) {
  auto* parentPeer = dynamic_cast<WidgetPeer*>(parent);
  if (!m_widget || !parentPeer) return;
  // setParent hides the widget and moves it to the new parent's corner, so place and visibility
  // are set again after it, in this order, to avoid showing it in the wrong spot.
  m_widget->setParent(parentPeer->Container());
  m_widget->setGeometry(ToQRect(m_control.BoundsRect()));
  m_widget->setVisible(m_control.Visible());
}

void WidgetPeer::Raise() {
  if (m_widget) m_widget->raise();
}

void WidgetPeer::Invalidate(const TRect& area) {
  if (m_widget) UpdateLater(m_widget, ToQRect(area));
}

// Paints before it returns, whereas Invalidate passes its area to UpdateLater.
void WidgetPeer::Update() {
  if (m_widget) m_widget->repaint();
}

void WidgetPeer::SetFocus() {
  if (!m_widget) return;
  // Once the keyboard is in use, the styles show the focus the program moves as they show the
  // focus Tab moves.
  if (FocusMarksShown()) m_widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  m_widget->setFocus(Qt::OtherFocusReason);
}

bool WidgetPeer::Focused() const {
  return m_widget && m_widget->hasFocus();
}

// m_ownCursor has two levels: the outer one is empty until the first change, the inner one is
// empty when the widget had no cursor of its own and showed its parent's. crDefault uses them to
// put back exactly what was there.
void WidgetPeer::SetCursor(TCursor cursor) {
  if (!m_widget) return;
  if (cursor == crDefault) {
    if (!m_ownCursor) return; // never changed: the widget's own stays
    if (*m_ownCursor)
      m_widget->setCursor(**m_ownCursor);
    else
      m_widget->unsetCursor();
    return;
  }
  // Saved once, before the first change, so later changes cannot overwrite it. Both branches fill
  // the outer level, even with an empty inner one.
  if (!m_ownCursor)
    m_ownCursor = m_widget->testAttribute(Qt::WA_SetCursor)
                      ? std::optional<QCursor>(m_widget->cursor())
                      : std::nullopt;
  // Skips setting a shape the widget already has. An inherited cursor of the same shape does not
  // count, as it would change along with the parent's.
  if (!m_widget->testAttribute(Qt::WA_SetCursor) ||
      m_widget->cursor().shape() != CursorShapeOf(cursor))
    m_widget->setCursor(CursorShapeOf(cursor));
}

// --- CustomPeer ---

CustomPeer::CustomPeer(TWinControl& control)
    : WidgetPeer(control, new CustomWidget(control, nullptr)) {}

// In either case a click does not focus the widget by itself; TabFocus accepts the focus from Tab
// only.
void CustomPeer::SetTabStop(bool tabStop) {
  if (m_widget) m_widget->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

} // namespace qtpeers

} // namespace jumpersetup

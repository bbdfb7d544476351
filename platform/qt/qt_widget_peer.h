#pragma once
// What every window peer is made of: the widget a control stands on, tagged with the control, and
// the plumbing that hands the pointer, the keyboard and tool tips from Qt to the control, always
// guarded. The peers of forms and of the standard controls build on these.

#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/menus.h"

class QHelpEvent;
class QKeyEvent;
class QPainter;

namespace jumpersetup {

namespace qtpeers {

// Marks a widget as standing for `control`; ControlOf and TaggedControl read the mark.
void Tag(QWidget* widget, TWinControl* control);
TMouseButton ButtonOf(Qt::MouseButton button);
TPoint PointOf(const QPointF& p);
// The keys held, and the mouse buttons held when given.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The virtual key of a key our controls are told of; 0 for the rest, which stay Qt's alone.
unsigned VirtualKeyOf(int key);
// A menu item's key as Qt knows it; empty for none.
QKeySequence KeySequenceOf(TShortCut shortCut);
// Offers a key to the control; true when it used the key.
bool OfferKey(TWinControl& control, QKeyEvent& e);
// Shows the tool tip our controls give at the pointer; without one the event stays unaccepted.
void ShowToolTip(TWinControl& control, QWidget* widget, QHelpEvent& event);
// After the pointer left a widget, the control now under it (if any) takes over.
void RecheckPointer(QWidget* left);
// Watches for the pointer leaving a form's window by its frame (see FormPeer).
void WatchPointerLeaving(QWidget* window);
// How many paint events of our widgets are under way.
int PaintsRunning();
Qt::CursorShape CursorShapeOf(TCursor cursor);
// A text widget's background, and a text colour that reads on it.
void SetTextColors(QWidget& widget, TColor background, TColor text);

// The pointer's enter and leave, tool tips and keys on a standard widget, which paints and
// answers the pointer itself: the control hears a key first, from the widget that has the focus,
// and a key it uses goes no further.
class InputFilter : public QObject {
public:
  explicit InputFilter(TWinControl& control) : m_control(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TWinControl& m_control;
};

// The painted surface of a custom control (and of a form's client area, and of what a scroll box
// scrolls).
class CustomWidget : public QWidget {
public:
  CustomWidget(TWinControl& control, QWidget* parent);

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  // Qt would paint the whole widget again as it gains or loses the focus; the control's focus
  // changes only its focus mark. The window's activation gives the board the focus just after its
  // first picture, which would be painted all over again.
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

private:
  // This widget's part of the image the painter draws on, when that image holds 32-bit pixels
  // B, G, R, A one to one with ours. That is the window's own back buffer: painting straight
  // into it spares a second window-sized copy of the same pixels. Other targets (a scaled
  // screen, an image of another kind) go through a buffer of our own.
  std::optional<TSurface> SurfaceUnder(QPainter& painter) const;

  TWinControl& m_control;
  QImage m_buffer; // only for targets that cannot be painted directly
};

// What every peer does with its widget, which it owns. Every call is safe once the widget has
// gone with a parent window the toolkit took down first.
class WidgetPeer : public virtual IWindowPeer {
public:
  WidgetPeer(TWinControl& control, QWidget* widget);
  ~WidgetPeer() override;

  // Where the windows of child controls go.
  virtual QWidget* Container() const { return m_widget; }
  QWidget* Widget() const { return m_widget; }

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetText(const std::string&) override {}
  void SetFont(const TFont& font) override;
  void SetColor(TColor) override {}
  void SetParentPeer(IWindowPeer* parent) override;
  void Raise() override;
  void Invalidate(const TRect& area) override;
  void Update() override;
  void SetFocus() override;
  bool Focused() const override;
  void SetTabStop(bool) override {}
  void SetCursor(TCursor cursor) override;

protected:
  TWinControl& m_control;
  QPointer<QWidget> m_widget;

private:
  // The widget's own cursor before ours (a text cursor over a text), given back for crDefault.
  std::optional<std::optional<QCursor>> m_ownCursor;
};

// The peer of a control that paints itself.
class CustomPeer : public WidgetPeer {
public:
  explicit CustomPeer(TWinControl& control);
  // By Tab only: a click on a control of ours gives no focus, as before.
  void SetTabStop(bool tabStop) override;
};

// The peer of a standard control: one of Qt's widgets, of class W.
template <class W> class StandardPeer : public WidgetPeer {
public:
  explicit StandardPeer(TWinControl& control) : WidgetPeer(control, new W()), m_filter(control) {
    m_widget->installEventFilter(&m_filter);
  }
  W* Typed() const { return static_cast<W*>(m_widget.data()); }

private:
  InputFilter m_filter;
};

// The peer of a standard control that shows text on a background of its own: its colour, and the
// text in the font's colour where that reads on it.
template <class W> class TextPeer : public StandardPeer<W> {
public:
  using StandardPeer<W>::StandardPeer;
  void SetColor(TColor color) override {
    m_color = color;
    if (this->m_widget) SetTextColors(*this->m_widget, m_color, m_textColor);
  }
  void SetFont(const TFont& font) override {
    StandardPeer<W>::SetFont(font);
    m_textColor = font.Color();
    if (this->m_widget) SetTextColors(*this->m_widget, m_color, m_textColor);
  }

private:
  TColor m_color = clWindow;
  TColor m_textColor = clWindowText;
};

// The peers of the standard controls: the button, combo box, memo, status bar, rich edit, edit,
// check box, spin edit, scroll box, tree view and tool button; null for another kind.
std::unique_ptr<IWindowPeer> CreateControlPeer(TWinControl& control, TPeerKind kind);

} // namespace qtpeers

} // namespace jumpersetup

// Accessibility: Qt asks our factory first for every widget that stands for a control. Our own
// painted widgets and the drop-down lists get interfaces that ask the control; Qt's standard
// widgets keep Qt's interfaces, told the control's name. What the controls tell of themselves as
// it happens (the focus on a control without a window, a new name or description, news) goes
// to a reader through Qt's events.

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/guard.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_peers.h"

namespace jumpersetup {

namespace qtaccessible {

namespace {

// A text of the control's; a failure reads as nothing, reported as every failure in a call from
// the toolkit is.
QString Ask(const TControl* control, std::string (TControl::*what)() const) {
  std::string text;
  Guarded(const_cast<TControl*>(control), [&] { text = (control->*what)(); });
  return ToQString(text);
}

QAccessible::Role RoleOf(TAccessibleRole role, QAccessible::Role otherwise) {
  switch (role) {
  case TAccessibleRole::Window:
    return QAccessible::Window;
  case TAccessibleRole::Pane:
    return QAccessible::Pane;
  case TAccessibleRole::Picture:
    return QAccessible::Graphic;
  case TAccessibleRole::Label:
    return QAccessible::StaticText;
  case TAccessibleRole::Button:
    return QAccessible::Button;
  case TAccessibleRole::Splitter:
    return QAccessible::Splitter;
  case TAccessibleRole::ToolBar:
    return QAccessible::ToolBar;
  default:
    return otherwise;
  }
}

// A control without a window, drawn on its parent's widget. Its value, when it shows one, is
// also its text: the readers' only way to a value in words.
class GraphicAccessible final : public QAccessibleInterface,
                                public QAccessibleActionInterface,
                                public QAccessibleTextInterface {
public:
  GraphicAccessible(QWidget* host, TControl* control) : m_host(host), m_control(control) {}

  // The control while its parent still holds it: a freed control leaves its parent first.
  TControl* Control() const {
    const TWinControl* parent = m_host ? qtpeers::TaggedControl(m_host) : nullptr;
    return parent && parent->IndexOfControl(m_control) >= 0 ? m_control : nullptr;
  }

  bool isValid() const override { return Control() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_host ? m_host->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return m_host ? QAccessible::queryAccessibleInterface(m_host.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const TControl* control = Control();
    if (!control) return {};
    switch (t) {
    case QAccessible::Name:
      return Ask(control, &TControl::AccessibleName);
    case QAccessible::Description:
      return Ask(control, &TControl::AccessibleDescription);
    case QAccessible::Value:
      return Ask(control, &TControl::AccessibleValue);
    default:
      return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TControl* control = Control();
    if (!control) return {};
    const QRect r = ToQRect(control->BoundsRect());
    return QRect(m_host->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    const TControl* control = Control();
    return control ? RoleOf(control->AccessibleRole(), QAccessible::Graphic) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const TControl* control = Control();
    if (!control) return state;
    state.invisible = !control->Showing() || !m_host->isVisible();
    state.disabled = !control->Enabled();
    // The keyboard reaches it through the window it is drawn on, which holds the focus for it.
    const TWinControl* parent = control->Parent();
    Guarded(const_cast<TControl*>(control), [&] {
      state.focusable = parent->ChildTakesFocus(*control);
      state.focused = state.focusable && m_host->hasFocus() && parent->FocusedChild() == control;
    });
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    const TControl* control = Control();
    if (!control) return nullptr;
    if (type == QAccessible::ActionInterface && control->HasAccessibleAction())
      return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && !Value().isEmpty())
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    const TControl* control = Control();
    return control && control->HasAccessibleAction() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    TControl* control = Control();
    if (control && name == pressAction() && control->HasAccessibleAction())
      Guarded(control, [&] { control->DoAccessibleAction(); });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // The value as a text that can only be read.
  QString text(int start, int end) const override { return Value().mid(start, end - start); }
  int characterCount() const override { return int(Value().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

private:
  QString Value() const { return text(QAccessible::Value); }

  QPointer<QWidget> m_host;
  TControl* m_control; // checked against its parent's children before each use
};

// News for a screen reader's user: a notification, shown as it is made, that a reader says at
// once. Qt 6.4 has no announcement of its own to hand on, nor a change of value of an object
// without a number, and a reader cannot say its changes of name or description (Qt tells the
// object, not the new text).
class AnnouncementAccessible final : public QAccessibleInterface {
public:
  AnnouncementAccessible(QWidget* window, QString text)
      : m_window(window), m_text(std::move(text)) {}
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_window ? m_window->windowHandle() : nullptr; }
  // The application's, not the window's: a reader would say the window first, as the way to it.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(qApp);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? m_text : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

private:
  QPointer<QWidget> m_window;
  QString m_text;
};

// A form's window, its client area, or a control's painted widget.
class ControlAccessible final : public QAccessibleWidget {
public:
  explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
  ~ControlAccessible() override {
    for (const auto& [control, id] : m_graphics)
      QAccessible::deleteAccessibleInterface(id);
  }

  // The interface of a control without a window drawn on this one; null for any other.
  QAccessibleInterface* ChildFor(const TControl& graphic) const {
    (void)Children(); // registers those not yet known
    const auto known = m_graphics.find(&graphic);
    return known == m_graphics.end() ? nullptr : QAccessible::accessibleInterface(known->second);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // A control that holds the focus for one drawn on it is not itself focused.
    const TWinControl* control = Control();
    if (state.focused && control && !IsFormClient())
      Guarded(const_cast<TWinControl*>(control), [&] { state.focused = !control->FocusedChild(); });
    return state;
  }

  QAccessible::Role role() const override {
    // The main window is a frame, every other window a dialog of it.
    if (widget()->isWindow()) {
      const Qt::WindowType type = widget()->windowType();
      return type == Qt::Dialog || type == Qt::Tool ? QAccessible::Dialog : QAccessible::Window;
    }
    const TWinControl* control = Control();
    if (!control || IsFormClient()) return QAccessible::Client;
    return RoleOf(control->AccessibleRole(), QAccessible::Pane);
  }

  QString text(QAccessible::Text t) const override {
    const TWinControl* control = Control();
    if (control && !IsFormClient()) {
      QString text;
      if (t == QAccessible::Name) text = Ask(control, &TControl::AccessibleName);
      if (t == QAccessible::Description) text = Ask(control, &TControl::AccessibleDescription);
      if (t == QAccessible::Value) return Ask(control, &TControl::AccessibleValue);
      if (!text.isEmpty()) return text;
    }
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> all = Children();
    return index >= 0 && index < int(all.size()) ? all[size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> all = Children();
    const auto at = std::find(all.begin(), all.end(), child);
    return at == all.end() ? -1 : int(at - all.begin());
  }

private:
  const TWinControl* Control() const { return qtpeers::TaggedControl(widget()); }
  // A form's client area stands for the form as its window does; the window answers for it.
  bool IsFormClient() const {
    return !widget()->isWindow() && dynamic_cast<const TForm*>(Control());
  }

  // The widgets within, less a menu bar that the form does not show, then the controls without a
  // window that are drawn on this one, in their parent's order.
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> all;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      if (!child) continue;
      const auto* bar = qobject_cast<QMenuBar*>(child->object());
      if (bar && !bar->isVisibleTo(widget())) continue;
      all.push_back(child);
    }
    const TWinControl* control = Control();
    if (!control || widget()->isWindow()) return all;
    std::map<const TControl*, QAccessible::Id> kept;
    std::vector<TControl*> order;
    Guarded(const_cast<TWinControl*>(control), [&] { order = control->AccessibleOrder(); });
    for (TControl* graphic : order) {
      if (dynamic_cast<TWinControl*>(graphic) || control->IndexOfControl(graphic) < 0) continue;
      QAccessible::Id id;
      if (auto known = m_graphics.find(graphic); known != m_graphics.end()) {
        id = known->second;
        m_graphics.erase(known);
      } else {
        id = QAccessible::registerAccessibleInterface(new GraphicAccessible(widget(), graphic));
      }
      kept[graphic] = id;
      all.push_back(QAccessible::accessibleInterface(id));
    }
    // Those no longer drawn here go.
    for (const auto& [gone, id] : m_graphics)
      QAccessible::deleteAccessibleInterface(id);
    m_graphics = std::move(kept);
    return all;
  }

  mutable std::map<const TControl*, QAccessible::Id> m_graphics;
};

// A drop-down list, named by what the control says (Qt's own names it by its current text).
class ListAccessible final : public QAccessibleWidget {
public:
  explicit ListAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    const TWinControl* control = qtpeers::TaggedControl(widget());
    QString text;
    if (control && t == QAccessible::Name) text = Ask(control, &TControl::AccessibleName);
    if (control && t == QAccessible::Description)
      text = Ask(control, &TControl::AccessibleDescription);
    if (!text.isEmpty()) return text;
    if (t == QAccessible::Value || t == QAccessible::Name) return Box()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    state.collapsed = !state.expanded;
    state.editable = Box()->isEditable();
    return state;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction())
      Box()->showPopup();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// Qt's standard widgets read their name and description from the widget: each time one is shown
// it is told the control's, which may have changed since (a form's caption names its memo).
class NameKeeper : public QObject {
public:
  static NameKeeper& Instance() {
    static QPointer<NameKeeper> keeper;
    if (!keeper) keeper = new NameKeeper(qApp); // goes with the application
    return *keeper;
  }
  void Keep(QWidget* widget) {
    Tell(widget);
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Tell(static_cast<QWidget*>(watched));
    return false;
  }

  static void Tell(QWidget* widget) {
    const TWinControl* control = qtpeers::TaggedControl(widget);
    if (!control) return;
    const QString name = Ask(control, &TControl::AccessibleName);
    const QString description = Ask(control, &TControl::AccessibleDescription);
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
    if (widget->accessibleDescription() != description)
      widget->setAccessibleDescription(description);
  }

private:
  using QObject::QObject;
};

// A control's interface, when a reader can see the control: a windowed control's widget, or a
// control without a window among the children of the widget it is drawn on.
QAccessibleInterface* InterfaceOf(TControl& control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
    QWidget* widget = qtpeers::WidgetOf(*windowed);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  }
  TWinControl* parent = control.Parent();
  QWidget* host = parent ? qtpeers::ContainerOf(*parent) : nullptr;
  auto* drawnOn =
      host ? dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(host))
           : nullptr;
  return drawnOn ? drawnOn->ChildFor(control) : nullptr;
}

TEventWatch& Watch() {
  static TEventWatch watch;
  return watch;
}

void Tell(QAccessibleEvent& event) {
  if (Watch()) Watch()(event);
  QAccessible::updateAccessibility(&event);
}

// Qt tells a reader of the focus given to a widget, and its own words come after every change
// of focus: the control a widget holds the focus for is told of once they are out.
class FocusTeller : public QObject {
public:
  static void Follow() {
    static QPointer<FocusTeller> teller;
    if (teller || !qApp) return;
    teller = new FocusTeller(qApp); // goes with the application
    connect(qApp, &QApplication::focusChanged, teller, [](QWidget*, QWidget* now) {
      if (!now || !Listening()) return;
      QMetaObject::invokeMethod(
          teller, [widget = QPointer<QWidget>(now)] { TellFocusedChild(widget); },
          Qt::QueuedConnection);
    });
  }

private:
  using QObject::QObject;
  static void TellFocusedChild(QWidget* widget) {
    TWinControl* control = widget && widget->hasFocus() ? qtpeers::TaggedControl(widget) : nullptr;
    if (!control) return;
    Guarded(control, [&] {
      if (TControl* child = control->FocusedChild())
        child->NotifyAccessible(TAccessibleEvent::Focus);
    });
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !qtpeers::TaggedControl(widget)) return nullptr;
  if (auto* box = qobject_cast<QComboBox*>(widget)) return new ListAccessible(box);
  // Our own widgets (a form's window and client area, a painted control) are plain widgets.
  if (widget->metaObject() == &QWidget::staticMetaObject) return new ControlAccessible(widget);
  // Asked once for each class up from the widget's own; only the first time counts.
  if (className == QLatin1String(widget->metaObject()->className()))
    NameKeeper::Instance().Keep(widget);
  return nullptr;
}

} // namespace

bool Listening() {
  return QAccessible::isActive() || Watch();
}

void WatchEvents(TEventWatch watch) {
  Watch() = std::move(watch);
}

void Unheard(const std::function<void()>& change) {
  struct Restore {
    QAccessible::UpdateHandler handler;
    ~Restore() { QAccessible::installUpdateHandler(handler); }
  } restore{QAccessible::installUpdateHandler([](QAccessibleEvent*) {})};
  change();
}

void Install() {
  FocusTeller::Follow();
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&Factory);
}

} // namespace qtaccessible

void backend::Announce(TControl& control, const std::string& text) {
  if (!qApp || !qtaccessible::Listening() || text.empty()) return;
  TForm* form = control.GetParentForm();
  QWidget* window = form ? qtpeers::WindowOf(*form) : nullptr;
  if (!window || !window->isVisible()) return;
  // Each is an object of its own, which a reader finds as it was made, kept while a reader may
  // still ask it what it says.
  static std::deque<QAccessible::Id> recent;
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(
      new qtaccessible::AnnouncementAccessible(window, ToQString(text)));
  recent.push_back(id);
  if (recent.size() > 16) {
    QAccessible::deleteAccessibleInterface(recent.front());
    recent.pop_front();
  }
  QAccessibleEvent shown(QAccessible::accessibleInterface(id), QAccessible::ObjectShow);
  qtaccessible::Tell(shown);
}

void backend::AccessibleEvent(TControl& control, TAccessibleEvent event) {
  if (!qApp) return;
  // A standard widget keeps its own copy of the name and description: it takes the new one
  // whether or not a reader listens now, since one may ask later.
  if (event != TAccessibleEvent::Focus)
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
      if (QWidget* widget = qtpeers::WidgetOf(*windowed)) qtaccessible::NameKeeper::Tell(widget);
  if (!qtaccessible::Listening()) return;
  QAccessibleInterface* node = qtaccessible::InterfaceOf(control);
  if (!node) return;
  QAccessible::Event type = QAccessible::Focus;
  if (event == TAccessibleEvent::NameChange) type = QAccessible::NameChanged;
  if (event == TAccessibleEvent::DescriptionChange) type = QAccessible::DescriptionChanged;
  if (QObject* object = node->object()) {
    QAccessibleEvent told(object, type);
    qtaccessible::Tell(told);
  } else {
    QAccessibleEvent told(node, type);
    qtaccessible::Tell(told);
  }
}

} // namespace jumpersetup

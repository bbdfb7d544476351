#include "platform/qt/qt_exposure_first.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace jumpersetup {

namespace {

bool OnX11() {
  static const bool x11 =
      qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
  return x11;
}

class ExposureHold : public QObject {
public:
  explicit ExposureHold(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Release(); });
  }

  void Start(QWidget* window, bool showing) {
    if (m_window == window && m_showing == showing && m_timer.isActive()) return;
    EndHold(); // a later show or hide goes first in its turn: what waits, waits for it
    m_window = window;
    m_showing = showing;
    if (showing) {
      Watch(window->windowHandle());
    } else {
      // One of the others is exposed where the window was.
      for (QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible()) Watch(other->windowHandle());
    }
    // Nothing to wait for (a window not made yet, no other shown): what the hold that ended kept
    // goes now, or it would wait for the next hold's end with every repaint asked meanwhile.
    if (m_watched.empty()) return Apply();
    m_timer.start(100);
  }

  void Update(QWidget* widget, const QRect& area) {
    // Held repaints are applied by the hold's end; with none, by the next turn of the loop.
    if (m_pending.empty() || !Holding())
      QMetaObject::invokeMethod(
          this, [this] { Apply(); }, Qt::QueuedConnection);
    m_pending.push_back({widget, area});
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose) return false;
    auto* window = static_cast<QWindow*>(watched);
    // What the shown window itself was asked to repaint goes into the picture Qt is about to
    // paint for this exposure: queued, it would come after it, in a second picture.
    if (m_showing && m_window && window == m_window->windowHandle()) Apply();
    // Once Qt has answered the exposure with the window's picture.
    if (window->isExposed())
      QMetaObject::invokeMethod(
          this, [this] { Release(); }, Qt::QueuedConnection);
    return false;
  }

private:
  void Watch(QWindow* window) {
    if (!window) return;
    window->installEventFilter(this);
    m_watched.emplace_back(window);
  }

  bool Holding() const { return m_timer.isActive(); }

  // The window being shown paints them with its first picture in any case; the others wait
  // for the release.
  void Apply() {
    std::vector<std::pair<QPointer<QWidget>, QRect>> held;
    for (auto& [widget, area] : std::exchange(m_pending, {})) {
      if (!widget) continue;
      if (Holding() && !(m_showing && widget->window() == m_window))
        held.emplace_back(widget, area);
      else
        widget->update(area);
    }
    m_pending = std::move(held);
  }

  void EndHold() {
    m_timer.stop();
    m_window = nullptr;
    for (const QPointer<QWindow>& window : std::exchange(m_watched, {}))
      if (window) window->removeEventFilter(this);
  }
  void Release() {
    EndHold();
    Apply();
  }

  QPointer<QWidget> m_window;
  bool m_showing = false;
  std::vector<QPointer<QWindow>> m_watched;
  std::vector<std::pair<QPointer<QWidget>, QRect>> m_pending;
  QTimer m_timer;
};

ExposureHold* Hold() {
  static QPointer<ExposureHold> hold;
  if (!hold) hold = new ExposureHold(qApp);
  return hold;
}

} // namespace

void ExposureFirst(QWidget* window, bool showing) {
  if (window && OnX11()) Hold()->Start(window, showing);
}

void UpdateLater(QWidget* widget, const QRect& area) {
  if (OnX11())
    Hold()->Update(widget, area);
  else
    widget->update(area);
}

} // namespace jumpersetup

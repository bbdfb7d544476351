// The event loop, timers, posted tasks, screen, pointer and message boxes on Qt.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QIconEngine>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/command_line.h"
#include "platform/guard.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_startup.h"
#include "platform/qt/qt_text.h"

namespace jumpersetup {

namespace {

QApplication* gOwnApp = nullptr; // the application object we made, if the host made none
bool gQuitRequested = false;
void (*gIdleHook)() = nullptr;
bool gInIdle = false;
std::map<int, QTimer*> gTimers;
int gLastTimerId = 0;
TProgramInfo gProgram{.Name = program_invocation_short_name};
std::vector<std::string> gToolkitArguments;

// Qt's messages while it connects to the display are held back, and passed on once it has: when
// no display answers, or no plugin of the name asked for is installed, Qt ends the program with
// advice to reinstall it, which is wrong; one line that says what is missing takes their place.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> gHeldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains("platform plugin")) {
    // Qt's notes on the way say which plugins it did not find and which found no display.
    std::vector<std::string> notes;
    for (const HeldMessage& m : gHeldMessages)
      notes.push_back(m.text.toStdString());
    notes.push_back(text.toStdString());
    const std::string message = qtstartup::NoPlatformMessage(gProgram.Name, notes, &getenv);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(1);
  }
  if (type == QtFatalMsg) {
    qInstallMessageHandler(nullptr);
    QMessageLogger(context.file, context.line, context.function, context.category)
        .fatal("%s", qUtf8Printable(text));
  }
  gHeldMessages.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

void PassHeldMessagesOn() {
  for (const HeldMessage& m : std::exchange(gHeldMessages, {})) {
    QMessageLogger logger(m.file, m.line, m.function, m.category);
    switch (m.type) {
    case QtDebugMsg:
      logger.debug("%s", qUtf8Printable(m.text));
      break;
    case QtInfoMsg:
      logger.info("%s", qUtf8Printable(m.text));
      break;
    case QtWarningMsg:
      logger.warning("%s", qUtf8Printable(m.text));
      break;
    default:
      logger.critical("%s", qUtf8Printable(m.text));
      break;
    }
  }
}

// Without a window system the program's output is its own report: Qt's notes on its set-up
// (no runtime folder, a window that cannot be raised) stay out of it, its errors do not.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The system colours as the desktop has them: from the palette Qt gives the application, which
// is the desktop theme's, else the style's own.
std::vector<TColor> DesktopColors(const QPalette& palette) {
  auto role = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
    const QColor c = palette.color(group, role);
    return RGB(c.red(), c.green(), c.blue());
  };
  return {
      role(QPalette::Button),                         // clScrollBar
      role(QPalette::Dark),                           // clBackground
      role(QPalette::Highlight),                      // clActiveCaption
      role(QPalette::Mid),                            // clInactiveCaption
      role(QPalette::Window),                         // clMenu
      role(QPalette::Base),                           // clWindow
      role(QPalette::Shadow),                         // clWindowFrame
      role(QPalette::WindowText),                     // clMenuText
      role(QPalette::WindowText),                     // clWindowText
      role(QPalette::HighlightedText),                // clCaptionText
      role(QPalette::Button),                         // clActiveBorder
      role(QPalette::Window),                         // clInactiveBorder
      role(QPalette::Dark),                           // clAppWorkSpace
      role(QPalette::Highlight),                      // clHighlight
      role(QPalette::HighlightedText),                // clHighlightText
      role(QPalette::Window),                         // clBtnFace: a window's background
      role(QPalette::Dark),                           // clBtnShadow
      role(QPalette::WindowText, QPalette::Disabled), // clGrayText
      role(QPalette::ButtonText),                     // clBtnText
      role(QPalette::WindowText, QPalette::Inactive), // clInactiveCaptionText
      role(QPalette::Light),                          // clBtnHighlight
      role(QPalette::Shadow),                         // cl3DDkShadow
      role(QPalette::Midlight),                       // cl3DLight
      role(QPalette::ToolTipText),                    // clInfoText
      role(QPalette::ToolTipBase),                    // clInfoBk
  };
}

// What we paint takes the desktop's colours, as Qt's own widgets beside it do, and takes them
// anew when the desktop changes them.
class PaletteWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
      SetSystemColors(DesktopColors(QGuiApplication::palette()));
      if (Screen) Guarded(nullptr, [] { Screen->SystemColorsChanged(); });
    }
    return false;
  }
};

// Where the pointer is, as the pointer events over our windows say: the server is asked only
// once it has left them. The event being handled says where the pointer was when it moved, which
// is what a handler of the move wants to know; asking the server costs a round trip and may
// answer with a later place.
std::optional<QPoint> gPointer;

class PointerWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Enter:
      if (auto* pointer = dynamic_cast<QSinglePointEvent*>(event))
        gPointer = pointer->globalPosition().toPoint();
      break;
    case QEvent::Leave:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
        gPointer.reset();
      break;
    default:
      break;
    }
    return false;
  }
};

void RunIdleHook() {
  if (!gIdleHook || gInIdle) return;
  gInIdle = true;
  gIdleHook();
  gInIdle = false;
}

// An icon from PNG images embedded in the program, one per size, decoded when a window first
// asks for it. Looking the icon up in the installed icon themes instead reads every theme's index
// at start-up, a quarter of the program's start-up work.
class EmbeddedIconEngine final : public QIconEngine {
public:
  explicit EmbeddedIconEngine(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      m_paths.push_back(":/" + ToQString(name));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const QPixmap& image : Images())
      sizes.push_back(image.size());
    return sizes;
  }
  // The image of that size, else the largest scaled to fit.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QPixmap* largest = nullptr;
    for (const QPixmap& image : Images()) {
      if (image.size() == size) return image;
      if (!largest || image.width() > largest->width()) largest = &image;
    }
    return largest ? largest->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : QPixmap();
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QIconEngine* clone() const override { return new EmbeddedIconEngine(*this); }
  bool isNull() override { return m_paths.isEmpty(); }

private:
  const QList<QPixmap>& Images() {
    if (!m_decoded) {
      m_decoded = true;
      for (const QString& path : m_paths)
        if (QPixmap image(path, "PNG"); !image.isNull()) m_images.push_back(image);
    }
    return m_images;
  }

  QStringList m_paths;
  bool m_decoded = false;
  QList<QPixmap> m_images;
};

// Gives the windows the program's icon once the program is first idle after one of them has
// painted, behind what that moment asked to be painted: decoding the icon is no part of the
// first complete picture, and the window manager shows it whenever it comes.
void IconAfterFirstPicture() {
  auto* waiting = new QObject(qApp);
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   waiting, [waiting] {
                     const QWindowList windows = QGuiApplication::topLevelWindows();
                     if (std::none_of(windows.begin(), windows.end(),
                                      [](QWindow* window) { return window->isExposed(); }))
                       return;
                     delete waiting; // asks once
                     QMetaObject::invokeMethod(
                         qApp,
                         [] {
                           QGuiApplication::setWindowIcon(
                               QIcon(new EmbeddedIconEngine(gProgram.IconResources)));
                         },
                         Qt::QueuedConnection);
                   });
}

} // namespace

namespace backend {

std::span<const TToolkitOption> ToolkitOptions() {
  return qtstartup::Options();
}

void SetProgram(const TProgramInfo& program, std::vector<std::string> toolkitArguments) {
  gProgram = program;
  gToolkitArguments = std::move(toolkitArguments);
}

void Initialize(TWindowSystem windowSystem) {
  static bool done = false;
  if (done) return;
  done = true;
  // Qt's own dispatcher announces blocking only once no posted event is pending, which is what
  // idle means here; the GLib one announces it before every wait.
  setenv("QT_NO_GLIB", "1", 1);
  if (!qApp) {
    if (windowSystem == TWindowSystem::None) qInstallMessageHandler(&OnlyQtErrors);
    // Qt's offscreen platform measures and draws text as the others do, on no screen.
    std::string platform =
        windowSystem == TWindowSystem::None ? "offscreen" : qtstartup::ChoosePlatform(&getenv);
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    // Qt keeps argc and argv for the application's life.
    static std::vector<std::string> args;
    static std::vector<char*> argv;
    static int argc;
    args.push_back(gProgram.Name);
    args.insert(args.end(), gToolkitArguments.begin(), gToolkitArguments.end());
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    argc = int(args.size());
    QtMessageHandler previous = qInstallMessageHandler(&HoldMessage);
    gOwnApp = new QApplication(argc, argv.data());
    qInstallMessageHandler(previous);
    PassHeldMessagesOn();
    // The window manager takes a moment to tell the frame of a main window; the fonts, which the
    // first window needs too, load meanwhile.
    if (windowSystem == TWindowSystem::Display && jumpersetup::AskFrameAhead(Qt::Window))
      QFontDatabase::families();
    if (qtstartup::CompositorPlacesWindows(QGuiApplication::platformName().toStdString()))
      std::fprintf(stderr,
                   "%s: on Wayland the compositor places the popups and may not keep them on top\n",
                   gProgram.Name.c_str());
    QCoreApplication::setApplicationVersion(ToQString(gProgram.Version));
    if (!gProgram.DesktopFileName.empty())
      QGuiApplication::setDesktopFileName(ToQString(gProgram.DesktopFileName));
  }
  QApplication::setQuitOnLastWindowClosed(false);
  InstallQtText();
  SetSystemColors(DesktopColors(QGuiApplication::palette()));
  qApp->installEventFilter(new PaletteWatch(qApp));
  qApp->installEventFilter(new PointerWatch(qApp));
  qtpeers::WatchFocus();
  qtaccessible::Install();
  WatchFrames(&qtpeers::FormFramed);
  // A new screen size reaches every form, which may move its window back onto the screen.
  auto tell = [] {
    if (Screen) Screen->SizeChanged();
  };
  auto watch = [tell](QScreen* screen) {
    if (screen) QObject::connect(screen, &QScreen::geometryChanged, qApp, tell);
  };
  watch(QGuiApplication::primaryScreen());
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp,
                   [watch, tell](QScreen* screen) {
                     watch(screen);
                     tell();
                   });
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   qApp, &RunIdleHook);
  if (gOwnApp && !gProgram.IconResources.empty()) IconAfterFirstPicture();
}

void Finalize() {
  DropFrameQuestions();
  for (auto& [id, timer] : gTimers)
    delete timer;
  gTimers.clear();
  delete gOwnApp;
  gOwnApp = nullptr;
}

void RunLoop() {
  if (gQuitRequested) return;
  QApplication::exec();
}

void Quit() {
  gQuitRequested = true;
  QCoreApplication::exit(0);
}

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetIdleHook(void (*hook)()) {
  gIdleHook = hook;
}

void PostTask(std::function<void()> task) {
  QMetaObject::invokeMethod(
      qApp, [task = std::move(task)] { Guarded(nullptr, task); }, Qt::QueuedConnection);
}

int StartTimer(unsigned milliseconds, std::function<void()> tick) {
  if (!qApp || milliseconds > unsigned(INT32_MAX)) return 0;
  auto* timer = new QTimer(qApp);
  timer->setInterval(int(milliseconds));
  QObject::connect(timer, &QTimer::timeout, timer,
                   [tick = std::move(tick)] { Guarded(nullptr, tick); });
  timer->start();
  if (!timer->isActive()) {
    delete timer;
    return 0;
  }
  gTimers[++gLastTimerId] = timer;
  return gLastTimerId;
}

void StopTimer(int timerId) {
  auto it = gTimers.find(timerId);
  if (it == gTimers.end()) return;
  // The timer may be the one whose tick is running now.
  it->second->stop();
  it->second->deleteLater();
  gTimers.erase(it);
}

TRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? FromQRect(screen->geometry()) : TRect{0, 0, 1024, 768};
}

TRect WorkArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? FromQRect(screen->availableGeometry()) : TRect{0, 0, 1024, 768};
}

void AskFrameAhead(TWindowFrame frame, TWindowRole role) {
  if (!qApp) return;
  QWidget* owner = nullptr;
  if (role == TWindowRole::Secondary) {
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main) return;
    main->HandleNeeded();
    owner = qtpeers::WindowOf(*main);
    if (!owner) return;
  }
  jumpersetup::AskFrameAhead(qtpeers::WindowFlagsOf(frame, role, false), owner);
}

TPoint CursorPos() {
  const QPoint p = gPointer ? *gPointer : QCursor::pos();
  return {p.x(), p.y()};
}

std::optional<std::vector<uint8_t>> ReadResource(const std::string& name) {
  QFile file(":/" + ToQString(name));
  if (name.empty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  QMessageBox box;
  box.setText(ToQString(text));
  // The text can be selected and copied, to pass an error message on.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.setWindowTitle(ToQString(caption));
  switch (flags & 0xF0) {
  case MB_ICONERROR:
    box.setIcon(QMessageBox::Critical);
    break;
  case MB_ICONQUESTION:
    box.setIcon(QMessageBox::Question);
    break;
  case MB_ICONWARNING:
    box.setIcon(QMessageBox::Warning);
    break;
  case MB_ICONINFORMATION:
    box.setIcon(QMessageBox::Information);
    break;
  default:
    break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int id;
  };
  std::vector<Choice> choices;
  switch (flags & 0xF) {
  case MB_OKCANCEL:
    choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    break;
  case MB_ABORTRETRYIGNORE:
    choices = {{QMessageBox::Abort, IDABORT},
               {QMessageBox::Retry, IDRETRY},
               {QMessageBox::Ignore, IDIGNORE}};
    break;
  case MB_YESNOCANCEL:
    choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    break;
  case MB_YESNO:
    choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    break;
  case MB_RETRYCANCEL:
    choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    break;
  default:
    choices = {{QMessageBox::Ok, IDOK}};
    break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices)
    buttons |= c.button;
  box.setStandardButtons(buttons);
  size_t defaultIndex = (flags >> 8) & 0xF;
  if (defaultIndex < choices.size()) box.setDefaultButton(choices[defaultIndex].button);
  if (flags & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (flags & MB_SETFOREGROUND) {
    // Also for a program in the background: raised, and activation asked for the standard way
    // (on X11 a _NET_ACTIVE_WINDOW request once the box is mapped); the window manager decides.
    box.show();
    box.raise();
    box.activateWindow();
  }
  int answer = box.exec();
  for (const Choice& c : choices)
    if (answer == c.button) return c.id;
  return choices.size() > 1 ? IDCANCEL : IDOK;
}

std::optional<TFileDialogAnswer> ShowFileDialog(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), ToQString(request.Title));
  const bool save = request.Kind == TFileDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
  // The names as the program gave them; Qt reads the patterns from the parentheses it hides.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  for (const TFileFilter& filter : request.Filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.Patterns)
      patterns << ToQString(pattern);
    filters << ToQString(filter.Name) + " (" + patterns.join(' ') + ")";
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[std::clamp(request.FilterIndex, 1, int(filters.size())) - 1]);
  }
  if (!request.InitialDir.empty()) dialog.setDirectory(ToQString(request.InitialDir));
  if (!request.FileName.empty()) dialog.selectFile(ToQString(request.FileName));
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.DefaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The filter chosen, as the dialog names it: whole, or as shown, without the patterns it hides.
  const QString chosen = dialog.selectedNameFilter();
  int index = request.FilterIndex;
  for (int i = 0; i < int(filters.size()); ++i)
    if (filters[i] == chosen || ToQString(request.Filters[size_t(i)].Name) == chosen) index = i + 1;
  return TFileDialogAnswer{FromQString(dialog.selectedFiles().front()), index};
}

std::optional<TColor> ShowColorDialog(TColor color) {
  QColorDialog dialog(ToQColor(color), QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor chosen = dialog.selectedColor();
  return RGB(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace backend

} // namespace jumpersetup

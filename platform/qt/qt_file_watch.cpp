// File change notices from Qt's file system watcher.

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/backend.h"
#include "platform/guard.h"
#include "platform/qt/qt_convert.h"

namespace jumpersetup {

namespace {

// How long changes must rest before they count as settled: an editor's save is done by then.
constexpr int kSettleMilliseconds = 100;

class QtFileWatchPeer final : public IFileWatchPeer {
public:
  explicit QtFileWatchPeer(std::function<void()> settled) : m_settled(std::move(settled)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSettleMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      Rewatch();
      Guarded(nullptr, m_settled);
    });
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this] { m_timer.start(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                     [this] { m_timer.start(); });
  }

  void SetFiles(const std::vector<std::string>& paths) override {
    if (const QStringList all = m_watcher.files() + m_watcher.directories(); !all.isEmpty())
      m_watcher.removePaths(all);
    m_files.clear();
    for (const std::string& path : paths)
      m_files.push_back(ToQString(path));
    Rewatch();
  }

private:
  // A file renamed over or removed drops out of the watcher, and a file not yet there cannot be
  // watched: their folders tell when they come, and they are watched again from then on.
  void Rewatch() {
    for (const QString& file : m_files) {
      const QFileInfo info(file);
      if (const QString folder = info.absolutePath();
          !m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
      if (info.exists() && !m_watcher.files().contains(file)) m_watcher.addPath(file);
    }
  }

  std::function<void()> m_settled;
  QStringList m_files;
  QFileSystemWatcher m_watcher;
  QTimer m_timer;
};

} // namespace

namespace backend {

std::unique_ptr<IFileWatchPeer> CreateFileWatcher(std::function<void()> settled) {
  return std::make_unique<QtFileWatchPeer>(std::move(settled));
}

} // namespace backend

} // namespace jumpersetup

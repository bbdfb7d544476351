#include "platform/qt/qt_text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <map>

#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFont ToQFont(const TFont& font) {
  QFont f(InstalledFamily(font.Name()));
  // Within what a font may be, whatever the height holds.
  const int height = std::clamp(font.Height(), -TFont::MaxHeight, TFont::MaxHeight);
  if (height < 0) {
    f.setPixelSize(-height); // the character height
  } else if (height > 0) {
    // The cell height: shrink the character until the cell fits.
    f.setPixelSize(height);
    const int cell = QFontMetrics(f).height();
    if (cell > height) f.setPixelSize(std::max(1, height * height / cell));
  } else {
    f.setPixelSize(11); // 0 asks for the default size
  }
  const TFontStyles style = font.Style();
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  return f;
}

void RequireApplication() {
  if (!qGuiApp) throw Exception("Text cannot be measured or drawn before the application exists");
}

class TQtTextBackend final : public TTextBackend {
public:
  TTextSize Measure(const TFont& font, std::string_view text) override {
    RequireApplication();
    const QFontMetrics metrics(ToQFont(font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
  }

  void Draw(const TSurface& surface, const TRect& clip, int x, int y, const TFont& font,
            std::string_view text) override {
    RequireApplication();
    // Paint straight into the surface's memory: no copy in or out.
    // Qt's RGB32 keeps byte x at 255, as our pixels have it.
    QImage image(reinterpret_cast<uchar*>(surface.Bits), surface.Width, surface.Height,
                 qsizetype(surface.Stride) * 4, QImage::Format_RGB32);
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    QPainter painter(&image);
    painter.setClipRect(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()));
    painter.setFont(qfont);
    const TColor c = ColorToRGB(font.Color());
    painter.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    painter.drawText(QPoint(x, y + metrics.ascent()), ToQString(text));
  }
};

} // namespace

void InstallQtText() {
  SetTextBackend(std::make_unique<TQtTextBackend>());
}

// Asked for a face that is not installed, Qt has fontconfig sort every font for a fallback before
// it tries any substitute, some 4 M instructions per face; asked for an installed family, it
// goes straight to it.
QString InstalledFamily(const std::string& name) {
  static std::map<std::string, QString> resolved;
  if (auto it = resolved.find(name); it != resolved.end()) return it->second;
  static const QHash<QString, QStringList> standIns = {
      {"ms sans serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
      {"tahoma", {"DejaVu Sans", "Liberation Sans"}},
      {"verdana", {"DejaVu Sans", "Liberation Sans"}},
  };
  const QString face = QString::fromStdString(name);
  QString family = face;
  if (const auto candidates = standIns.find(face.toLower()); candidates != standIns.end()) {
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(face, Qt::CaseInsensitive))
      for (const QString& candidate : *candidates)
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
          family = candidate;
          break;
        }
  }
  return resolved.emplace(name, family).first->second;
}

} // namespace jumpersetup

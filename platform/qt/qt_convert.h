#pragma once
// Conversions between our value types and Qt's.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/qt/qt_text.h"
#include "platform/types.h"

namespace jumpersetup {

inline QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string FromQString(const QString& text) {
  return text.toUtf8().toStdString();
}
inline QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}
inline TRect FromQRect(const QRect& r) {
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

inline QColor ToQColor(TColor color) {
  TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A negative height is the character height in pixels, a positive one the whole cell. Worked out
// in 64 bits and kept within what a font may be, whatever the height holds.
inline QFont ToQFont(const TFont& font) {
  QFont q(InstalledFamily(font.Name()));
  const int64_t height = font.Height();
  const int64_t pixels = height < 0 ? -height : (height * 4 + 2) / 5;
  q.setPixelSize(int(std::clamp<int64_t>(pixels, 1, TFont::MaxHeight)));
  q.setBold(font.Style().Contains(fsBold));
  q.setItalic(font.Style().Contains(fsItalic));
  q.setUnderline(font.Style().Contains(fsUnderline));
  q.setStrikeOut(font.Style().Contains(fsStrikeOut));
  return q;
}

} // namespace jumpersetup

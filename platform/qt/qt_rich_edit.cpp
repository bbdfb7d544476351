#include "platform/qt/qt_rich_edit.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/qt_convert.h"

namespace jumpersetup {

namespace qtpeers {

void ShowRuns(QTextEdit& edit, const std::vector<TRichRun>& runs, TColor background) {
  QTextDocument* document = edit.document();
  document->clear();
  QTextCursor cursor(document);
  for (const TRichRun& run : runs) {
    QTextCharFormat format;
    // A run without a font of its own keeps the control's.
    if (!run.FontName.empty()) format.setFontFamilies({InstalledFamily(run.FontName)});
    // Sizes in pixels at the resolution the layouts are made for, as everywhere else.
    format.setProperty(QTextFormat::FontPixelSize, Round(run.Size * TFont::PixelsPerInch / 72));
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    format.setForeground(ToQColor(ReadableTextColor(run.Color, background)));
    // A "\n" in the text starts a new paragraph.
    cursor.insertText(ToQString(run.Text), format);
  }
  edit.moveCursor(QTextCursor::Start);
}

} // namespace qtpeers

} // namespace jumpersetup

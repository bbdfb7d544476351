// What the rich-text control's window really shows, read back from the Qt widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/rich_edit.h"

namespace jumpersetup {

namespace {

// One stretch of text in a single look, reduced to what the test compares. A paragraph break is an
// entry of its own, with "\n" as text, no colour and size 0.
struct Shown {
  std::string text;
  bool bold;
  std::string color; // #rrggbb
  // RTF sizes are half points and the widget's are pixels at 96 to the inch: \fs24 is 12 points or
  // 16 pixels, and \fs32 is 16 points, 21.33 pixels, shown as 21.
  int pixelSize;
  bool italic = false, underline = false;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shown.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{\"" << s.text << "\", " << (s.bold ? "bold" : "regular") << ", " << s.color << ", "
       << s.pixelSize << "px" << (s.italic ? ", italic" : "") << (s.underline ? ", underlined" : "")
       << "}";
}

// Searches all widgets of the application for the text widget that belongs to this control. The
// result is null while the control has no window, so callers check it before use.
QTextEdit* WidgetOf(TRichEdit& edit) {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* text = qobject_cast<QTextEdit*>(widget); text && qtpeers::ControlOf(text) == &edit)
      return text;
  return nullptr;
}

// The fragments of the widget's document, paragraph by paragraph ("\n" between paragraphs).
std::vector<Shown> ShownRuns(QTextEdit& widget) {
  std::vector<Shown> shown;
  for (QTextBlock block = widget.document()->begin(); block.isValid(); block = block.next()) {
    // The break goes in before every block but the first, so text of one paragraph gives no break
    // at all.
    if (block != widget.document()->begin()) shown.push_back({"\n", false, "", 0});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      shown.push_back({fragment.text().toStdString(), format.font().bold(),
                       format.foreground().color().name().toStdString(), format.font().pixelSize(),
                       format.font().italic(), format.font().underline()});
    }
  }
  return shown;
}

// The colour table has no empty first entry, so \cf0 is the grey #404040 and \cf1 the yellow
// #ffff40.
const char* const kRtf =
    "{\\rtf1\\deff0{\\fonttbl{\\f0 Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255"
    "\\blue64;}\\fs32\\cf0{\\b Title}\\par\\fs24{\\cf1\\b Yellow} body {\\i slanted}{\\ul "
    "lined}}";

} // namespace

TEST(RichEdit, TheWindowShowsTheRunsInTheirLooks) {
  TForm form(nullptr);
  auto* edit = new TRichEdit(&form);
  edit->SetParent(&form);
  edit->SetReadOnly(true);
  edit->SetScrollBars(ssVertical);
  // 14540253 is 0xDDDDDD. Its three bytes are equal, so the expected "#dddddd" does not depend on
  // their order.
  edit->SetColor(TColor(14540253));
  edit->LoadRichText(kRtf); // before the window exists
  // Creates the window. All that was set above has to be carried over to the new widget at this
  // point.
  form.HandleNeeded();
  QTextEdit* widget = WidgetOf(*edit);
  ASSERT_NE(widget, nullptr);

  const std::vector<Shown> expected = {
      {"Title", true, "#404040", 21},
      {"\n", false, "", 0},
      {"Yellow", true, "#ffff40", 16},
      {" body ", false, "#404040", 16},
      {"slanted", false, "#404040", 16, true, false},
      {"lined", false, "#404040", 16, false, true},
  };
  EXPECT_EQ(ShownRuns(*widget), expected);
  EXPECT_EQ(widget->toPlainText().toStdString(), "Title\nYellow body slantedlined");
  EXPECT_EQ(edit->Text(), "Title\nYellow body slantedlined");
  // Verdana, or the installed font that stands in for it.
  const QStringList families =
      widget->document()->begin().begin().fragment().charFormat().fontFamilies().toStringList();
  // Exactly one family is expected, the one InstalledFamily picks on this machine, so the test
  // passes with or without Verdana.
  EXPECT_EQ(families, QStringList{InstalledFamily("Verdana")});
  EXPECT_TRUE(QFontDatabase::families().contains(families.value(0)));
  EXPECT_TRUE(widget->isReadOnly());
  EXPECT_EQ(widget->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(widget->palette().color(QPalette::Base).name().toStdString(), "#dddddd");

  // Loading again replaces the content; the settings follow while the window exists.
  edit->LoadRichText("{\\rtf1 plain}");
  // The same widget pointer is read again below, so these calls have to change the existing widget
  // rather than replace it.
  edit->SetReadOnly(false);
  edit->SetScrollBars(ssNone);
  edit->SetColor(clWhite);
  EXPECT_EQ(widget->toPlainText().toStdString(), "plain");
  EXPECT_FALSE(widget->isReadOnly());
  EXPECT_EQ(widget->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(widget->palette().color(QPalette::Base).name().toStdString(), "#ffffff");
}

} // namespace jumpersetup

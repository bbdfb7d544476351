// What a window really shows once Qt has painted it: our controls' pixels at their places, only
// the invalid area painted again, nothing outside it touched, what controls do at their first
// paint already in the first picture, hidden controls given a window only once shown, and the
// desktop's colours with text that reads on every background.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/custom_panel.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

QWidget* WindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == title) return w;
  return nullptr;
}

// What the window system was last given to show.
QImage Shown(QWidget* window) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(window->winId())
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

TColor ColorAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// A windowless control in one colour, with a dark corner that shows where its origin went.
class TSwatch : public TGraphicControl {
  T_CLASS(TSwatch)
public:
  TSwatch(TWinControl* parent, TRect bounds, TColor color) : TGraphicControl(parent), Color(color) {
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    SetParent(parent);
  }
  void Paint() override {
    Canvas().Brush().SetColor(Color);
    Canvas().FillRect(Rect(0, 0, Width(), Height()));
    Canvas().SetPixel(0, 0, clBlack);
  }
  TColor Color;
};

// A panel that notes the area of each paint it is asked for.
class TNotingPanel : public TCustomPanel {
public:
  using TCustomPanel::TCustomPanel;
  void Paint() override {
    Painted.push_back(Canvas().ClipRect());
    TCustomPanel::Paint();
  }
  std::vector<TRect> Painted;
};

// A form with a panel (its own window, holding a swatch) between two swatches of the form.
struct WindowPaintFixture : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(Application);
  TNotingPanel* panel = new TNotingPanel(form.get());
  TSwatch* left = new TSwatch(form.get(), Bounds(10, 40, 30, 20), clRed);
  TSwatch* right = new TSwatch(form.get(), Bounds(160, 40, 30, 20), clBlue);
  TSwatch* inner = nullptr;

  WindowPaintFixture() {
    form->SetCaption("Painted");
    form->SetBorderStyle(bsNone);
    form->SetColor(clWhite);
    form->SetBounds(0, 0, 200, 100);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clYellow);
    panel->SetBounds(60, 20, 80, 60);
    panel->SetParent(form.get());
    inner = new TSwatch(panel, Bounds(20, 10, 16, 12), clLime);
    form->Show();
    RunLoopFor(50);
  }

  QImage Shown() const { return jumpersetup::Shown(WindowTitled("Painted")); }
  // The same controls painted into a bitmap of our own.
  static TColor Expected(int x, int y) {
    if (Bounds(10, 40, 30, 20).Contains({x, y})) return x == 10 && y == 40 ? clBlack : clRed;
    if (Bounds(160, 40, 30, 20).Contains({x, y})) return x == 160 && y == 40 ? clBlack : clBlue;
    if (Bounds(80, 30, 16, 12).Contains({x, y})) return x == 80 && y == 30 ? clBlack : clLime;
    if (Bounds(60, 20, 80, 60).Contains({x, y})) return clYellow;
    return clWhite;
  }
};

TEST_F(WindowPaintFixture, TheWindowShowsEachControlAtItsPlace) {
  const QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(200, 100));
  int wrong = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (ColorAt(shown, x, y) != Expected(x, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST_F(WindowPaintFixture, RenderingTheWindowElsewhereShowsTheSame) {
  // Into an image like a window's own buffer (painted directly), and into one of another kind.
  for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    QImage target(200, 100, format);
    target.fill(Qt::transparent);
    WindowTitled("Painted")->render(&target);
    const QImage shown = target.convertToFormat(QImage::Format_ARGB32);
    int wrong = 0, seeThrough = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        if (ColorAt(shown, x, y) != Expected(x, y)) ++wrong;
        if (qAlpha(shown.pixel(x, y)) != 255) ++seeThrough;
      }
    EXPECT_EQ(wrong, 0) << format;
    EXPECT_EQ(seeThrough, 0) << format;
  }
}

TEST_F(WindowPaintFixture, AnInvalidChildIsTheOnlyAreaPaintedAgain) {
  panel->Painted.clear();
  inner->Color = clFuchsia;
  inner->Invalidate();
  RunLoopFor(30);
  EXPECT_EQ(panel->Painted, (std::vector<TRect>{Bounds(20, 10, 16, 12)}));
  EXPECT_EQ(ColorAt(Shown(), 85, 35), clFuchsia);
}

TEST_F(WindowPaintFixture, TakingOrLosingTheFocusPaintsNothingTheControlDidNotAsk) {
  // A control repaints what its focus changes itself; the window's activation gives a control
  // the focus just after the window's first picture.
  auto* button = new TButton(form.get());
  button->SetBounds(0, 0, 20, 10);
  button->SetParent(form.get());
  RunLoopFor(30);
  panel->Painted.clear();
  panel->SetFocus();
  RunLoopFor(30);
  ASSERT_TRUE(panel->Focused());
  button->SetFocus();
  RunLoopFor(30);
  ASSERT_FALSE(panel->Focused());
  EXPECT_TRUE(panel->Painted.empty());
}

TEST_F(WindowPaintFixture, PaintingTwoAreasLeavesTheWindowBetweenThemAlone) {
  // The panel lies between the two swatches, inside the rectangle around both: the form must not
  // paint over it, since Qt paints the panel again only where it is invalid itself.
  const QImage before = Shown();
  panel->Painted.clear();
  left->Color = clMaroon;
  right->Color = clNavy;
  left->Invalidate();
  right->Invalidate();
  RunLoopFor(30);
  const QImage after = Shown();
  EXPECT_TRUE(panel->Painted.empty());
  EXPECT_EQ(ColorAt(after, 20, 50), clMaroon);
  EXPECT_EQ(ColorAt(after, 170, 50), clNavy);
  int changedOutside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (!Bounds(10, 40, 30, 20).Contains({x, y}) && !Bounds(160, 40, 30, 20).Contains({x, y}) &&
          after.pixel(x, y) != before.pixel(x, y))
        ++changedOutside;
  EXPECT_EQ(changedOutside, 0);
}

// Centres itself in its parent at every paint and adds an entry to its form's menu at the first,
// as the board image and its circles do.
class TSettling : public TCustomPanel {
public:
  using TCustomPanel::TCustomPanel;
  void Paint() override {
    ++Paints;
    SetBounds((Parent()->ClientWidth() - Width()) / 2, (Parent()->ClientHeight() - Height()) / 2,
              Width(), Height());
    if (!FPainted) {
      auto* item = new TMenuItem(Owner());
      item->SetCaption("&Settings");
      GetParentForm()->Menu()->Items()->Add(item);
      FPainted = true;
    }
    TCustomPanel::Paint();
  }
  int Paints = 0;

private:
  bool FPainted = false;
};

// Notes, at each paint, how many entries the window's menu bar shows.
class TMenuWatch : public TSwatch {
public:
  TMenuWatch(TWinControl* parent, TRect bounds) : TSwatch(parent, bounds, clGreen) {}
  void Paint() override {
    QWidget* window = WindowTitled("Settling");
    QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    MenuEntries.push_back(bar ? int(bar->actions().size()) : -1);
    TSwatch::Paint();
  }
  std::vector<int> MenuEntries;
};

TEST(WindowPaint, WhatControlsDoAtTheirFirstPaintIsInTheWindowsFirstPicture) {
  TForm form(Application);
  form.SetCaption("Settling");
  form.SetBorderStyle(bsNone);
  form.SetColor(clWhite);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  form.SetMenu(menu);
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  auto* settling = new TSettling(&form);
  settling->SetBevelOuter(bvNone);
  settling->SetColor(clBlue);
  settling->SetBounds(0, 0, 40, 20);
  settling->SetParent(&form);
  // Partly under the control's first place: a second paint, for where the control was, would
  // paint it again.
  auto* watch = new TMenuWatch(&form, Bounds(30, 5, 20, 10));
  form.Show();
  RunLoopFor(80);
  EXPECT_EQ(settling->BoundsRect(), Bounds(80, 40, 40, 20));
  EXPECT_EQ(watch->MenuEntries, std::vector<int>{2}); // painted once, with the new entry shown
  EXPECT_EQ(settling->Paints, 2);                     // once ahead, once in the window

  // Moved while the window paints, it shows at its new place once that paint is over.
  form.SetClientWidth(300);
  RunLoopFor(80);
  EXPECT_EQ(settling->BoundsRect(), Bounds(130, 40, 40, 20));
  const QImage shown = Shown(WindowTitled("Settling"));
  const int menuBar = shown.height() - 100;
  EXPECT_EQ(ColorAt(shown, 150, menuBar + 50), clBlue);
  EXPECT_EQ(ColorAt(shown, 100, menuBar + 50), clWhite); // where it was
}

TEST(WindowPaint, AHiddenControlGetsItsWindowWhenItIsFirstShown) {
  TForm form(Application), other(Application);
  form.SetCaption("Lazy");
  other.SetCaption("Other");
  auto* shown = new TButton(&form);
  shown->SetParent(&form);
  auto* hidden = new TPanel(&form);
  hidden->SetVisible(false);
  hidden->SetParent(&form);
  auto* list = new TComboBox(&form);
  list->Items().SetItems({"one", "two"});
  list->SetItemIndex(1);
  list->SetParent(hidden);
  auto* moved = new TPanel(&form); // hidden, then shown on another form, as a popup's panel is
  moved->SetVisible(false);
  moved->SetParent(&form);
  form.Show();
  other.Show();
  RunLoopFor(20);
  EXPECT_TRUE(shown->HandleAllocated());
  EXPECT_FALSE(hidden->HandleAllocated());
  EXPECT_FALSE(list->HandleAllocated());

  hidden->Show();
  RunLoopFor(20);
  auto* box = WindowTitled("Lazy")->findChild<QComboBox*>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->currentText(), "two"); // made with the state the control already had

  moved->SetParent(&other);
  EXPECT_FALSE(moved->HandleAllocated());
  moved->Show();
  bool onOther = false;
  for (QWidget* w : WindowTitled("Other")->findChildren<QWidget*>())
    onOther = onOther || (qtpeers::ControlOf(w) == moved && w->isVisible());
  EXPECT_TRUE(onOther);
}

// A window's own widget is never given a font taller than the largest a font may be, whatever
// the control's height holds.
TEST(WindowPaint, AWidgetsFontIsNoTallerThanTheLargest) {
  TForm form(nullptr);
  form.SetCaption("Fonts");
  const struct {
    int Height, Pixels;
  } cases[] = {{INT_MIN, TFont::MaxHeight},
               {-TFont::MaxHeight - 1, TFont::MaxHeight},
               {-TFont::MaxHeight, TFont::MaxHeight},
               {-13, 13},
               {INT_MAX, TFont::MaxHeight}};
  std::vector<TButton*> buttons;
  for (const auto& c : cases) {
    auto* button = new TButton(&form);
    button->SetParentFont(false);
    button->Font().SetHeight(c.Height);
    button->SetParent(&form);
    buttons.push_back(button);
  }
  form.Show();
  RunLoopFor(20);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Height);
    QWidget* widget = nullptr;
    for (QWidget* w : WindowTitled("Fonts")->findChildren<QWidget*>())
      if (qtpeers::ControlOf(w) == buttons[i]) widget = w;
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->font().pixelSize(), cases[i].Pixels);
  }
}

} // namespace

// The greatest contrast any pixel of the area has with the pixel at its top-left corner, its
// background: that of the core of the text's strokes.
double TextContrast(const QImage& image, const TRect& area) {
  const TColor background = ColorAt(image, area.Left, area.Top);
  double most = 1;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      most = std::max(most, ContrastRatio(ColorAt(image, x, y), background));
  return most;
}

TEST(WindowPaint, WhatWePaintTakesTheDesktopsColoursAndTextReadsOnEveryBackground) {
  const QPalette before = QApplication::palette();
  TForm form(Application);
  form.SetCaption("Themed");
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 140);
  auto add = [&](auto* control, TRect bounds, TColor color) {
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    if (color != clNone) control->SetColor(color);
    control->SetParent(&form);
    return control;
  };
  TLabel* label = add(new TLabel(&form), Bounds(4, 4, 60, 20), clNone);
  TLabel* onWhite = add(new TLabel(&form), Bounds(150, 4, 60, 20), clWhite);
  TMemo* memo = add(new TMemo(&form), Bounds(0, 40, 150, 60), clNone);
  TMemo* onGrey = add(new TMemo(&form), Bounds(150, 40, 150, 60), RGB(0xDD, 0xDD, 0xDD));
  TEdit* edit = add(new TEdit(&form), Bounds(0, 105, 150, 30), clNone);
  TEdit* editOnGrey = add(new TEdit(&form), Bounds(150, 105, 150, 30), RGB(0xDD, 0xDD, 0xDD));
  for (TLabel* l : {label, onWhite})
    l->SetCaption("Jumper");
  for (TMemo* m : {memo, onGrey})
    m->SetText("Readable");
  for (TEdit* e : {edit, editOnGrey})
    e->SetText("Readable");
  form.Show();
  RunLoopFor(50);

  // A dark desktop, as a theme sets it while the program runs.
  QPalette dark = before;
  for (auto [role, color] : {std::pair{QPalette::Window, QColor(0x22, 0x20, 0x20)},
                             {QPalette::WindowText, QColor(Qt::white)},
                             {QPalette::Base, QColor(0x3D, 0x3D, 0x3D)},
                             {QPalette::Text, QColor(Qt::white)},
                             {QPalette::Button, QColor(0x42, 0x42, 0x45)},
                             {QPalette::ButtonText, QColor(Qt::white)}})
    dark.setColor(role, color);
  QApplication::setPalette(dark);
  RunLoopFor(50);
  const QImage shown = Shown(WindowTitled("Themed"));
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0x22, 0x20, 0x20));
  EXPECT_EQ(ColorAt(shown, 100, 20), RGB(0x22, 0x20, 0x20)) << "the window's face";
  EXPECT_EQ(ColorAt(shown, 100, 80), RGB(0x3D, 0x3D, 0x3D)) << "the text box";
  EXPECT_EQ(ColorAt(shown, 250, 80), RGB(0xDD, 0xDD, 0xDD)) << "our own colour stays";
  const struct {
    TRect Area;
    const char* What;
  } texts[] = {{label->BoundsRect(), "a label on the window's face"},
               {onWhite->BoundsRect(), "a label on white of its own"},
               {Bounds(4, 44, 80, 20), "a text box"},
               {Bounds(154, 44, 80, 20), "a text box of light grey of its own"},
               {Bounds(4, 109, 80, 20), "an edit"},
               {Bounds(154, 109, 80, 20), "an edit of light grey of its own"}};
  for (const auto& t : texts)
    EXPECT_GE(TextContrast(shown, t.Area), 4.5) << t.What;

  QApplication::setPalette(before);
  RunLoopFor(20);
  EXPECT_EQ(ColorToRGB(clBtnFace), ColorToRGB(RGB(before.color(QPalette::Window).red(),
                                                  before.color(QPalette::Window).green(),
                                                  before.color(QPalette::Window).blue())));
}

} // namespace jumpersetup

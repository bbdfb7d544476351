// What a window really shows once Qt has painted it: our controls' pixels at their places, only
// the invalid area painted again, and nothing outside it touched.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"

namespace {

void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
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

  QWidget* Window() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == "Painted") return w;
    return nullptr;
  }
  // What the window system was last given to show.
  QImage Shown() const {
    QWidget* w = Window();
    return QGuiApplication::primaryScreen()
        ->grabWindow(w->winId())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
  }
  // The same controls painted into a bitmap of our own.
  static TColor Expected(int x, int y) {
    if (Bounds(10, 40, 30, 20).Contains({x, y})) return x == 10 && y == 40 ? clBlack : clRed;
    if (Bounds(160, 40, 30, 20).Contains({x, y})) return x == 160 && y == 40 ? clBlack : clBlue;
    if (Bounds(80, 30, 16, 12).Contains({x, y})) return x == 80 && y == 30 ? clBlack : clLime;
    if (Bounds(60, 20, 80, 60).Contains({x, y})) return clYellow;
    return clWhite;
  }
  static TColor ColorAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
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
    Window()->render(&target);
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

} // namespace

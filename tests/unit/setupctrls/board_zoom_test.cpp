// The board at other sizes than its own: the zoom, its steps and bounds, fitting the room the
// window leaves, the start for a photograph too large for the window, and the View menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/menus.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

namespace {

using Probe = TBoardHighlightProbe;

// Plain in one colour, as most tests here look at sizes only; the smoothing test paints its own
// two pixels over it.
std::unique_ptr<TBitmap> Picture(int w, int h) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->Canvas().Brush().SetColor(clOlive);
  bitmap->Canvas().FillRect(Rect(0, 0, w, h));
  return bitmap;
}

// A window stand-in whose outer size is larger than its client area, as a form's frame, title
// bar and menu bar make it: 8 pixels wider and 50 higher.
class TFramedParent : public TCustomPanel {
  T_CLASS(TFramedParent)
public:
  using TCustomPanel::TCustomPanel;
  // A parent 1000 wide has a client width of 992, and one 700 high a client height of 650. The
  // lower limit of zero keeps a parent smaller than its frame from reporting a negative room.
  int ClientWidth() const override { return std::max(0, Width() - 8); }
  int ClientHeight() const override { return std::max(0, Height() - 50); }
};

struct ZoomFixture : testing::Test {
  // Owns the board, the menu, the circles and the titles, so they go with it at the end of each
  // test.
  std::unique_ptr<TFramedParent> parent = std::make_unique<TFramedParent>(nullptr);
  TBoardImage* board = new TBoardImage(parent.get());
  TMainMenu* menu = new TMainMenu(parent.get());

  ZoomFixture() {
    parent->SetBevelOuter(bvNone);
    parent->SetBounds(0, 0, 2000, 1500);
    board->SetParent(parent.get());
    // Centring would move the board at a paint; off, it stays at 150, 184 and the expected bounds
    // can be written down as fixed numbers.
    board->SetCenterOnForm(false);
    board->SetLeft(150);
    board->SetTop(184);
  }
  TBoardHighlight* Add(TRect bounds) {
    auto* h = new TBoardHighlight(parent.get());
    h->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    h->SetParent(board);
    // These circles serve only for their bounds and for pointer hits, so they need no popup.
    h->SetCreatePopup(false);
    return h;
  }
  TControl* AddTitle(int height) {
    auto* title = new TPanel(parent.get());
    title->SetHeight(height);
    // Takes the top of the parent over its whole width, which leaves less height for a fitted
    // board.
    title->SetAlign(alTop);
    title->SetParent(parent.get());
    return title;
  }
  void Paint() {
    // At least one pixel each way, so that a board without a size still gets a bitmap to paint on.
    TBitmap surface(std::max(board->Width(), 1), std::max(board->Height(), 1));
    board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  }
  void AddMenus(const std::vector<std::string>& captions) {
    for (const std::string& caption : captions) {
      auto* item = new TMenuItem(parent.get());
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
  }
  // Returns null if there is no View menu or no such item in it. The board adds that menu at its
  // first paint, so tests call Paint before they look an item up.
  TMenuItem* ViewItem(const std::string& caption) {
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      TMenuItem* top = menu->Items()->Items(i);
      if (top->Caption() != "&View") continue;
      for (int j = 0; j < top->Count(); ++j)
        if (top->Items(j)->Caption() == caption) return top->Items(j);
    }
    return nullptr;
  }
};

} // namespace

TEST_F(ZoomFixture, EveryZoomTakesTheBoardItsPictureAndItsChildrenFromActualSize) {
  board->Picture()->SetGraphic(Picture(600, 206));
  TBoardHighlight* termout = Add(Bounds(52, 63, 14, 22));
  TBoardHighlight* clock = Add(Bounds(300, 77, 32, 18));
  Paint();
  struct Row {
    double zoom;
    TRect board, termout, clock; // halves go to the even neighbour
  } rows[] = {
      {0.5, Bounds(150, 184, 300, 103), Bounds(26, 32, 7, 11), Bounds(150, 38, 16, 9)},
      {1.5, Bounds(150, 184, 900, 309), Bounds(78, 94, 21, 33), Bounds(450, 116, 48, 27)},
      {2, Bounds(150, 184, 1200, 412), Bounds(104, 126, 28, 44), Bounds(600, 154, 64, 36)},
      {1, Bounds(150, 184, 600, 206), Bounds(52, 63, 14, 22), Bounds(300, 77, 32, 18)},
      {2, Bounds(150, 184, 1200, 412), Bounds(104, 126, 28, 44), Bounds(600, 154, 64, 36)},
      {1.5, Bounds(150, 184, 900, 309), Bounds(78, 94, 21, 33), Bounds(450, 116, 48, 27)},
      {1, Bounds(150, 184, 600, 206), Bounds(52, 63, 14, 22), Bounds(300, 77, 32, 18)},
  };
  // Zoom after zoom is applied without going back to actual size, and repeated values must give
  // the same bounds. Scaling from the current, rounded bounds would drift: the clock's top of 77
  // becomes 38 at 0.5 (38.5 to even), and three times that is 114, not the 116 expected at 1.5.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zoom);
    board->SetZoom(row.zoom);
    EXPECT_EQ(board->Zoom(), row.zoom);
    EXPECT_EQ(board->ZoomMode(), zmFixed);
    EXPECT_EQ(board->BoundsRect(), row.board);
    EXPECT_EQ(board->PictureRect(), Rect(0, 0, row.board.Width(), row.board.Height()));
    EXPECT_EQ(termout->BoundsRect(), row.termout);
    EXPECT_EQ(clock->BoundsRect(), row.clock);
    // The bounds at actual size are kept exactly, whatever rounding the shown bounds went through.
    EXPECT_EQ(board->ActualBounds(*clock), Bounds(300, 77, 32, 18));
    // The circles take the pointer where they are drawn.
    EXPECT_EQ(board->GraphicChildAt({row.termout.Left, row.termout.Top}), termout);
    // Right and bottom are exclusive: the pixel just inside them belongs to the circle, the one at
    // Right no longer does.
    EXPECT_EQ(board->GraphicChildAt({row.clock.Right - 1, row.clock.Bottom - 1}), clock);
    EXPECT_EQ(board->GraphicChildAt({row.clock.Right, row.clock.Top}), nullptr);
  }
  EXPECT_EQ(board->DesignLeft(), 150);
}

TEST_F(ZoomFixture, ThePictureRectScalesWithTheZoomForEveryWayOfDrawing) {
  board->SetAutoSize(false);
  board->SetBounds(0, 0, 500, 206);
  board->Picture()->SetGraphic(Picture(600, 206));
  // The bounds set before count as the size at zoom 1, so the control is now 1000 x 412 and the
  // picture 1200 x 412.
  board->SetZoom(2);
  struct Case {
    bool stretch, center;
    TRect expected;
  } cases[] = {
      {false, false, Rect(0, 0, 1200, 412)},
      {false, true, Bounds(-100, 0, 1200, 412)},
      {true, false, Rect(0, 0, 1000, 412)},
  };
  // Centred, the offset follows from the zoomed sizes: (1000 - 1200) / 2 = -100. Stretched, the
  // rectangle is the zoomed control and not the zoomed picture.
  for (const Case& c : cases) {
    board->SetStretch(c.stretch);
    board->SetCenter(c.center);
    EXPECT_EQ(board->PictureRect(), c.expected) << c.stretch << c.center;
  }
}

TEST_F(ZoomFixture, AtAnotherZoomThePhotographIsDrawnSmoothlyAndAtItsOwnSizeExactly) {
  // Two columns, black and white: enlarged, the pixels between them blend.
  auto picture = Picture(2, 1);
  picture->Canvas().SetPixel(0, 0, clBlack);
  picture->Canvas().SetPixel(1, 0, clWhite);
  board->Picture()->SetGraphic(std::move(picture));
  for (double zoom : {1.0, 3.0}) {
    board->SetZoom(zoom);
    TBitmap surface(board->Width(), board->Height());
    board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
    std::vector<TColor> row;
    for (int x = 0; x < board->Width(); ++x)
      row.push_back(surface.Canvas().Pixels(x, 0));
    // At zoom 3 the centre of pixel 2 falls at 2.5 / 3 = 0.83 of the source. That is a third of
    // the way from the black centre at 0.5 to the white one at 1.5, so its grey is 255 / 3 = 85.
    // Pixels 0 and 5 lie outside the two centres and keep the plain end colours.
    if (zoom == 1)
      EXPECT_EQ(row, (std::vector<TColor>{clBlack, clWhite}));
    else // centres at 1/6, 1/2 and 5/6 of a source pixel: a third between, and the same mirrored
      EXPECT_EQ(row, (std::vector<TColor>{clBlack, clBlack, RGB(85, 85, 85), RGB(170, 170, 170),
                                          clWhite, clWhite}));
  }
}

TEST_F(ZoomFixture, ZoomInAndOutGoFromStepToStepWithinTheBounds) {
  board->Picture()->SetGraphic(Picture(600, 206));
  board->SetMenu(menu);
  AddMenus({"&File"});
  // The first paint adds the View menu whose items are looked up next.
  Paint();
  TMenuItem* in = ViewItem("Zoom &In");
  TMenuItem* out = ViewItem("Zoom &Out");
  ASSERT_TRUE(in && out);
  std::vector<double> seen;
  // One call more than there are steps up from 1, so the last one shows that the zoom stays at its
  // bound of 8.
  for (int i = 0; i < 7; ++i) {
    board->ZoomIn();
    seen.push_back(board->Zoom());
  }
  EXPECT_EQ(seen, (std::vector<double>{1.5, 2, 3, 4, 6, 8, 8}));
  EXPECT_FALSE(in->Enabled());
  EXPECT_TRUE(out->Enabled());
  seen.clear();
  // Ten steps lead from 8 down to 0.25, and the eleventh call changes nothing.
  for (int i = 0; i < 11; ++i) {
    board->ZoomOut();
    seen.push_back(board->Zoom());
  }
  EXPECT_EQ(seen, (std::vector<double>{6, 4, 3, 2, 1.5, 1, 2.0 / 3, 0.5, 1.0 / 3, 0.25, 0.25}));
  EXPECT_TRUE(in->Enabled());
  EXPECT_FALSE(out->Enabled());
  // Between steps, to the next one either way; beyond the bounds, to the bound.
  board->SetZoom(1.2);
  board->ZoomIn();
  EXPECT_EQ(board->Zoom(), 1.5);
  board->SetZoom(1.2);
  board->ZoomOut();
  EXPECT_EQ(board->Zoom(), 1);
  board->SetZoom(100);
  EXPECT_EQ(board->Zoom(), 8);
  board->SetZoom(0.01);
  EXPECT_EQ(board->Zoom(), 0.25);
  // A photograph that would grow past the largest side shown stops short of the last steps.
  board->SetZoom(1);
  board->Picture()->SetGraphic(Picture(4000, 100));
  // The largest side is 16384 pixels: 16384 / 4000 = 4.096, which is below the general bound of 8.
  EXPECT_DOUBLE_EQ(board->MaxZoom(), 16384.0 / 4000);
  // At 4 the board is 16000 wide. The next step, 6, would make it 24000, so zooming in goes to
  // 4.096 instead and the menu item is disabled there.
  board->SetZoom(4);
  board->ZoomIn();
  EXPECT_EQ(board->Width(), 16384);
  EXPECT_FALSE(in->Enabled());
}

TEST_F(ZoomFixture, FitToWindowFillsTheRoomsWidthOrHeightAndFollowsIt) {
  board->SetAutoSize(false);
  board->SetBounds(150, 184, 600, 206);
  board->SetStretch(true);
  board->Picture()->SetGraphic(Picture(600, 206));
  board->SetCenterOnForm(true);
  TControl* title = AddTitle(30);
  Paint();
  // Centred on the outer size, the board stands as far from the centre on either side: the client
  // area's right edge (outer 1000, client 992) and bottom edge (outer 700, client 650), or the
  // title above, bound it.
  struct Row {
    const char* what;
    TRect parent;
    int titleHeight;
    TRect expected;
  } rows[] = {
      {"as wide as the window lets it: 984 / 600", Bounds(0, 0, 1000, 700), 30,
       Bounds(8, 181, 984, 338)},
      {"as high: 400 / 206", Bounds(0, 0, 2000, 500), 30, Bounds(417, 50, 1165, 400)},
      {"as high as the title lets it: 270 / 206", Bounds(0, 0, 2000, 470), 100,
       Bounds(607, 100, 786, 270)},
  };
  board->FitToWindow();
  EXPECT_EQ(board->ZoomMode(), zmFitToWindow);
  // First row: the centre is at 500 and the client area ends at 992, so each half may be 492 wide,
  // 984 in all, a zoom of 1.64. Third row: the centre is at 235, the title leaves 135 above it and
  // the client area 185 below; the smaller counts twice, giving a height of 270.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    title->SetHeight(row.titleHeight);
    parent->SetBounds(row.parent.Left, row.parent.Top, row.parent.Width(), row.parent.Height());
    // No paint comes between the resize and this check: the board has to follow the window at
    // once.
    EXPECT_EQ(board->BoundsRect(), row.expected);
    // Rounding the fitted size must not push the board under the title or past the client area.
    EXPECT_GE(board->Top(), title->Height());
    EXPECT_LE(board->BoundsRect().Bottom, parent->ClientHeight());
    EXPECT_LE(board->BoundsRect().Right, parent->ClientWidth());
  }
  // A zoom chosen ends the fitting: the board keeps its size whatever the window does.
  board->ZoomIn();
  EXPECT_EQ(board->ZoomMode(), zmFixed);
  // The last row left a zoom of 270 / 206, about 1.31, which is between steps; the next one up is
  // 1.5, and 600 * 1.5 = 900.
  EXPECT_EQ(board->Zoom(), 1.5);
  parent->SetBounds(0, 0, 1000, 700);
  EXPECT_EQ(board->Width(), 900);
  // Not centred, it grows from where it stands to the client area's edges.
  board->SetCenterOnForm(false);
  board->SetLeft(20);
  board->SetTop(40);
  board->FitToWindow();
  // The width is the client area's 992 less the left of 20. The height of 334 ends well above the
  // client bottom, so it does not limit the zoom.
  EXPECT_EQ(board->BoundsRect(), Bounds(20, 40, 972, 334)); // 972 / 600
}

TEST_F(ZoomFixture, APhotographTooLargeForTheWindowStartsFittedAndOneThatFitsAtItsOwnSize) {
  struct Row {
    const char* what;
    int width, height;
    double zoom;
  } rows[] = {
      {"fits", 600, 206, 1},
      {"too wide: 992 / 2400", 2400, 824, 992.0 / 2400},
      {"too high: 1450 / 1800", 900, 1800, 1450.0 / 1800},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new parent and board for each row, because the starting zoom is chosen at a board's first
    // paint.
    auto freshParent = std::make_unique<TFramedParent>(nullptr);
    freshParent->SetBounds(0, 0, 1000, 1500); // client 992 x 1450
    auto* fresh = new TBoardImage(freshParent.get());
    fresh->SetParent(freshParent.get());
    fresh->SetCenterOnForm(false);
    fresh->Picture()->SetGraphic(Picture(row.width, row.height));
    EXPECT_EQ(fresh->Width(), row.width); // nothing happens before the first paint
    // One pixel is enough: the paint is needed for the start it sets off, not for what it draws.
    TBitmap surface(1, 1);
    fresh->PaintWindow(surface.Surface(), Rect(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(fresh->Zoom(), row.zoom);
    // The mode is the same for the photograph that fits; its zoom merely stays at 1.
    EXPECT_EQ(fresh->ZoomMode(), zmShrinkToFit);
    EXPECT_LE(fresh->BoundsRect().Right, freshParent->ClientWidth());
    EXPECT_LE(fresh->BoundsRect().Bottom, freshParent->ClientHeight());
    // Until the user zooms it follows the window, never past the photograph's own size.
    freshParent->SetBounds(0, 0, 4000, 3000);
    // The client area of 3992 x 2950 could show the 2400 wide photograph at 1.66, yet the zoom
    // stops at 1.
    EXPECT_EQ(fresh->Zoom(), 1);
    freshParent->SetBounds(0, 0, 1000, 1500);
    EXPECT_DOUBLE_EQ(fresh->Zoom(), row.zoom);
    // Choosing the actual size ends the following, even if the zoom is already 1, so the much
    // smaller window below changes nothing.
    fresh->ActualSize();
    freshParent->SetBounds(0, 0, 500, 500);
    EXPECT_EQ(fresh->Zoom(), 1);
    EXPECT_EQ(fresh->Width(), row.width);
  }
}

TEST_F(ZoomFixture, InADesignerTheBoardStaysAtItsOwnSizeAndAddsNoMenu) {
  board->Picture()->SetGraphic(Picture(600, 206));
  board->SetMenu(menu);
  AddMenus({"&File", "&Help"});
  // Set before the first paint, since that is when a running board would add its menu and shrink
  // to the window.
  parent->SetDesigning(true);
  // Half the photograph's width, so a board that fitted itself here would show it by a zoom below
  // 1.
  parent->SetBounds(0, 0, 300, 300);
  Paint();
  board->SetZoom(2);
  board->FitToWindow();
  Paint();
  EXPECT_EQ(board->Zoom(), 1);
  EXPECT_EQ(board->Width(), 600);
  EXPECT_EQ(menu->Items()->Count(), 2);
}

TEST_F(ZoomFixture, TheViewMenuComesAfterFileAndEditWithTheImageViewersKeys) {
  struct Row {
    std::vector<std::string> bar;
    std::vector<std::string> taken;
    int place;
    std::string name;
  } rows[] = {
      {{"&File", "&Help"}, {}, 1, "View1"},
      {{"&File", "&Edit", "&Help"}, {}, 2, "View1"},
      {{"&Help"}, {"View1"}, 0, "View2"},
      {{}, {}, 0, "View1"},
  };
  // The new menu stands behind File and Edit where they exist, and first on a bar without them. A
  // component name must be unique within its owner, so a taken "View1" makes it "View2".
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bar.size());
    auto owner = std::make_unique<TForm>(nullptr);
    auto* bar = new TMainMenu(owner.get());
    for (const std::string& caption : row.bar) {
      auto* item = new TMenuItem(owner.get());
      item->SetCaption(caption);
      bar->Items()->Add(item);
    }
    // Plain components serve to occupy the names; they are not menu items and do not change the
    // bar's count.
    for (const std::string& name : row.taken)
      (new TComponent(owner.get()))->SetName(name);
    auto* image = new TBoardImage(owner.get());
    image->SetParent(owner.get());
    image->SetMenu(bar);
    TBitmap surface(1, 1);
    image->PaintWindow(surface.Surface(), Rect(0, 0, 1, 1));
    image->PaintWindow(surface.Surface(), Rect(0, 0, 1, 1)); // only the first paint adds it
    // One more than the bar began with, although the board was painted twice.
    ASSERT_EQ(bar->Items()->Count(), int(row.bar.size()) + 1);
    TMenuItem* view = bar->Items()->Items(row.place);
    EXPECT_EQ(view->Caption(), "&View");
    EXPECT_EQ(view->Name(), row.name);
    ASSERT_EQ(view->Count(), 4);
    const struct {
      const char* caption;
      const char* name;
      TShortCut key;
      std::vector<TShortCut> moreKeys;
    } items[] = {
        {"Zoom &In",
         "ZoomIn1",
         ShortCut(VK_OEM_PLUS, ssCtrl),
         {ShortCut('=', ssCtrl), ShortCut(VK_ADD, ssCtrl)}},
        {"Zoom &Out", "ZoomOut1", ShortCut(VK_OEM_MINUS, ssCtrl), {ShortCut(VK_SUBTRACT, ssCtrl)}},
        {"&Actual Size", "ActualSize1", ShortCut('0', ssCtrl), {ShortCut(VK_NUMPAD0, ssCtrl)}},
        {"&Fit to Window", "FitToWindow1", ShortCut('F', 0), {}},
    };
    // The order of the items is checked along with their keys, as the index runs through both
    // lists together.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(view->Items(i)->Caption(), items[i].caption);
      EXPECT_EQ(view->Items(i)->Name(), items[i].name);
      EXPECT_EQ(view->Items(i)->ShortCut(), items[i].key);
      EXPECT_EQ(view->Items(i)->SecondaryShortCuts(), items[i].moreKeys);
      EXPECT_TRUE(view->Items(i)->Enabled());
      // At the start the board is not fitting to the window, so that item carries no check either.
      EXPECT_FALSE(view->Items(i)->Checked());
    }
  }
}

TEST_F(ZoomFixture, TheViewMenusItemsZoomAndFitToWindowShowsItsCheckWhileItFits) {
  board->Picture()->SetGraphic(Picture(600, 206));
  board->SetMenu(menu);
  AddMenus({"&File"});
  Paint();
  TMenuItem* fit = ViewItem("&Fit to Window");
  ASSERT_TRUE(fit);
  // Clicked through the menu rather than called on the board, to test that each item is wired to
  // its action.
  ViewItem("Zoom &In")->Click();
  EXPECT_EQ(board->Zoom(), 1.5);
  ViewItem("Zoom &Out")->Click();
  ViewItem("Zoom &Out")->Click();
  // From 1.5 the first click leads to 1 and the second to 2 / 3.
  EXPECT_EQ(board->Zoom(), 2.0 / 3);
  fit->Click();
  EXPECT_EQ(board->ZoomMode(), zmFitToWindow);
  EXPECT_TRUE(fit->Checked());
  const double fitted = board->Zoom();
  // The client area is 1992 wide and the board stands at 150, which leaves 1842. The height at
  // that zoom, about 632, fits easily, so the width decides.
  EXPECT_DOUBLE_EQ(fitted, 1842.0 / 600); // grows from 150 to the client's right edge, 1992
  // Chosen again, it stops following the window and keeps the zoom it has.
  fit->Click();
  EXPECT_EQ(board->ZoomMode(), zmFixed);
  EXPECT_FALSE(fit->Checked());
  EXPECT_EQ(board->Zoom(), fitted);
  // Fitting is switched on again so that the actual size has a check to remove.
  fit->Click();
  ViewItem("&Actual Size")->Click();
  EXPECT_EQ(board->Zoom(), 1);
  EXPECT_FALSE(fit->Checked());
  // The menu outlives the board: its items then do nothing.
  delete board;
  // Cleared because the fixture still holds the pointer after the delete. The menu belongs to the
  // parent and can still be searched.
  board = nullptr;
  ViewItem("Zoom &In")->Click();
}

TEST_F(ZoomFixture, ThePointerFindsTheCircleWhereTheZoomDrawsIt) {
  board->Picture()->SetGraphic(Picture(600, 206));
  TBoardHighlight* circle = Add(Bounds(52, 63, 14, 22));
  Paint();
  board->SetZoom(2);                // the circle is at 104, 126, 28 x 44
  // At actual size the circle covered x 52 to 65 and y 63 to 84, so this point would hit it if the
  // zoom were ignored.
  board->WindowMouseMove({55, 70}); // where it stood at actual size
  EXPECT_FALSE(Probe::Lit(*circle));
  // The last pixel is 104 + 28 - 1 = 131 across and 126 + 44 - 1 = 169 down.
  board->WindowMouseMove({131, 169}); // its zoomed bottom-right pixel
  EXPECT_TRUE(Probe::Lit(*circle));
  EXPECT_EQ(MouseControl(), circle);
  // One pixel further right is outside the circle, so the pointer passes to the board itself.
  board->WindowMouseMove({132, 169});
  EXPECT_EQ(MouseControl(), board);
  // The mouse control is kept outside the fixture, so it is let go before the teardown frees the
  // board it names.
  SetMouseControl(nullptr);
}

} // namespace jumpersetup

/*
 * Checks the two-pin and three-pin jumpers mostly by their pixels: a stage holds a jumper on a
 * radio panel, the panel is painted into a bitmap, and the copied pixels are asked for boxes and
 * counts of a colour in the jumper's own coordinates. Painting is not free of effects, since a
 * paint that follows a change of orientation can exchange width and height, so the number and
 * order of paints in a test matter. The other tests cover clicks, the rules for the open state,
 * repaint requests, and the reading and writing of descriptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/streaming.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

namespace {

// Tells a background taken from the parent from the clBtnFace used otherwise. It is a plain RGB
// value, so pixels can be compared with it without ColorToRGB.
constexpr TColor kPanelColour = 0x204060;

// A panel with an unrelated class name: a jumper on it paints its background in clBtnFace,
// whatever the panel's colour, and a click only inverts the jumper.
class TPlainPanel : public TCustomPanel {
  T_CLASS(TPlainPanel)
public:
  using TCustomPanel::TCustomPanel;
};

// Matches "TRadioPanel" only when letter case is ignored.
class tRADIOpanel : public TCustomPanel {
  // It is no TRadioPanel in C++, yet the jumper is expected to take its colour, so the parent is
  // recognised by class name and not by a cast.
  T_CLASS(tRADIOpanel)
public:
  using TCustomPanel::TCustomPanel;
};

// A descendant carries its own class name, so it is no radio panel to a jumper.
class TFancyRadioPanel : public TRadioPanel {
  // The reverse of tRADIOpanel: a cast to TRadioPanel would succeed, but the background stays
  // clBtnFace and clicks bring no radio behaviour.
  T_CLASS(TFancyRadioPanel)
public:
  using TRadioPanel::TRadioPanel;
};

// What the parent shows of one control after the parent painted, in the control's coordinates.
struct TShot {
  int width = 0, height = 0;
  std::vector<TColor> pixels; // the parent's, row by row
  TPoint at;

  // Takes coordinates relative to the control and shifts them into the parent. Negative values are
  // allowed: with the control at x = 3, (-1, 9) reads the parent's pixel at x = 2. Outside the
  // parent the answer is clNone instead of a read past the vector.
  TColor operator()(int x, int y) const {
    x += at.X;
    y += at.Y;
    return x < 0 || y < 0 || x >= width || y >= height ? clNone : pixels[size_t(y * width + x)];
  }
  // The smallest rectangle holding every pixel of `colour` inside `area`; empty when none.
  TRect Box(TColor colour, TRect area) const {
    // Starts inside out, with Left at the area's right edge and Right at its left, so the first
    // match sets all four sides. Right and Bottom are exclusive: a lone pixel at (8, 6) gives (8,
    // 6, 9, 7).
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if ((*this)(x, y) == ColorToRGB(colour)) {
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
        }
    // Without a match the box is still inside out; it is returned as TRect{} so that tests can
    // compare it with an empty rectangle.
    return box.IsEmpty() ? TRect{} : box;
  }
  int Count(TColor colour, TRect area) const {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        n += (*this)(x, y) == ColorToRGB(colour);
    return n;
  }
};

// Paints the parent, which draws the child with it, and copies each pixel in the row order that
// TShot indexes by. Size and position are noted before the paint; the paint itself may exchange
// the child's width and height, so a test that needs the new bounds reads them from the control
// afterwards.
TShot PaintOf(TWinControl& parent, const TControl& child) {
  TShot shot{parent.Width(), parent.Height(), {}, {child.Left(), child.Top()}};
  TBitmap surface(shot.width, shot.height);
  parent.PaintWindow(surface.Surface(), Rect(0, 0, shot.width, shot.height));
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(surface.Canvas().Pixels(x, y));
  return shot;
}

// A parent big enough for every case, with the jumper away from its edges.
struct TStage {
  std::unique_ptr<TRadioPanel> panel = std::make_unique<TRadioPanel>(nullptr);
  TStage() {
    panel->SetBounds(0, 0, 100, 80);
    panel->SetColor(kPanelColour);
  }
  // A jumper of its own default size.
  template <class J> J* Add() {
    // The panel is both owner and parent: as owner it frees the jumper, as parent it paints it.
    // The returned pointer is therefore good only while the stage lives.
    auto* j = new J(panel.get());
    j->SetLeft(4);
    j->SetTop(5);
    j->SetParent(panel.get());
    return j;
  }
  template <class J> J* Add(int w, int h, TOrientationType o = otUp) {
    auto* j = Add<J>();
    // The size is given as it should be on screen, already turned for otLeft and otRight. No paint
    // comes between the two calls, so setting the orientation does not lead to an exchange of the
    // sides.
    j->SetBounds(4, 5, w, h);
    j->SetOrientation(o);
    return j;
  }
};

TRect Whole(const TControl& c) {
  return Rect(0, 0, c.Width(), c.Height());
}

// Where working pixel (x, y) of a w × h image lands on a control turned to o.
TPoint Turned(TOrientationType o, int w, int h, int x, int y) {
  // For a 34 × 17 image the upright corner (0, 0) lands on (33, 16) for otDown, on (0, 33) for
  // otLeft and on (16, 0) for otRight; the last two lie on a control 17 wide and 34 high.
  switch (o) {
  case otUp:
    return {x, y};
  case otDown:
    return {w - 1 - x, h - 1 - y};
  case otLeft:
    return {y, w - 1 - x};
  case otRight:
    return {h - 1 - y, x};
  }
  return {};
}

// Indexed by the enum's value, so the names must stand in the enum's order.
const char* Name(TOrientationType o) {
  static const char* names[] = {"otUp", "otDown", "otLeft", "otRight"};
  return names[o];
}

} // namespace

// The same panel colour is set on four kinds of parent, and the background shows which of them the
// jumper takes for a radio panel. The other expectations are shared: an open body one pixel inside
// the control, with rounded corners that leave the background at (1, 1).
TEST(TwoJumper, DefaultImageIsBaseWithOutlineAndTwoPinsOnTheBackground) {
  struct Case {
    std::function<std::unique_ptr<TWinControl>()> parent;
    TColor background;
    const char* what;
  } cases[] = {
      {[] { return std::make_unique<TRadioPanel>(nullptr); }, kPanelColour, "radio panel"},
      {[] { return std::make_unique<tRADIOpanel>(nullptr); }, kPanelColour, "name in other case"},
      {[] { return std::make_unique<TFancyRadioPanel>(nullptr); }, clBtnFace, "descendant"},
      {[] { return std::make_unique<TPlainPanel>(nullptr); }, clBtnFace, "other panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TWinControl> parent = c.parent();
    parent->SetBounds(0, 0, 60, 40);
    parent->SetColor(kPanelColour);
    auto* j = new TTwoJumper(parent.get());
    j->SetLeft(3);
    j->SetTop(2);
    j->SetParent(parent.get());
    ASSERT_EQ(Whole(*j), Rect(0, 0, 34, 18));
    TShot shot = PaintOf(*parent, *j);
    const TRect all = Whole(*j);
    EXPECT_EQ(shot.Box(clBlack, all), Rect(1, 1, 33, 17));
    EXPECT_EQ(shot.Box(c.background, Rect(0, 0, 34, 1)), Rect(0, 0, 34, 1));
    EXPECT_EQ(shot.Box(c.background, Rect(0, 17, 34, 18)), Rect(0, 17, 34, 18));
    EXPECT_EQ(shot(1, 1), ColorToRGB(c.background)) << "rounded corner";
    EXPECT_EQ(shot(16, 1), clBlack);
    EXPECT_EQ(shot(16, 3), clGray);
    EXPECT_EQ(shot.Box(clYellow, Rect(0, 0, 17, 18)), Rect(8, 6, 14, 12));
    EXPECT_EQ(shot.Box(clYellow, Rect(17, 0, 34, 18)), Rect(20, 6, 26, 12));
    // Starts from all 612 pixels and takes off the four known colours; anything left over would be
    // a stray colour. This works because the four differ, so no pixel is taken off twice.
    int other = 34 * 18;
    for (TColor known : {c.background, clBlack, clGray, clYellow})
      other -= shot.Count(known, all);
    EXPECT_EQ(other, 0) << "only background, outline, base and pins";
    EXPECT_EQ(shot(-1, 9), ColorToRGB(kPanelColour)) << "nothing drawn beside the control";
  }
}

// A closed jumper's body fills the control to its square corners, an open one's stays a pixel
// inside and leaves the panel's colour at the corner. With bsNone no black may remain, so the edge
// has the colour of the body.
TEST(TwoJumper, CapAndBorderStyleDecideTheBodyAndItsOutline) {
  struct Case {
    bool closed;
    TBorderStyle border;
    TColor corner, edgeMiddle, inside;
    int blackPixels; // -1: some
    // Rows that give fewer values use these colours; they match the control's defaults.
    TColor base = clGray, pin = clYellow, jumper = clMaroon;
  } cases[] = {
      {true, bsSingle, clBlack, clBlack, clMaroon, -1},
      {true, bsNone, clMaroon, clMaroon, clMaroon, 0},
      {false, bsNone, kPanelColour, clGray, clGray, 0},
      {true, bsNone, clTeal, clTeal, clTeal, 0, clGray, clLime, clTeal},
      {false, bsSingle, kPanelColour, clBlack, clNavy, -1, clNavy, clFuchsia},
      {false, bsNone, kPanelColour, clNavy, clNavy, 0, clNavy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.closed) + " " + std::to_string(c.border) + " " +
                 std::to_string(c.jumper));
    TStage stage;
    auto* j = stage.Add<TTwoJumper>(34, 18);
    j->SetClosed(c.closed);
    j->SetBorderStyle(c.border);
    j->SetBaseColor(c.base);
    j->SetPinColor(c.pin);
    j->SetJumperColor(c.jumper);
    TShot shot = PaintOf(*stage.panel, *j);
    EXPECT_EQ(shot(0, 0), c.corner);
    EXPECT_EQ(shot(33, 17), c.corner);
    // Probes the row of the body's top edge: 0 for the closed body, 1 for the open one.
    EXPECT_EQ(shot(16, c.closed ? 0 : 1), c.edgeMiddle);
    EXPECT_EQ(shot(16, 3), c.inside);
    const TRect outline = c.closed ? Rect(0, 0, 34, 18) : Rect(1, 1, 33, 17);
    if (c.blackPixels < 0) {
      EXPECT_EQ(shot.Box(clBlack, Whole(*j)), outline);
    } else {
      EXPECT_EQ(shot.Count(clBlack, Whole(*j)), c.blackPixels);
    }
    EXPECT_EQ(shot.Box(c.pin, Rect(0, 0, 17, 18)), Rect(8, 6, 14, 12)) << "pins over the body";
    EXPECT_EQ(shot.Box(c.pin, Rect(17, 0, 34, 18)), Rect(20, 6, 26, 12));
  }
}

// For 70 × 10 the left pin's centre is at x = 21 and r = 2, hence 19 to 23; the right one mirrors
// it at 49. Rounding 2.5 up would give r = 3 and a pin from 18 to 24, while the 42 × 14 row needs
// 3.5 to become 4, so rounding halves down fails there.
TEST(TwoJumper, PinGeometryRoundsHalvesToEvenAndFollowsAHalfTurn) {
  struct Case {
    int w, h;
    TOrientationType o;
    TRect left, right;
  } cases[] = {
      {70, 10, otUp, Rect(19, 3, 23, 7), Rect(47, 3, 51, 7)},  // a = 20, r = Min(6, Round(2.5)) = 2
      {42, 14, otUp, Rect(9, 3, 17, 11), Rect(25, 3, 33, 11)}, // a = 12, r = Min(4, Round(3.5)) = 4
      {34, 17, otUp, Rect(8, 5, 14, 11), Rect(20, 5, 26, 11)},
      {34, 17, otDown, Rect(8, 6, 14, 12), Rect(20, 6, 26, 12)}, // rows 5..10 land on 6..11
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + Name(c.o));
    TStage stage;
    auto* j = stage.Add<TTwoJumper>(c.w, c.h, c.o);
    TShot shot = PaintOf(*stage.panel, *j);
    EXPECT_EQ(shot.Box(clYellow, Rect(0, 0, c.w / 2, c.h)), c.left);
    EXPECT_EQ(shot.Box(clYellow, Rect(c.w / 2, 0, c.w, c.h)), c.right);
  }
}

// Every orientation shows the upright working image moved pixel by pixel; a control that has
// not painted before keeps the size it was given.
TEST(Jumpers, EachOrientationShowsTheUprightImageTurned) {
  // Paints one upright reference, then compares every pixel with a jumper made fresh for each
  // orientation. Each has its own stage, so its paint is the first one and must leave the size
  // alone.
  auto check = [](auto make, int w, int h) {
    TStage upright;
    auto* reference = make(upright, w, h, otUp);
    TShot expected = PaintOf(*upright.panel, *reference);
    for (TOrientationType o : {otUp, otDown, otLeft, otRight}) {
      SCOPED_TRACE(Name(o));
      const bool side = o == otLeft || o == otRight;
      TStage stage;
      auto* j = make(stage, side ? h : w, side ? w : h, o);
      TShot shot = PaintOf(*stage.panel, *j);
      EXPECT_EQ(Whole(*j), side ? Rect(0, 0, h, w) : Rect(0, 0, w, h));
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          TPoint p = Turned(o, w, h, x, y);
          wrong += shot(p.X, p.Y) != expected(x, y);
        }
      EXPECT_EQ(wrong, 0);
    }
  };
  // The odd height makes the image uneven from top to bottom, so a turn that is off by one row
  // shows.
  check([](TStage& s, int w, int h, TOrientationType o) { return s.Add<TTwoJumper>(w, h, o); }, 34,
        17);
  check(
      [](TStage& s, int w, int h, TOrientationType o) {
        auto* j = s.Add<TThreeJumper>(w, h, o);
        // A cap on one side only makes the ends differ; an open jumper could hide a swap of left
        // and right.
        j->SetJumperState(jsLeft);
        return j;
      },
      43, 18);
}

// Looks for the cap's colour in strips five pixels deep at both ends of the 43 pixel length. The
// state stays jsLeft throughout, so only the orientation moves the cap: with otLeft the image's
// left end is at the bottom.
TEST(ThreeJumper, CapSidesFollowTheOrientation) {
  struct Case {
    TOrientationType o;
    TRect capArea, bareArea; // the cap's half and the other end of the control
  } cases[] = {
      {otUp, Rect(0, 0, 5, 18), Rect(38, 0, 43, 18)},
      {otDown, Rect(38, 0, 43, 18), Rect(0, 0, 5, 18)}, // a half turn: the left cap shows right
      {otLeft, Rect(0, 38, 18, 43), Rect(0, 0, 18, 5)}, // covers the lower two pins
      {otRight, Rect(0, 0, 18, 5), Rect(0, 38, 18, 43)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.o));
    TStage stage;
    const bool side = c.o == otLeft || c.o == otRight;
    auto* j = stage.Add<TThreeJumper>(side ? 18 : 43, side ? 43 : 18, c.o);
    j->SetJumperState(jsLeft);
    TShot shot = PaintOf(*stage.panel, *j);
    EXPECT_GT(shot.Count(clMaroon, c.capArea), 0);
    EXPECT_EQ(shot.Count(clMaroon, c.bareArea), 0);
    if (c.o == otDown) {
      EXPECT_EQ(shot.Box(clBlack, Rect(42, 0, 43, 18)), Rect(42, 0, 43, 18))
          << "outline on the right";
    }
  }
}

// Only the base's outline follows BorderStyle: the cap keeps its black outline under bsNone too.
// The left cap covers x 0 to 26 and the right one 15 to 42, so both lie over the middle pin.
TEST(ThreeJumper, BaseCapAndPinsForEachStateAndBorder) {
  struct Case {
    TJumperState state;
    TBorderStyle border;
    TRect cap;          // the cap's black outline; empty: no cap
    TColor baseTopEdge; // on the straight part of the base's top edge, away from the cap
    TColor base = clGray, pin = clYellow, jumper = clMaroon;
  } cases[] = {
      {jsOpen, bsSingle, {}, clBlack},
      {jsLeft, bsSingle, Rect(0, 0, 27, 18), clBlack},
      {jsRight, bsSingle, Rect(15, 0, 43, 18), clBlack}, // odd W: the right cap is wider
      {jsOpen, bsNone, {}, clGray},
      {jsLeft, bsNone, Rect(0, 0, 27, 18), clGray},
      {jsLeft, bsNone, Rect(0, 0, 27, 18), clNavy, clNavy, clLime, clTeal},
      {jsRight, bsSingle, Rect(15, 0, 43, 18), clBlack, clNavy, clFuchsia, clTeal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.border) + " " +
                 std::to_string(c.jumper));
    TStage stage;
    auto* j = stage.Add<TThreeJumper>();
    ASSERT_EQ(Whole(*j), Rect(0, 0, 43, 18)) << "the default size";
    j->SetJumperState(c.state);
    j->SetBorderStyle(c.border);
    j->SetBaseColor(c.base);
    j->SetPinColor(c.pin);
    j->SetJumperColor(c.jumper);
    PaintOf(*stage.panel, *j);
    // A second paint must find the canvas as the first one began.
    TShot shot = PaintOf(*stage.panel, *j);
    const TRect all = Whole(*j);
    if (c.cap.IsEmpty()) {
      EXPECT_EQ(shot.Count(c.jumper, all), 0);
      EXPECT_EQ(shot(0, 0), kPanelColour);
      EXPECT_EQ(shot.Box(clBlack, all), c.border == bsSingle ? Rect(1, 1, 42, 17) : TRect{});
    } else {
      // The fill is the cap less its outline of one pixel: for Rect(0, 0, 27, 18) that is Rect(1,
      // 1, 26, 17).
      EXPECT_EQ(shot.Box(c.jumper, all), Rect(c.cap.Left + 1, 1, c.cap.Right - 1, 17));
      for (TPoint p : {TPoint{c.cap.Left, 0}, TPoint{c.cap.Right - 1, 17}, TPoint{c.cap.Left, 9},
                       TPoint{c.cap.Right - 1, 9}})
        EXPECT_EQ(shot(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    }
    // The probe must lie clear of the cap: x = 8 is left of the right cap, which starts at 15, and
    // x = 35 is right of the left cap, which ends before 27.
    EXPECT_EQ(c.state == jsRight ? shot(8, 1) : shot(35, 1), c.baseTopEdge);
    EXPECT_EQ(c.state == jsRight ? shot(8, 3) : shot(35, 3), c.base);
    if (c.state == jsLeft) {
      EXPECT_EQ(shot(38, 9), c.base) << "the right pin stays on the base";
    }
    EXPECT_EQ(shot.Box(c.pin, Rect(0, 0, 15, 18)), Rect(7, 6, 13, 12));
    EXPECT_EQ(shot.Box(c.pin, Rect(15, 0, 27, 18)), Rect(18, 6, 24, 12));
    EXPECT_EQ(shot.Box(c.pin, Rect(27, 0, 43, 18)), Rect(30, 6, 36, 12));
  }
}

// In the 60 × 12 row the first centre is at x = 14 and r = 2, hence 12 to 16; rounding 2.5 up
// would give 11 to 17. The last pin mirrors the first, at 44 to 48.
TEST(ThreeJumper, PinSpacingRoundsHalvesToEven) {
  struct Case {
    int w, h;
    TRect pins[3]; // left to right
  } cases[] = {
      // a = 13, r = Min(4, Round(2.5)) = 2
      {60, 12, {Rect(12, 4, 16, 8), Rect(28, 4, 32, 8), Rect(44, 4, 48, 8)}},
      // a = 12, r = Min(4, Round(3.5)) = 4
      {56, 16, {Rect(9, 4, 17, 12), Rect(24, 4, 32, 12), Rect(39, 4, 47, 12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TStage stage;
    auto* j = stage.Add<TThreeJumper>(c.w, c.h);
    TShot shot = PaintOf(*stage.panel, *j);
    // Each pin is looked for in its own part of the drawing.
    const int bounds[] = {0, c.w * 3 / 8, c.w * 5 / 8, c.w};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(shot.Box(clYellow, Rect(bounds[i], 0, bounds[i + 1], c.h)), c.pins[i]) << i;
  }
}

// What counts at the paint is whether the axis differs from the one last painted, not how many
// changes were made: otLeft then otRight exchanges the sides once, otLeft then otUp not at all.
// Before a first paint the given size is taken as already right.
TEST(Jumpers, SizeIsExchangedOnlyByAPaintAfterAnEarlierPaint) {
  struct Case {
    bool paintedBefore;
    std::vector<TOrientationType> changes;
    TRect afterNextPaint;
  } cases[] = {
      {true, {otLeft}, Rect(0, 0, 18, 34)},
      {true, {otRight}, Rect(0, 0, 18, 34)},
      {true, {otDown}, Rect(0, 0, 34, 18)},
      {false, {otLeft}, Rect(0, 0, 34, 18)},
      {true, {otLeft, otRight}, Rect(0, 0, 18, 34)},
      {true, {otLeft, otUp}, Rect(0, 0, 34, 18)}, // back on the axis it started on
      {true, {otLeft, otDown}, Rect(0, 0, 34, 18)},
  };
  for (const Case& c : cases) {
    for (bool three : {false, true}) {
      SCOPED_TRACE(std::to_string(c.paintedBefore) + " " + Name(c.changes.back()) +
                   (three ? " three" : " two"));
      TStage stage;
      TGraphicControl* j = nullptr;
      // The two jumper classes are handled here as TGraphicControl, so the lambda keeps the typed
      // pointer that SetOrientation needs.
      std::function<void(TOrientationType)> turn;
      if (three) {
        auto* t = stage.Add<TThreeJumper>(34, 18);
        turn = [t](TOrientationType o) { t->SetOrientation(o); };
        j = t;
      } else {
        auto* t = stage.Add<TTwoJumper>(34, 18);
        turn = [t](TOrientationType o) { t->SetOrientation(o); };
        j = t;
      }
      if (c.paintedBefore) PaintOf(*stage.panel, *j);
      for (TOrientationType o : c.changes)
        turn(o);
      PaintOf(*stage.panel, *j);
      EXPECT_EQ(Whole(*j), c.afterNextPaint);
      PaintOf(*stage.panel, *j);
      EXPECT_EQ(Whole(*j), c.afterNextPaint) << "the mark is spent";
    }
  }
}

// Three paints are needed: the first makes the jumper count as painted, the second exchanges its
// sides to 18 × 34, and the third is the one whose picture is compared.
TEST(TwoJumper, AfterTheExchangeTheNextPaintShowsTheTurnedImage) {
  TStage upright;
  TShot expected = PaintOf(*upright.panel, *upright.Add<TTwoJumper>(34, 18));
  TStage stage;
  auto* j = stage.Add<TTwoJumper>(34, 18);
  PaintOf(*stage.panel, *j);
  j->SetOrientation(otLeft);
  PaintOf(*stage.panel, *j);
  ASSERT_EQ(Whole(*j), Rect(0, 0, 18, 34));
  TShot shot = PaintOf(*stage.panel, *j);
  int wrong = 0;
  // The otLeft mapping written out for a width of 34: upright (x, y) is found at (y, 33 - x).
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 34; ++x)
      wrong += shot(y, 33 - x) != expected(x, y);
  EXPECT_EQ(wrong, 0);
}

namespace {

// Counts the repaint requests a control makes and passes each on, so its behaviour stays the same.
// Calls made while J's constructor runs don't get here, as the override is not yet in force.
template <class J> struct TCounting : J {
  using J::J;
  int invalidated = 0;
  void Invalidate() override {
    ++invalidated;
    J::Invalidate();
  }
};

} // namespace

// A click first inverts the jumper; an enabled radio panel then leaves the clicked one closed and
// opens its sibling. With both closed at the start, self opens, the panel closes it again and the
// sibling opens. On the other parents, or with RadioEnabled off, only the inversion happens.
TEST(TwoJumper, ClickInvertsThenLetsAnEnabledRadioPanelDecideBeforeOnClick) {
  enum TParent { plain, radio, descendant }; // a descendant of the radio panel is none to a jumper
  struct Case {
    TParent parentKind;
    bool radioEnabled, selfClosed, siblingClosed;
    bool selfAfter, siblingAfter;
  } cases[] = {
      {plain, false, false, true, true, true},
      {plain, false, true, true, false, true},
      {radio, false, true, true, false, true},
      {radio, true, true, true, true, false}, // opened by the click, closed again by the panel
      {radio, true, false, true, true, false},
      {radio, true, false, false, true, false},
      {descendant, true, true, true, false, true},
      {descendant, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.parentKind << c.radioEnabled << c.selfClosed << c.siblingClosed);
    std::unique_ptr<TWinControl> parent;
    if (c.parentKind == plain) {
      parent = std::make_unique<TPlainPanel>(nullptr);
    } else {
      // Held as TRadioPanel until RadioEnabled is set, because the common parent pointer does not
      // offer that setter.
      std::unique_ptr<TRadioPanel> panel;
      if (c.parentKind == radio)
        panel = std::make_unique<TRadioPanel>(nullptr);
      else
        panel = std::make_unique<TFancyRadioPanel>(nullptr);
      panel->SetRadioEnabled(c.radioEnabled);
      parent = std::move(panel);
    }
    auto* self = new TCounting<TTwoJumper>(parent.get());
    auto* sibling = new TTwoJumper(parent.get());
    self->SetParent(parent.get());
    sibling->SetParent(parent.get());
    self->SetClosed(c.selfClosed);
    sibling->SetClosed(c.siblingClosed);
    std::vector<bool> seen;
    // Records both states at the moment of the event, not after Click returns. Were the handler
    // not called, seen would stay empty and the last comparison would fail.
    self->OnClick = [&](TObject* sender) {
      EXPECT_EQ(sender, self);
      seen = {self->Closed(), sibling->Closed()};
    };
    // Setting up the states may have asked for repaints; only those of the click are to count.
    self->invalidated = 0;
    self->Click();
    EXPECT_GT(self->invalidated, 0) << "the drawing follows the click";
    EXPECT_EQ(self->Closed(), c.selfAfter);
    EXPECT_EQ(sibling->Closed(), c.siblingAfter);
    EXPECT_EQ(seen, (std::vector<bool>{c.selfAfter, c.siblingAfter})) << "OnClick sees the outcome";
  }
}

// With AllowOpen the cycle is open, left, right and open again; without it the cap goes back and
// forth between left and right. One entry is logged per event, so the comparison also shows that
// each click raises OnClick exactly once.
TEST(ThreeJumper, ClicksCycleTheCapAndOnClickSeesTheNewState) {
  struct Case {
    bool allowOpen;
    TJumperState start;
    std::vector<TJumperState> clicks;
  } cases[] = {
      {true, jsOpen, {jsLeft, jsRight, jsOpen, jsLeft}},
      {false, jsLeft, {jsRight, jsLeft, jsRight, jsLeft}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowOpen);
    TThreeJumper j(nullptr);
    j.SetAllowOpen(c.allowOpen);
    j.SetJumperState(c.start);
    std::vector<TJumperState> seen;
    j.OnClick = [&](TObject*) { seen.push_back(j.JumperState()); };
    for (size_t i = 0; i < c.clicks.size(); ++i)
      j.Click();
    EXPECT_EQ(seen, c.clicks);
  }
}

// Switching AllowOpen off moves an open cap at once, and later writes of jsOpen are ignored
// without an error. Switching it on again restores nothing: the cap stays where it is until jsOpen
// is set.
TEST(ThreeJumper, AllowOpenKeepsTheCapOffTheOpenState) {
  TThreeJumper j(nullptr);
  ASSERT_EQ(j.JumperState(), jsOpen);
  j.SetAllowOpen(false);
  EXPECT_EQ(j.JumperState(), jsLeft) << "switching off moves an open jumper to the left pair";
  j.SetJumperState(jsRight);
  j.SetJumperState(jsOpen);
  EXPECT_EQ(j.JumperState(), jsRight) << "jsOpen is dropped";
  j.SetAllowOpen(true);
  EXPECT_EQ(j.JumperState(), jsRight);
  j.SetJumperState(jsOpen);
  EXPECT_EQ(j.JumperState(), jsOpen);
}

// Each row first writes the value the control already has, then another one that must ask for
// exactly one repaint. The rows share two controls and run in order: JumperState is at jsRight
// before AllowOpen is switched off, so there is no open cap to move at that point.
TEST(Jumpers, WritersRepaintOnlyOnChange) {
  TCounting<TTwoJumper> two(nullptr);
  TCounting<TThreeJumper> three(nullptr);
  struct Case {
    const char* what;
    std::function<void()> same, changed;
    // Refers to the count of the control the row changes, so the loop can reset and read it
    // without knowing which one that is.
    int& counter;
  } cases[] = {
      {"Closed", [&] { two.SetClosed(false); }, [&] { two.SetClosed(true); }, two.invalidated},
      {"BaseColor", [&] { two.SetBaseColor(clGray); }, [&] { two.SetBaseColor(clRed); },
       two.invalidated},
      {"PinColor", [&] { two.SetPinColor(clYellow); }, [&] { two.SetPinColor(clRed); },
       two.invalidated},
      {"JumperColor", [&] { two.SetJumperColor(clMaroon); }, [&] { two.SetJumperColor(clRed); },
       two.invalidated},
      {"BorderStyle", [&] { two.SetBorderStyle(bsSingle); }, [&] { two.SetBorderStyle(bsNone); },
       two.invalidated},
      {"Orientation", [&] { two.SetOrientation(otUp); }, [&] { two.SetOrientation(otDown); },
       two.invalidated},
      {"JumperState", [&] { three.SetJumperState(jsOpen); }, [&] { three.SetJumperState(jsRight); },
       three.invalidated},
      {"3 BaseColor", [&] { three.SetBaseColor(clGray); }, [&] { three.SetBaseColor(clRed); },
       three.invalidated},
      {"3 BorderStyle", [&] { three.SetBorderStyle(bsSingle); },
       [&] { three.SetBorderStyle(bsNone); }, three.invalidated},
      {"AllowOpen", [&] { three.SetAllowOpen(true); }, [&] { three.SetAllowOpen(false); },
       three.invalidated},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.counter = 0;
    c.same();
    EXPECT_EQ(c.counter, 0);
    c.changed();
    EXPECT_EQ(c.counter, 1);
  }
}

// The classes must be registered first, since the reader has only their names from the text. The
// form's paint is the jumpers' first, so an 18 × 34 size stored with otLeft must come through
// unexchanged.
TEST(Jumpers, DescriptionsStoreTheirOwnPropertiesInOrderAndReadThemBack) {
  RegisterSetupCtrls();
  TForm form(nullptr);
  ReadComponent(&form, R"(object Form1: TForm
  object TermoutJumper: TTwoJumper
    Left = 177
    Top = 22
    Width = 18
    Height = 34
    Closed = True
    Orientation = otLeft
  end
  object ClockJumper: TThreeJumper
    Left = 139
    Top = 23
    Width = 43
    Height = 18
    AllowOpen = False
  end
  object Plain: TTwoJumper
  end
end)");
  auto* two = dynamic_cast<TTwoJumper*>(form.FindComponent("TermoutJumper"));
  auto* three = dynamic_cast<TThreeJumper*>(form.FindComponent("ClockJumper"));
  ASSERT_TRUE(two && three);
  EXPECT_TRUE(two->Closed());
  EXPECT_EQ(two->Orientation(), otLeft);
  EXPECT_EQ(three->JumperState(), jsLeft) << "AllowOpen False read after the default state";
  // The stored size already fits the orientation, so the first paint keeps it.
  form.SetBounds(0, 0, 300, 100);
  TBitmap surface(300, 100);
  form.PaintWindow(surface.Surface(), Rect(0, 0, 300, 100));
  EXPECT_EQ(two->BoundsRect(), Bounds(177, 22, 18, 34));

  // Set in another order than the one expected in the text, so the output order must come from the
  // declaration and not from the order of the calls.
  three->SetBaseColor(clRed);
  three->SetBorderStyle(bsNone);
  three->SetJumperState(jsRight);
  const std::string text = WriteComponent(&form);
  // Gives npos, the largest size_t, for text that isn't there. A comparison therefore fails when
  // its left side is absent but not when its right side is; each property in the second chain is
  // also a left side except AllowOpen, which gets its own check below.
  auto at = [&](const std::string& s) { return text.find(s); };
  EXPECT_LT(at("Closed = True"), at("Orientation = otLeft"));
  EXPECT_LT(at("JumperState = jsRight"), at("BaseColor = clRed"));
  EXPECT_LT(at("BaseColor = clRed"), at("BorderStyle = bsNone"));
  EXPECT_LT(at("BorderStyle = bsNone"), at("AllowOpen = False"));
  EXPECT_NE(at("AllowOpen = False"), std::string::npos) << text;
  // Plain is the last component, so a search from here to the end of the text meets only its
  // lines. "Color" covers BaseColor, PinColor and JumperColor at once, as it is part of each name.
  const size_t plain = at("object Plain: TTwoJumper");
  ASSERT_NE(plain, std::string::npos);
  for (const char* name : {"Closed", "Color", "Orientation", "BorderStyle", "Visible", "Anchors"})
    EXPECT_EQ(text.find(name, plain), std::string::npos) << name << " kept its default:\n" << text;
}

} // namespace jumpersetup

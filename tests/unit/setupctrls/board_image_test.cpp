/*
 * Tests a board image control by its geometry, its styles and the pixels it paints, in memory and
 * without showing a window. Most tests use a fixture in which a form owns the image; they set
 * properties, then either read the computed place and size back or paint into a bitmap and look at
 * single pixels. Centring on the form starts switched on and moves the control at each paint, so
 * tests that need a fixed place turn it off first. The last tests cover the name given to screen
 * readers, the release of components freed early, and the error for a picture that cannot be
 * loaded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/setup_supporter.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

namespace {

// A picture of w × h pixels in one colour, with its top-left pixel marked in another.
std::unique_ptr<TBitmap> Picture(int w, int h, TColor colour = clBlue) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  bitmap->Canvas().Brush().SetColor(colour);
  bitmap->Canvas().FillRect(Rect(0, 0, w, h));
  // Set after the fill, which would otherwise cover it. The stretch test finds this pixel again to
  // measure the scaling.
  bitmap->Canvas().SetPixel(0, 0, clRed);
  return bitmap;
}

struct BoardImageFixture : testing::Test {
  // The form has no owner, so the smart pointer frees it; the form in turn owns the image, which
  // is why the image is a raw pointer that no test needs to delete.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TBoardImage* image = new TBoardImage(form.get());
  TBitmap surface;

  BoardImageFixture() {
    image->SetParent(form.get());
    form->SetBounds(0, 0, 1000, 600);
  }
  void PaintImage() {
    // Sized afresh for each paint, since tests change the image's bounds between construction and
    // painting.
    surface.SetSize(image->Width(), image->Height());
    image->PaintWindow(surface.Surface(), Rect(0, 0, image->Width(), image->Height()));
  }
};

} // namespace

TEST_F(BoardImageFixture, ConstructionGivesTheDeclaredStart) {
  EXPECT_EQ(image->Width(), 105);
  EXPECT_EQ(image->Height(), 105);
  EXPECT_TRUE(image->AutoSize());
  EXPECT_TRUE(image->Scale());
  EXPECT_TRUE(image->CenterOnForm());
  // One expectation for four properties: it fails if even one of them starts true.
  EXPECT_FALSE(image->Stretch() || image->Center() || image->Transparent() || image->Painted());
  EXPECT_DOUBLE_EQ(image->Aspect(), 1.0);
  EXPECT_TRUE(image->HasStyle(csOpaque) && image->HasStyle(csReplicatable) &&
              image->HasStyle(csAcceptsControls));
}

TEST_F(BoardImageFixture, EveryPaintCentresOnTheParentsOuterSizeAndTheFirstRecordsThePlace) {
  image->SetAutoSize(false);
  image->SetBounds(150, 184, 600, 206);
  struct Step {
    int parentWidth, parentHeight, left, top;
  } steps[] = {
      {1000, 600, 200, 197},
      {1201, 801, 300, 297}, // enlarged: the image follows to the new centre
      {500, 100, -50, -53},  // narrower than the image: negative places
  };
  // The place is half the difference between the parent's outer size and the image's: (1000 - 600)
  // / 2 = 200 and (600 - 206) / 2 = 197. An odd difference drops the half, as in (1201 - 600) / 2
  // = 300. The design place stays at 150, 184, the bounds held before the first paint, however
  // often the image moves afterwards.
  for (const Step& s : steps) {
    form->SetBounds(0, 0, s.parentWidth, s.parentHeight);
    image->Paint();
    EXPECT_EQ(image->Left(), s.left) << s.parentWidth;
    EXPECT_EQ(image->Top(), s.top) << s.parentHeight;
    EXPECT_EQ(image->DesignLeft(), 150);
    EXPECT_EQ(image->DesignTop(), 184);
  }
  // With centring off, a paint must leave a place set by hand alone.
  image->SetCenterOnForm(false);
  image->SetLeft(7);
  image->Paint();
  EXPECT_EQ(image->Left(), 7);
}

TEST_F(BoardImageFixture, PictureRectFollowsStretchAndCenter) {
  image->SetAutoSize(false);
  image->SetBounds(0, 0, 500, 206);
  image->Picture()->SetGraphic(Picture(600, 206));
  struct Case {
    bool stretch, center;
    TRect expected;
  } cases[] = {
      {false, false, Rect(0, 0, 600, 206)},
      {false, true, Bounds(-50, 0, 600, 206)},
      {true, true, Rect(0, 0, 500, 206)},
      {true, false, Rect(0, 0, 500, 206)},
  };
  // Centring puts the overhang equally on both sides: (500 - 600) / 2 = -50. Stretching takes the
  // control's own size and wins over centring, so its two rows agree.
  for (const Case& c : cases) {
    image->SetStretch(c.stretch);
    image->SetCenter(c.center);
    EXPECT_EQ(image->PictureRect(), c.expected) << c.stretch << c.center;
  }
}

TEST_F(BoardImageFixture, CenteredPictureIsDrawnFromItsNegativeOffset) {
  image->SetCenterOnForm(false);
  image->SetAutoSize(false);
  image->SetBounds(0, 0, 500, 206);
  // Wider than the control by 100 pixels, so that centring hides 50 columns on the left.
  auto picture = Picture(600, 206);
  picture->Canvas().SetPixel(50, 10, clLime);
  image->Picture()->SetGraphic(std::move(picture));
  image->SetCenter(true);
  PaintImage();
  EXPECT_EQ(surface.Canvas().Pixels(0, 10), clLime); // picture column 50 lands on x = 0
}

TEST_F(BoardImageFixture, StretchFillsTheClientAreaAndCountsAsOpaque) {
  image->SetCenterOnForm(false);
  image->SetAutoSize(false);
  image->SetBounds(0, 0, 40, 20);
  image->SetStretch(true);
  image->Picture()->SetGraphic(Picture(10, 10, clYellow));
  EXPECT_TRUE(image->HasStyle(csOpaque));
  PaintImage();
  // A 10 x 10 picture in 40 x 20 makes each source pixel a block of 4 x 2. The red one covers x 0
  // to 3 and y 0 to 1, so 3, 1 is its last pixel and 4, 2 lies just past its corner.
  EXPECT_EQ(surface.Canvas().Pixels(39, 19), clYellow);
  EXPECT_EQ(surface.Canvas().Pixels(3, 1), clRed); // the marked pixel, stretched four by two
  EXPECT_EQ(surface.Canvas().Pixels(4, 2), clYellow);
  // The graphic and the control are both made transparent before the control is expected to lose
  // its opaque style.
  image->Picture()->Graphic()->SetTransparent(true);
  image->SetTransparent(true);
  EXPECT_FALSE(image->HasStyle(csOpaque));
}

TEST_F(BoardImageFixture, AnEmptyPictureDrawsNothingAndKeepsTheAspect) {
  image->SetCenterOnForm(false);
  image->SetAutoSize(false);
  image->Picture()->SetGraphic(Picture(600, 206));
  // A null graphic empties the picture. The aspect is not reset to 1 but stays at the height over
  // width of the last real picture.
  image->Picture()->SetGraphic(std::unique_ptr<TGraphic>());
  EXPECT_FALSE(image->HasStyle(csOpaque));
  EXPECT_DOUBLE_EQ(image->Aspect(), 206.0 / 600.0);
  image->SetColor(clGreen); // the background the form erases under a non-opaque control
  PaintImage();
  EXPECT_EQ(surface.Canvas().Pixels(1, 1), clGreen);
}

TEST_F(BoardImageFixture, AutoSizeTakesThePicturesSize) {
  image->Picture()->SetGraphic(Picture(600, 206));
  EXPECT_EQ(image->Width(), 600);
  EXPECT_EQ(image->Height(), 206);
  // Starting from 1 x 1 shows that the values come from the call and not from what was passed in.
  int w = 1, h = 1;
  EXPECT_TRUE(image->CanAutoSize(w, h));
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 206);
  // Aligned to the top, the width is not the image's to choose: the proposed 1 comes back
  // unchanged and only the height is taken from the picture.
  image->SetAlign(alTop);
  w = h = 1;
  image->CanAutoSize(w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 206);
}

TEST_F(BoardImageFixture, CanAutoSizeOfAnEmptyPicture) {
  int w = 5, h = 5;
  EXPECT_TRUE(image->CanAutoSize(w, h));
  EXPECT_EQ(w, 0); // at run time an empty picture proposes nothing
  EXPECT_EQ(h, 0);
  // The form's designing state alone changes the answer; the image itself is the same.
  form->SetDesigning(true);
  w = h = 5;
  EXPECT_TRUE(image->CanAutoSize(w, h));
  EXPECT_EQ(w, 5); // in a designer the proposal stands
}

TEST_F(BoardImageFixture, TheDesignerScalesTheHeightAndFramesTheImage) {
  image->SetAutoSize(false);
  image->Picture()->SetGraphic(Picture(600, 206));
  image->SetBounds(10, 10, 300, 50);
  form->SetDesigning(true);
  image->SetStretch(true);
  PaintImage();
  // The height of 50 set above gives way to the width times the picture's aspect: 300 * 206 / 600
  // = 103.
  EXPECT_EQ(image->Height(), 103);
  EXPECT_EQ(image->Left(), 10); // no centring in a designer
}

TEST_F(BoardImageFixture, StartTourWithoutAFirstHighlightDoesNothing) {
  EXPECT_EQ(image->Perform(WM_STARTTOUR, 0, 0), 0);
}

TEST_F(BoardImageFixture, AScreenReaderKnowsTheBoardAsAPictureOfTheCardItsSupporterNames) {
  EXPECT_EQ(image->AccessibleRole(), TAccessibleRole::Picture);
  EXPECT_EQ(image->AccessibleName(), "") << "no supporter: no card to name it after";
  auto* sup = new TSetupSupporter(form.get());
  EXPECT_EQ(image->AccessibleName(), "") << "a supporter without a card name";
  const struct {
    bool useB, series;
    const char* name;
  } cases[] = {
      {false, true, "PCI-A Series card"},
      {true, true, "PCI-B Series card"},
      {true, false, "PCI-B card"},
  };
  sup->SetCardNameA("PCI-A");
  sup->SetCardNameB("PCI-B");
  // The supporter changes after the image was made, so the name has to be put together anew at
  // each request: card name A or B, then "Series" if that flag is set, then "card".
  for (const auto& c : cases) {
    sup->SetUseCardNameB(c.useB);
    sup->SetbSeries(c.series);
    EXPECT_EQ(image->AccessibleName(), c.name);
  }
}

// The board holds its first circle and its menu without owning them: either may go first, and
// the board then holds none, and a tour with no first circle does nothing.
TEST_F(BoardImageFixture, AFirstCircleOrMenuFreedFirstIsLetGo) {
  auto* menu = new TMainMenu(form.get());
  auto* first = new TBoardHighlight(form.get());
  first->SetParent(image);
  auto* other = new TBoardHighlight(form.get());
  other->SetParent(image);
  image->SetMenu(menu);
  image->SetFirst(first);
  // Freeing a circle that is not the first must leave the first in place; only the held
  // component's own end clears the reference.
  delete other;
  EXPECT_EQ(image->First(), first);
  delete first;
  EXPECT_EQ(image->First(), nullptr);
  EXPECT_EQ(image->Perform(WM_STARTTOUR, 0, 0), 0);
  EXPECT_EQ(image->Menu(), menu);
  delete menu;
  EXPECT_EQ(image->Menu(), nullptr);
}

TEST(BoardImageDescription, AMissingPictureIsAnErrorNamingIt) {
  // Comes before the reading, because the description names TBoardImage by its class.
  RegisterSetupCtrls();
  TForm form(nullptr);
  try {
    ReadComponent(&form, "object PictureForm: TForm\n  object B: TBoardImage\n    Picture = "
                         "'nothing.jpg'\n  end\nend\n");
    // Reached only if the reading returns without an error; a different exception type would fail
    // the test by escaping the handler.
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // The position is that of the value's opening quote: four spaces, "Picture", a space, the
    // equals sign and a space fill columns 1 to 14 of the third line.
    EXPECT_NE(std::string(e.what()).find("line 3, column 15"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'nothing.jpg'"), std::string::npos) << e.what();
  }
  // The board was already being read when its picture failed, and must not stay behind in the
  // form.
  EXPECT_EQ(form.ComponentCount(), 0);
}

} // namespace jumpersetup

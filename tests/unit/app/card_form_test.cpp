// The form class of card description files: reading a description file with the pictures beside
// it, reporting its faults, and the generic handlers where a card's panel is unlike the program's
// own card.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/app/option_page.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

using namespace option_page;

namespace {

namespace fs = std::filesystem;

const fs::path kPhoto = fs::path(TEST_SOURCE_DIR) / "tests/fixtures/eight_port/board.jpg";

// A card's folder: the second card's photograph and a description written by each test.
struct CardFolder : testing::Test {
  fs::path folder = fs::temp_directory_path() / ("card_form_test_" + std::to_string(::getpid()));
  fs::path file = folder / "card.desc";

  CardFolder() {
    fs::create_directories(folder);
    fs::copy_file(kPhoto, folder / "board.jpg");
    std::ofstream(folder / "notes.jpg") << "not a picture";
  }
  ~CardFolder() override { fs::remove_all(folder); }

  void Describe(const std::string& text) { std::ofstream(file) << text; }
  // The photograph at twice the resolution, each pixel made four, saved as `name`.
  void SaveTwice(const std::string& name) {
    const QImage photo(QString::fromStdString(kPhoto.string()));
    ASSERT_TRUE(photo.scaled(photo.size() * 2)
                    .save(QString::fromStdString((folder / name).string()), "JPEG", 90));
  }
};

// A page with a board image showing `picture` with a circle, and the circle's panel whose list's
// change handler is `handler`; with the card page's own handlers and a picture that reads, it
// has no fault at all.
std::string Page(const std::string& formClass, const std::string& picture,
                 const std::string& handler) {
  return "object CardForm: " + formClass + "\n" +
         "  object BoardImage1: TBoardImage\n"
         "    Picture = " +
         picture + "\n" +
         "    object Circle1: TBoardHighlight\n"
         "      Left = 10\n"
         "      Top = 10\n"
         "      Width = 20\n"
         "      Height = 20\n"
         "      RadioPanel = Panel1\n"
         "      Title = 'Option'\n"
         "    end\n"
         "  end\n"
         "  object Panel1: TRadioPanel\n"
         "    OnEnter = PanelEnter\n"
         "    object Jumper1: TTwoJumper\n"
         "      OnClick = JumperClick\n"
         "    end\n"
         "    object Box1: TComboBox\n"
         "      Items.Strings = ('on' 'off')\n"
         "      OnChange = " +
         handler + "\n" +
         "    end\n"
         "  end\n"
         "end\n";
}

} // namespace

TEST_F(CardFolder, ThePicturesComeFromBesideTheDescription) {
  Describe(Page("TCardForm", "'board.jpg'", "ListChange"));
  {
    TCardForm form(nullptr, TCardFile{file.string()});
    auto* board = dynamic_cast<TBoardImage*>(form.FindComponent("BoardImage1"));
    ASSERT_NE(board, nullptr);
    // The board took the size of the second card's photograph, and has none at twice the
    // resolution, since the folder holds none.
    EXPECT_EQ(board->BoundsRect(), Bounds(0, 0, 800, 300));
    EXPECT_EQ(board->Picture2x()->Graphic(), nullptr);
  }
  // With one beside it, the board draws it above actual size: at twice, pixel for pixel, but
  // for its circle.
  SaveTwice("board@2x.jpg");
  TCardForm form(nullptr, TCardFile{file.string()});
  auto* board = dynamic_cast<TBoardImage*>(form.FindComponent("BoardImage1"));
  ASSERT_NE(board->Picture2x()->Graphic(), nullptr);
  const std::vector<uint8_t> bytes = ReadFileInFolder(folder.string(), "board@2x.jpg");
  const std::unique_ptr<TBitmap> twice = DecodeJpeg(bytes.data(), bytes.size());
  board->SetCenterOnForm(false);
  board->SetZoom(2);
  TBitmap shown(1600, 600);
  board->PaintWindow(shown.Surface(), Rect(0, 0, 1600, 600));
  const TRect circle = dynamic_cast<TControl*>(form.FindComponent("Circle1"))->BoundsRect();
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1600; ++x)
      differing +=
          !circle.Contains({x, y}) && shown.Canvas().Pixels(x, y) != twice->Canvas().Pixels(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(CardFolder, APictureAtTwiceTheResolutionIsReadAndCheckedAsTheFirst) {
  Describe(Page("TCardForm", "'board.jpg'", "ListChange"));
  SaveTwice("elsewhere@2x.jpg");
  enum TTwice { OfTheSameSize, NoPicture, ThroughALink, Twice };
  struct Case {
    const char* what;
    TTwice twice;
    std::string expected; // the fault at line 3, column 15; none: it reads
  } cases[] = {
      {"of the first's size", OfTheSameSize,
       "at twice the resolution the picture must be 1600 x 600 pixels, not 800 x 300 in "
       "'board@2x.jpg'"},
      {"no picture", NoPicture, "Not a JPEG file: starts with 0x6e 0x6f in 'board@2x.jpg'"},
      {"through a symbolic link in the folder", ThroughALink,
       "cannot read 'board@2x.jpg': it passes through a symbolic link"},
      {"twice the first", Twice, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "board@2x.jpg");
    switch (c.twice) {
    case OfTheSameSize:
      fs::copy_file(kPhoto, folder / "board@2x.jpg");
      break;
    case NoPicture:
      fs::copy_file(folder / "notes.jpg", folder / "board@2x.jpg");
      break;
    case ThroughALink:
      fs::create_symlink("elsewhere@2x.jpg", folder / "board@2x.jpg");
      break;
    case Twice:
      fs::copy_file(folder / "elsewhere@2x.jpg", folder / "board@2x.jpg");
      break;
    }
    std::string fault;
    try {
      TCardForm form(nullptr, TCardFile{file.string()});
    } catch (const EReadError& e) {
      fault = e.Message();
    }
    EXPECT_EQ(fault, c.expected.empty() ? "" : file.string() + ":3:15: error: " + c.expected);
    // --check finds the same.
    std::vector<std::string> found;
    for (const TCardFault& f : TCardForm::Check(TCardFile{file.string()}))
      found.push_back(FaultLine(file.string(), f));
    EXPECT_EQ(found,
              c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{fault});
  }
}

TEST_F(CardFolder, AFaultNamesTheFileLineAndColumnAndBuildsNothing) {
  struct Case {
    const char* what;
    std::string text;     // of the description; empty: there is no description file
    std::string expected; // the start of the message after the file's name and ":"
  } cases[] = {
      {"a picture outside the folder", Page("TCardForm", "'../board.jpg'", "ListChange"),
       "3:15: error: cannot read '../board.jpg': it is not in the folder"},
      {"a picture by absolute path",
       Page("TCardForm", std::string("'") + kPhoto.string() + "'", "ListChange"),
       std::string("3:15: error: cannot read '") + kPhoto.string() + "': it is not in the folder"},
      {"a missing picture", Page("TCardForm", "'board.png'", "ListChange"),
       "3:15: error: cannot read 'board.png': No such file or directory"},
      {"a file that is no picture", Page("TCardForm", "'notes.jpg'", "ListChange"),
       "3:15: error: Not a JPEG file: starts with 0x6e 0x6f in 'notes.jpg'"},
      {"a handler the class does not have", Page("TCardForm", "'board.jpg'", "BoxChange"),
       "20:18: error: unknown handler of TCardForm 'BoxChange'"},
      {"another form class", Page("TMainForm", "'board.jpg'", "ListChange"),
       "1:18: error: the description is for another class than TCardForm 'TMainForm'"},
      {"no description", "", "cannot read " + file.string() + ": No such file or directory"},
  };
  const int forms = Screen->FormCount(), components = Application->ComponentCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    if (!c.text.empty()) Describe(c.text);
    try {
      TCardForm* form = nullptr;
      Application->CreateForm(form, TCardFile{file.string()});
      ADD_FAILURE() << "no fault reported";
    } catch (const Exception& e) {
      const std::string named = c.text.empty() ? "" : file.string() + ":";
      EXPECT_EQ(e.Message().rfind(named + c.expected, 0), 0u) << e.Message();
    }
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_EQ(Application->ComponentCount(), components);
  }
}

namespace {

// A panel whose list offers `items` for a jumper of class `jumper` with `properties`.
std::unique_ptr<TCardForm> PanelPage(const std::string& jumper, const std::string& properties,
                                     const std::string& items) {
  return std::make_unique<TCardForm>(nullptr, "object CardForm: TCardForm\n"
                                              "  object Panel1: TRadioPanel\n"
                                              "    Width = 200\n"
                                              "    Height = 60\n"
                                              "    OnEnter = PanelEnter\n"
                                              "    object Jumper1: " +
                                                  jumper + "\n" + properties +
                                                  "      OnClick = JumperClick\n"
                                                  "    end\n"
                                                  "    object Box1: TComboBox\n"
                                                  "      Left = 10\n"
                                                  "      Items.Strings = (" +
                                                  items +
                                                  ")\n"
                                                  "      OnChange = ListChange\n"
                                                  "    end\n"
                                                  "  end\n"
                                                  "end\n");
}

} // namespace

TEST(GenericHandlers, KeepAnyPanelsListAndJumperInStepByPosition) {
  struct Case {
    const char* what;
    std::string jumper, properties, items;
    std::vector<TStep> steps;
  } cases[] = {
      {"a three-pin jumper that may not rest open refuses the list's open item",
       "TThreeJumper",
       "      Left = 100\n      JumperState = jsRight\n      AllowOpen = False\n",
       "'left' 'right' 'open'",
       {Open(1, "right", capRight), Pick(2, 1, "right", capRight), Pick(0, 0, "left", capLeft),
        Click(1, "right", capRight), Click(0, "left", capLeft)}},
      {"a list longer than the jumper's settings: its further items mean open",
       "TTwoJumper",
       "      Left = 100\n      Closed = True\n",
       "'on' 'off' 'off as well'",
       {Open(0, "on", capWhole), Pick(2, 2, "off as well", capNone), Pick(0, 0, "on", capWhole),
        Click(1, "off", capNone)}},
      {"an open three-pin jumper beside a list of two goes to the first setting on entering",
       "TThreeJumper",
       "      Left = 100\n",
       "'left' 'right'",
       {Start(-1, "", capNone), Open(0, "left", capLeft)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = PanelPage(c.jumper, c.properties, c.items);
    RunSteps(*form, PageOf(*form, "Panel1", "Box1", "Jumper1"), c.steps);
  }
}

TEST(GenericHandlers, DoNothingWhereThePanelLacksAListOrAJumper) {
  auto form = std::make_unique<TCardForm>(nullptr, "object CardForm: TCardForm\n"
                                                   "  object Panel1: TRadioPanel\n"
                                                   "    object Jumper1: TTwoJumper\n"
                                                   "      Closed = True\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "  object Box1: TComboBox\n"
                                                   "    Items.Strings = ('on' 'off')\n"
                                                   "  end\n"
                                                   "end\n");
  auto* jumper = dynamic_cast<TTwoJumper*>(form->FindComponent("Jumper1"));
  auto* box = dynamic_cast<TComboBox*>(form->FindComponent("Box1"));
  box->SetItemIndex(1);
  TObject* const senders[] = {form->FindComponent("Panel1"), jumper, box, nullptr, form.get()};
  for (TObject* sender : senders) {
    form->ListChange(sender);
    form->JumperClick(sender);
    form->PanelEnter(sender);
  }
  EXPECT_TRUE(jumper->Closed());
  EXPECT_EQ(box->ItemIndex(), 1);
}

TEST_F(CardFolder, CheckingReportsEveryFaultItCanStepOverAndShowsNothing) {
  Describe("object CardForm: TCardForm\n"
           "  Colour = clRed\n"
           "  object BoardImage1: TBoardImage\n"
           "    Picture = 'notes.jpg'\n"
           "    object Circle1: TBoardHighlight\n"
           "      HighlightType = htRed\n"
           "      RadioPanel = Panel1\n"
           "    end\n"
           "  end\n"
           "  object Panel1: TRadioPanl\n"
           "  end\n"
           "  object Panel2: TRadioPanel\n"
           "    OnEnter = PanelEnters\n"
           "    object Box2: TComboBox\n"
           "      OnChange = ListChange\n"
           "    end\n"
           "  end\n"
           "end\n");
  const int forms = Screen->FormCount(), components = Application->ComponentCount();
  std::vector<std::string> found;
  for (const TCardFault& f : TCardForm::Check(TCardFile{file.string()}))
    found.push_back(std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + f.Message);
  // Panel1 was left out for its own fault: the circle's reference to it is none.
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "2:3 unknown property of TCardForm 'Colour'; did you mean 'Color'?",
                "4:15 Not a JPEG file: starts with 0x6e 0x6f in 'notes.jpg'",
                "6:23 unknown THighlightType value 'htRed'; did you mean 'htCalibration'?",
                "10:18 unknown class 'TRadioPanl'; did you mean 'TRadioPanel'?",
                "13:15 unknown handler of TCardForm 'PanelEnters'; did you mean 'PanelEnter'?",
            }));
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(Application->ComponentCount(), components);

  Describe(Page("TCardForm", "'board.jpg'", "ListChange"));
  EXPECT_EQ(TCardForm::Check(TCardFile{file.string()}), std::vector<TCardFault>{});
  EXPECT_EQ(TCardForm::Check(TCardFile{file.string()}, 1).size(), 0u);
  fs::remove(file);
  EXPECT_THROW(TCardForm::Check(TCardFile{file.string()}), EFOpenError);
}

TEST_F(CardFolder, ReadingAgainReplacesThePageInPlaceOrLeavesItAsItWas) {
  auto page = [](const std::string& caption, const std::string& picture) {
    return "object CardForm: TCardForm\n  Width = 900\n  Height = 400\n  Caption = '" + caption +
           "'\n  object BoardImage1: TBoardImage\n    Picture = '" + picture +
           "'\n    object Circle1: TBoardHighlight\n      Left = 10\n      Top = 10\n"
           "      Width = 20\n      Height = 20\n      Title = 'Circle'\n    end\n  end\nend\n";
  };
  Describe(page("First", "board.jpg"));
  TCardForm* form = nullptr;
  Application->CreateForm(form, TCardFile{file.string()});
  std::unique_ptr<TCardForm> owned(form);
  // The picture at twice the resolution too, which may come later.
  EXPECT_EQ(form->Files(), (std::vector<std::string>{file.string(), (folder / "board.jpg").string(),
                                                     (folder / "board@2x.jpg").string()}));
  form->Show();
  form->SetBounds(30, 40, 700, 500); // where the user put it
  // The old page's popup is open while hovered, the pointer far from it all the same.
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  struct Restore {
    ~Restore() { SetCursorPosProvider({}); }
  } restore;
  auto* circle = static_cast<TBoardHighlight*>(form->FindComponent("Circle1"));
  circle->Perform(CM_MOUSEENTER, 0, 0);
  const int withPopup = Screen->FormCount();

  // A save that does not read: the page stays as it was, and the files it named are watched.
  Describe(page("Second", "other.jpg"));
  try {
    form->Reload(TCardFile{file.string()});
    ADD_FAILURE() << "a missing picture read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(),
              file.string() + ":6:15: error: cannot read 'other.jpg': No such file or directory");
  }
  EXPECT_EQ(form->Caption(), "First");
  EXPECT_EQ(form->FindComponent("Circle1"), circle);
  EXPECT_EQ(Screen->FormCount(), withPopup);
  EXPECT_EQ(form->Files(),
            (std::vector<std::string>{file.string(), (folder / "other.jpg").string()}));

  // A save that reads: a new page in the same window, the old popup gone; the new page's, only
  // hovered and with the pointer away from it, closed again.
  fs::copy_file(kPhoto, folder / "other.jpg");
  form->Reload(TCardFile{file.string()});
  EXPECT_EQ(form->Caption(), "Second");
  auto* again = static_cast<TBoardHighlight*>(form->FindComponent("Circle1"));
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Popup() && again->Popup()->Visible());
  EXPECT_LE(Screen->FormCount(), withPopup);
  EXPECT_EQ(form->BoundsRect(), Bounds(30, 40, 700, 500));
  EXPECT_EQ(form->Name(), "CardForm");
  EXPECT_TRUE(form->Visible());
}

namespace {

// A page with two options, termination (a two-pin jumper, stored closed) and clock (three-pin, on
// the left pair), each a group of one circle whose panel holds the jumper and its list; `clock` is
// the clock's title and `items` its list's; a menu, and a supporter with its help window.
std::string TwoOptions(const std::string& caption, const std::string& clock,
                       const std::string& items) {
  auto circle = [](const std::string& name, int left, const std::string& panel,
                   const std::string& title) {
    return "    object " + name + ": TBoardHighlight\n      Left = " + std::to_string(left) +
           "\n      Top = 10\n      Width = 20\n      Height = 20\n      RadioPanel = " + panel +
           "\n      Title = '" + title + "'\n    end\n";
  };
  auto panel = [](const std::string& name, const std::string& jumper, const std::string& list) {
    return "  object " + name +
           "Panel: TRadioPanel\n    Width = 200\n    Height = 60\n"
           "    BevelOuter = bvNone\n    OnEnter = PanelEnter\n    object " +
           name + "Jumper: " + jumper +
           "\n      Left = 150\n      Top = 20\n      OnClick = JumperClick\n    end\n"
           "    object " +
           name +
           "Box: TComboBox\n      Left = 10\n      Top = 17\n"
           "      Items.Strings = (" +
           list + ")\n      OnChange = ListChange\n    end\n  end\n";
  };
  return "object CardForm: TCardForm\n  Width = 900\n  Height = 500\n  Caption = '" + caption +
         "'\n  Menu = MainMenu1\n  OnCreate = FormCreate\n  object BoardImage1: TBoardImage\n"
         "    First = TermCircle\n    Menu = MainMenu1\n    Picture = 'board.jpg'\n" +
         circle("TermCircle", 10, "TermPanel", "&Termination") +
         circle("ClockCircle", 60, "ClockPanel", clock) + "  end\n" +
         panel("Term", "TTwoJumper\n      Closed = True", "'on' 'off'") +
         panel("Clock", "TThreeJumper\n      JumperState = jsLeft\n      AllowOpen = False",
               items) +
         "  object MainMenu1: TMainMenu\n    object Help1: TMenuItem\n      Caption = '&Help'\n"
         "      object HowTo1: TMenuItem\n        Caption = 'H&ow to use this program'\n"
         "        OnClick = HelpClick\n      end\n    end\n  end\n"
         "  object SetSup: TSetupSupporter\n    CompanyName = 'Maker'\n    CardNameA = 'Card'\n"
         "    CallHow = 'at 555-0100'\n  end\nend\n";
}

template <class T> T* Named(const TCardForm& form, const std::string& name) {
  return dynamic_cast<T*>(form.FindComponent(name));
}

} // namespace

// A save shows the new page as the card maker left the old one: a pinned popup stays open where
// it was, a list keeps its choice where its items are the same, the help window stays as the
// user left it; what the new page lacks or changed starts afresh.
TEST_F(CardFolder, ReadingAgainShowsTheNewPageAsTheCardMakerLeftTheOld) {
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  struct Restore {
    ~Restore() { SetCursorPosProvider({}); }
  } restore;
  struct Case {
    const char* what;
    bool helpShown;           // the user brought the help window back before the save
    std::string clock, items; // of the save
    bool clockOpen;           // the clock's popup is open after it, pinned where it was
    int clockItem;            // and its list's choice
    TJumperState clockState;
  } cases[] = {
      {"the same options", false, "Clock &Rate", "'X1' 'X4'", true, 1, jsRight},
      {"the help window showing", true, "Clock &Rate", "'X1' 'X4'", true, 1, jsRight},
      // Opened anew, the popup's panel is entered and the list shows the jumper's setting.
      {"the clock's list with another item", false, "Clock &Rate", "'X1' 'X4' 'X8'", true, 0,
       jsLeft},
      // Its list is the same: it keeps its choice all the same.
      {"the clock's group under another title", false, "Clock &Speed", "'X1' 'X4'", false, 1,
       jsRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(TwoOptions("First", "Clock &Rate", "'X1' 'X4'"));
    TCardForm* form = nullptr;
    Application->CreateForm(form, TCardFile{file.string()});
    std::unique_ptr<TCardForm> owned(form);
    form->Show();
    auto* supporter = Named<TSetupSupporter>(*form, "SetSup");
    ASSERT_TRUE(
        RunLoopUntil([&] { return supporter->FHelpForm && supporter->FHelpForm->Visible(); }));
    // The user closes the help window, or brings it back elsewhere.
    supporter->FHelpForm->SetVisible(false);
    if (c.helpShown) {
      supporter->FHelpForm->SetBounds(40, 30, supporter->FHelpForm->Width(),
                                      supporter->FHelpForm->Height());
      form->HelpClick(form);
    }
    const TRect help = supporter->FHelpForm->BoundsRect();
    // Both popups pinned, the clock's moved; the termination's list and the clock's changed.
    for (const char* name : {"TermCircle", "ClockCircle"}) {
      auto* circle = Named<TBoardHighlight>(*form, name);
      circle->Perform(CM_MOUSEENTER, 0, 0);
      circle->Click();
      circle->Perform(CM_MOUSELEAVE, 0, 0);
    }
    TPopupForm* clockPopup = Named<TBoardHighlight>(*form, "ClockCircle")->Popup();
    ASSERT_TRUE(clockPopup && clockPopup->Visible());
    clockPopup->SetBounds(500, 300, clockPopup->Width(), clockPopup->Height());
    const TRect clockPlace = clockPopup->BoundsRect();
    Named<TComboBox>(*form, "TermBox")->UserSelected(1);
    Named<TComboBox>(*form, "ClockBox")->UserSelected(1);
    ASSERT_FALSE(Named<TTwoJumper>(*form, "TermJumper")->Closed());

    Describe(TwoOptions("Second", c.clock, c.items));
    form->Reload(TCardFile{file.string()});
    ASSERT_EQ(form->Caption(), "Second");
    auto* term = Named<TBoardHighlight>(*form, "TermCircle");
    auto* clock = Named<TBoardHighlight>(*form, "ClockCircle");
    ASSERT_TRUE(term->Popup() && term->Popup()->Visible());
    EXPECT_TRUE(term->Pinned());
    EXPECT_TRUE(Named<TMenuItem>(*form, "Termination1")->Checked());
    EXPECT_EQ(Named<TComboBox>(*form, "TermBox")->ItemIndex(), 1);
    EXPECT_FALSE(Named<TTwoJumper>(*form, "TermJumper")->Closed());
    EXPECT_EQ(clock->Popup() && clock->Popup()->Visible(), c.clockOpen);
    if (c.clockOpen) {
      EXPECT_TRUE(clock->Pinned());
      EXPECT_EQ(clock->Popup()->BoundsRect(), clockPlace);
    }
    EXPECT_EQ(Named<TComboBox>(*form, "ClockBox")->ItemIndex(), c.clockItem);
    EXPECT_EQ(Named<TThreeJumper>(*form, "ClockJumper")->JumperState(), c.clockState);
    // The new supporter builds its windows at the first idle moment, and its timer would show the
    // help window 100 ms after.
    supporter = Named<TSetupSupporter>(*form, "SetSup");
    ASSERT_TRUE(RunLoopUntil([&] { return supporter->FHelpForm != nullptr; }));
    RunLoopFor(300);
    EXPECT_EQ(supporter->FHelpForm->Visible(), c.helpShown);
    if (c.helpShown) {
      EXPECT_EQ(supporter->FHelpForm->BoundsRect(), help);
    }
  }
}

namespace {

// A card's own form class: one handler of its own, which counts and passes the change on to the
// generic one, beside the generic handlers it inherits.
class TCountingCardForm : public TCardForm {
  T_CLASS(TCountingCardForm)
public:
  TCountingCardForm(TComponent* AOwner, const std::string& Description) : TCardForm(AOwner) {
    ReadCard(Description);
  }
  void BoxCount(TObject* Sender) {
    ++Changes;
    ListChange(Sender);
  }
  int Changes = 0;
};

void RegisterCountingCardForm() {
  RegisterCardForm();
  TClassRegistry::Instance().Register(
      {"TCountingCardForm",
       "TCardForm",
       {},
       {},
       {Published<TCountingCardForm>::Method("BoxCount", &TCountingCardForm::BoxCount)}});
}

} // namespace

TEST(OwnCardFormClass, ReadsADescriptionOfItsClassWithItsOwnAndTheGenericHandlers) {
  RegisterCountingCardForm();
  TCountingCardForm form(nullptr, "object CardForm: TCountingCardForm\n"
                                  "  object Panel1: TRadioPanel\n"
                                  "    Width = 200\n"
                                  "    Height = 60\n"
                                  "    OnEnter = PanelEnter\n"
                                  "    object Jumper1: TTwoJumper\n"
                                  "      Left = 100\n"
                                  "      Closed = True\n"
                                  "      OnClick = JumperClick\n"
                                  "    end\n"
                                  "    object Box1: TComboBox\n"
                                  "      Left = 10\n"
                                  "      Items.Strings = ('on' 'off')\n"
                                  "      OnChange = BoxCount\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n");
  RunSteps(form, PageOf(form, "Panel1", "Box1", "Jumper1"),
           {Open(0, "on", capWhole), Pick(1, 1, "off", capNone), Click(0, "on", capWhole),
            Pick(1, 1, "off", capNone)});
  EXPECT_EQ(form.Changes, 2);
}

} // namespace jumpersetup

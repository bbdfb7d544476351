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
#include "platform/messages.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/jumpers.h"
#include "tests/unit/app/option_page.h"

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
    ASSERT_TRUE(photo.scaled(photo.size() * 2).save(QString::fromStdString((folder / name).string()), "JPEG", 90));
  }
};

// A page with a board image showing `picture`, and a panel whose list's change handler is
// `handler`.
std::string Page(const std::string& formClass, const std::string& picture,
                 const std::string& handler) {
  return "object CardForm: " + formClass +
         "\n"
         "  object BoardImage1: TBoardImage\n"
         "    Picture = " +
         picture +
         "\n"
         "  end\n"
         "  object Panel1: TRadioPanel\n"
         "    object Box1: TComboBox\n"
         "      OnChange = " +
         handler +
         "\n"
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
  // With one beside it, the board draws it above actual size: at twice, pixel for pixel.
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
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1600; ++x)
      differing += shown.Canvas().Pixels(x, y) != twice->Canvas().Pixels(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(CardFolder, APictureAtTwiceTheResolutionIsReadAndCheckedAsTheFirst) {
  Describe(Page("TCardForm", "'board.jpg'", "ListChange"));
  SaveTwice("elsewhere@2x.jpg");
  enum TTwice { OfTheSameSize, NoPicture, ThroughALink, Twice };
  struct Case {
    const char* what;
    TTwice twice;
    std::string expected; // the fault after the file's name and ": "; none: it reads
  } cases[] = {
      {"of the first's size", OfTheSameSize,
       "line 3, column 15: at twice the resolution the picture must be 1600 x 600 pixels, not "
       "800 x 300 in 'board@2x.jpg'"},
      {"no picture", NoPicture,
       "line 3, column 15: Not a JPEG file: starts with 0x6e 0x6f in 'board@2x.jpg'"},
      {"through a symbolic link in the folder", ThroughALink,
       "line 3, column 15: cannot read 'board@2x.jpg': it passes through a symbolic link"},
      {"twice the first", Twice, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "board@2x.jpg");
    switch (c.twice) {
    case OfTheSameSize: fs::copy_file(kPhoto, folder / "board@2x.jpg"); break;
    case NoPicture: fs::copy_file(folder / "notes.jpg", folder / "board@2x.jpg"); break;
    case ThroughALink: fs::create_symlink("elsewhere@2x.jpg", folder / "board@2x.jpg"); break;
    case Twice: fs::copy_file(folder / "elsewhere@2x.jpg", folder / "board@2x.jpg"); break;
    }
    std::string fault;
    try {
      TCardForm form(nullptr, TCardFile{file.string()});
    } catch (const EReadError& e) {
      fault = e.Message();
    }
    EXPECT_EQ(fault, c.expected.empty() ? "" : file.string() + ": " + c.expected);
    // --check finds the same.
    std::vector<std::string> found;
    for (const TReadFault& f : TCardForm::Check(TCardFile{file.string()}))
      found.push_back("line " + std::to_string(f.Line) + ", column " + std::to_string(f.Column) +
                      ": " + f.Message);
    EXPECT_EQ(found, c.expected.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.expected});
  }
}

TEST_F(CardFolder, AFaultNamesTheFileLineAndColumnAndBuildsNothing) {
  struct Case {
    const char* what;
    std::string text;     // of the description; empty: there is no description file
    std::string expected; // the start of the message after the file's name and ": "
  } cases[] = {
      {"a picture outside the folder", Page("TCardForm", "'../board.jpg'", "ListChange"),
       "line 3, column 15: cannot read '../board.jpg': it is not in the folder"},
      {"a picture by absolute path",
       Page("TCardForm", std::string("'") + kPhoto.string() + "'", "ListChange"),
       std::string("line 3, column 15: cannot read '") + kPhoto.string() +
           "': it is not in the folder"},
      {"a missing picture", Page("TCardForm", "'board.png'", "ListChange"),
       "line 3, column 15: cannot read 'board.png': No such file or directory"},
      {"a file that is no picture", Page("TCardForm", "'notes.jpg'", "ListChange"),
       "line 3, column 15: Not a JPEG file: starts with 0x6e 0x6f in 'notes.jpg'"},
      {"a handler the class does not have", Page("TCardForm", "'board.jpg'", "BoxChange"),
       "line 7, column 18: unknown handler of TCardForm 'BoxChange'"},
      {"another form class", Page("TMainForm", "'board.jpg'", "ListChange"),
       "line 1, column 18: the description is for another class than TCardForm 'TMainForm'"},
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
      const std::string named = c.text.empty() ? "" : file.string() + ": ";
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
  for (const TReadFault& f : TCardForm::Check(TCardFile{file.string()}))
    found.push_back(std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + f.Message);
  // Panel1 was left out for its own fault: the circle's reference to it is none.
  EXPECT_EQ(found, (std::vector<std::string>{
                       "2:3 unknown property of TCardForm 'Colour'",
                       "4:15 Not a JPEG file: starts with 0x6e 0x6f in 'notes.jpg'",
                       "6:23 unknown THighlightType value for HighlightType 'htRed'",
                       "10:18 unknown class 'TRadioPanl'",
                       "13:15 unknown handler of TCardForm 'PanelEnters'",
                   }));
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(Application->ComponentCount(), components);

  Describe(Page("TCardForm", "'board.jpg'", "ListChange"));
  EXPECT_EQ(TCardForm::Check(TCardFile{file.string()}), std::vector<TReadFault>{});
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
  // The old page's popup is open.
  auto* circle = static_cast<TBoardHighlight*>(form->FindComponent("Circle1"));
  circle->Perform(CM_MOUSEENTER, 0, 0);
  const int withPopup = Screen->FormCount();

  // A save that does not read: the page stays as it was, and the files it named are watched.
  Describe(page("Second", "other.jpg"));
  try {
    form->Reload(TCardFile{file.string()});
    ADD_FAILURE() << "a missing picture read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), file.string() +
                               ": line 6, column 15: cannot read 'other.jpg': No such file or "
                               "directory");
  }
  EXPECT_EQ(form->Caption(), "First");
  EXPECT_EQ(form->FindComponent("Circle1"), circle);
  EXPECT_EQ(Screen->FormCount(), withPopup);
  EXPECT_EQ(form->Files(),
            (std::vector<std::string>{file.string(), (folder / "other.jpg").string()}));

  // A save that reads: a new page in the same window, the old popup gone.
  fs::copy_file(kPhoto, folder / "other.jpg");
  form->Reload(TCardFile{file.string()});
  EXPECT_EQ(form->Caption(), "Second");
  EXPECT_NE(form->FindComponent("Circle1"), nullptr);
  EXPECT_EQ(Screen->FormCount(), withPopup - 1);
  EXPECT_EQ(form->BoundsRect(), Bounds(30, 40, 700, 500));
  EXPECT_EQ(form->Name(), "CardForm");
  EXPECT_TRUE(form->Visible());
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

/*
 * Runs design sessions against real files and compares what lands on disk with the text that was
 * there before. Many of the tests write kCard through WriteCard, open a TDesignSession on it,
 * change it through the session's commands, save, and read the file back. Expected texts are
 * derived from the input by Replaced, so a comment, blank line or indent that shifts without being
 * asked for fails the comparison. Later tests rename new files over the ones the session has open
 * and check how CheckDisk, KeepMine and Reload respond. The last ones build a card from a
 * photograph with NewCard, where nothing may reach the disk before Save.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "designer/atomic_file.h"
#include "designer/design_session.h"
#include "designer/property_list.h"
#include "designer_fixture.h"
#include "platform/menus.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

// A card written by hand: comments, blank lines, a comment after a value.
const std::string kCard = R"(// Two clock headers and their panel
object CardForm: TCardForm
  Caption = 'Two'
  Menu = MainMenu1

  object BoardImage1: TBoardImage
    Left = 8
    Top = 8
    Width = 800
    Height = 300
    Menu = MainMenu1
    AutoSize = False    // the photograph at its own size
    Picture = 'board.jpg'
    object ClockHighlight1: TBoardHighlight
      Left = 470                   // the circle, in photograph pixels
      Top = 70
      Width = 32
      Height = 18
      RadioPanel = ClockPanel
      Title = 'Clock &Rate'
    end

    // the second clock header
    object ClockHighlight2: TBoardHighlight
      Left = 560
      Top = 70
      Width = 32
      Height = 18
      RadioPanel = ClockPanel
      Title = 'Clock &Rate'
    end
  end
  object ClockPanel: TRadioPanel
    Left = 560
    Top = 400
    BevelOuter = bvNone
    OnEnter = PanelEnter
  end
  object MainMenu1: TMainMenu
  end
end
)";

// Puts a CR before each LF. Text that already had CR LF would end up with two CRs, so it is given
// kCard, whose raw string holds plain LFs.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// One row of the save test: Do runs on a session opened on Text, and the saved file must equal
// Text with Changes applied. An empty Changes therefore demands the very same bytes.
struct TSaveCase {
  const char* Name;
  std::string Text;
  std::function<void(TDesignSession&)> Do;
  std::vector<std::pair<std::string, std::string>> Changes; // of the text, each exactly once
};

// A search text has to occur once in the card, which is why some run over several lines. Both
// circles share Top, Width, Height, RadioPanel and Title, so the first is told apart by the blank
// line after its end, the second by the board's own end following at once. The added circle shows
// how a rectangle becomes properties: Rect(10, 10, 40, 30) gives Left 10, Top 10, Width 40 - 10 =
// 30 and Height 30 - 10 = 20.
std::vector<TSaveCase> SaveCases() {
  return {
      {"a moved circle changes its Left and Top lines and nothing else",
       kCard,
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight1"));
         // Left goes from 470 to 475 and Top from 70 to 67. The spaces before the comment on the
         // Left line are part of the search text, so the gap has to survive the new number.
         s.MoveSelection(5, -3);
       },
       {{"Left = 470     ", "Left = 475     "},
        {"Top = 70\n      Width = 32\n      Height = 18\n      RadioPanel = ClockPanel\n      "
         "Title = 'Clock &Rate'\n    end\n\n",
         "Top = 67\n      Width = 32\n      Height = 18\n      RadioPanel = ClockPanel\n      "
         "Title = 'Clock &Rate'\n    end\n\n"}}},
      {"arrows of 1 and 10 pixels",
       kCard,
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight2"));
         // The two moves add up: 560 + 1 + 10 = 571, with Top untouched. Left = 560 also stands in
         // ClockPanel, so the expected change includes the Top line to pick out the circle.
         s.MoveSelection(1, 0);
         s.MoveSelection(10, 0);
       },
       {{"Left = 560\n      Top = 70", "Left = 571\n      Top = 70"}}},
      {"a property the circle lacks is written where its class declares it",
       kCard,
       [](TDesignSession& s) {
         // The new line belongs between Height and RadioPanel, not at the end of the object where
         // appending would put it.
         s.SetProperty(Find(s, "ClockHighlight2"), "HighlightType", "htOptions");
       },
       {{"      Height = 18\n      RadioPanel = ClockPanel\n      Title = 'Clock &Rate'\n    end\n "
         " end\n",
         "      Height = 18\n      HighlightType = htOptions\n      RadioPanel = ClockPanel\n"
         "      Title = 'Clock &Rate'\n    end\n  end\n"}}},
      {"a text is quoted as the writer quotes it",
       kCard,
       [](TDesignSession& s) { s.SetProperty(&s.Page(), "Caption", "'It''s ' + 'two'"); },
       {{"Caption = 'Two'", "Caption = 'It''s two'"}}},
      {"a new circle is written after the last one, in the file's style",
       kCard,
       [](TDesignSession& s) { s.AddCircle(htCalibration, Rect(10, 10, 40, 30)); },
       {{"      Title = 'Clock &Rate'\n    end\n  end\n",
         "      Title = 'Clock &Rate'\n    end\n    object BoardHighlight1: TBoardHighlight\n"
         "      Left = 10\n      Top = 10\n      Width = 30\n      Height = 20\n"
         "      HighlightType = htCalibration\n    end\n  end\n"}}},
      {"a deleted circle takes its lines, the blank line and comment after it stay",
       kCard,
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight1"));
         // The text taken out starts at the object line's indent and stops after its end line, so
         // the comment inside the circle goes with it while "the second clock header" stays.
         s.DeleteSelection();
       },
       {{"    object ClockHighlight1: TBoardHighlight\n      Left = 470                   // the "
         "circle, in photograph pixels\n      Top = 70\n      Width = 32\n      Height = 18\n"
         "      RadioPanel = ClockPanel\n      Title = 'Clock &Rate'\n    end\n",
         ""}}},
      {"a rename changes the name and every reference to it",
       kCard,
       [](TDesignSession& s) { s.Rename(Find(s, "ClockPanel"), "ClockOptions"); },
       {{"object ClockPanel:", "object ClockOptions:"},
        {"RadioPanel = ClockPanel\n      Title = 'Clock &Rate'\n    end\n\n",
         "RadioPanel = ClockOptions\n      Title = 'Clock &Rate'\n    end\n\n"},
        {"RadioPanel = ClockPanel\n      Title = 'Clock &Rate'\n    end\n  end",
         "RadioPanel = ClockOptions\n      Title = 'Clock &Rate'\n    end\n  end"}}},
      {"a reset takes the line away",
       kCard,
       [](TDesignSession& s) { s.ResetProperty(Find(s, "ClockPanel"), "OnEnter"); },
       {{"    OnEnter = PanelEnter\n", ""}}},
      {"a file of CR LF keeps them in what is added",
       CrLf(kCard),
       [](TDesignSession& s) {
         s.SetProperty(Find(s, "ClockHighlight2"), "HighlightType", "htOptions");
         // A list given on one line is written with one item to a line, and the line breaks made
         // inside it must be CR LF too, not just the one that ends it.
         s.SetProperty(Find(s, "ClockPanel"), "Lines.Strings", "('a' 'b')");
       },
       {{"      Height = 18\r\n      RadioPanel = ClockPanel\r\n      Title = 'Clock &Rate'\r\n"
         "    end\r\n  end\r\n",
         "      Height = 18\r\n      HighlightType = htOptions\r\n      RadioPanel = ClockPanel\r\n"
         "      Title = 'Clock &Rate'\r\n    end\r\n  end\r\n"},
        {"    Top = 400\r\n",
         "    Top = 400\r\n    Lines.Strings = (\r\n      'a'\r\n      'b')\r\n"}}},
      {"undone, nothing changes",
       kCard,
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight1"));
         s.MoveSelection(5, 5);
         s.AddPanel(TPanelKind::TwoPinOnOff);
         // Two undos are enough for three calls, since selecting is no step of its own: the first
         // takes back the panel, the second the move.
         s.Undo();
         s.Undo();
       },
       {}},
  };
}

TEST(DesignerSave, OnlyWhatWasChangedChangesInTheFileCommentsAndBlankLinesKept) {
  // Outlives the loop, so the check after it covers every case: none of these edits or saves may
  // put up a message box.
  TDialogs dialogs;
  for (const TSaveCase& c : SaveCases()) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case, so no card or picture is left over from the case before.
    TFolder folder;
    const std::string path = WriteCard(folder, c.Text);
    TDesignSession s(path);
    c.Do(s);
    s.Save();
    // The expected text comes from the case's own input, not from the session, so the session
    // cannot agree with itself by mistake.
    EXPECT_EQ(Read(path), Replaced(c.Text, c.Changes));
    EXPECT_FALSE(s.Modified());
    EXPECT_TRUE(Reads(path));
  }
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST(DesignerSave, EverythingUndoneSavesTheFileByteForByte) {
  TFolder folder;
  const std::string path = CopyEightPort(folder);
  const std::string original = Read(path);
  TDesignSession s(path);
  s.Select(Find(s, "TxModeHighlight2"));
  s.MoveSelection(-30, 12);
  s.AddCircle(htOptions, Rect(5, 5, 25, 25));
  s.AddPanel(TPanelKind::TwoPinOnOff);
  s.SetProperty(Find(s, "SetSup"), "CompanyName", "'ACME'");
  s.Save();
  EXPECT_NE(Read(path), original);
  EXPECT_TRUE(Reads(path));
  // This undoes past the save above, so saving must not empty the undo history. Were it emptied,
  // the loop would do nothing and the file would keep the changes.
  while (s.CanUndo())
    s.Undo();
  // Back at its first state the page still counts as modified, because the disk now holds the
  // version saved in between.
  EXPECT_TRUE(s.Modified());
  s.Save();
  EXPECT_EQ(Read(path), original);
}

mode_t ModeOf(const std::string& path) {
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  // stat follows links, so a link gives its target's mode. A failed stat is reported but does not
  // end the test, hence the zeroed struct.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::vector<std::string> FilesIn(const TFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename());
  // directory_iterator promises no order, so the names are sorted to compare with a fixed list.
  // Subfolders appear by name only; what is inside them is not listed.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DesignerSave, ASaveReplacesTheFileWholeAndKeepsItsPermissions) {
  TFolder folder;
  const std::string path = CopyEightPort(folder);
  // None of these is 0644, which a new file gets under the common umask of 022, so a save that
  // forgot to carry the mode over would show.
  for (mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0600)}) {
    ::chmod(path.c_str(), mode);
    TDesignSession s(path);
    // The mode is printed in decimal, so 0640 gives 'Mode 416', 0604 'Mode 388' and 0600 'Mode
    // 384'. Each round thus has a real change to save.
    s.SetProperty(&s.Page(), "Caption", "'Mode " + std::to_string(mode) + "'");
    const ino_t before = StampOf(path).Inode;
    s.Save();
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_NE(StampOf(path).Inode, before); // a new file, renamed over the old
    EXPECT_NE(Read(path).find("Caption = 'Mode " + std::to_string(mode) + "'"), std::string::npos);
    // The exact list also shows that no temporary file stays behind after the rename.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"board.jpg", "card.desc"}));
  }
}

TEST(DesignerSave, ASymbolicLinkIsFollowedAndStaysALink) {
  TFolder folder;
  fs::create_directory(folder.Path() / "real");
  Write(folder / "real/card.desc", "old");
  ::chmod((folder / "real/card.desc").c_str(), 0640);
  // The target is relative and is resolved from the link's own folder, not from the directory the
  // test runs in.
  fs::create_symlink("real/card.desc", folder / "link.desc");
  // Renaming straight over link.desc would turn the link into an ordinary file and leave "old" in
  // real/card.desc. The checks below tell the two outcomes apart.
  WriteFileAtomically(folder / "link.desc", "new");
  EXPECT_TRUE(fs::is_symlink(folder / "link.desc"));
  EXPECT_EQ(Read(folder / "real/card.desc"), "new");
  EXPECT_EQ(ModeOf(folder / "real/card.desc"), 0640u);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"link.desc", "real"}));
}

TEST(DesignerSave, AFileThatCannotBeWrittenIsAnErrorThatLeavesEverythingAsItWas) {
  TFolder folder;
  const std::string path = WriteCard(folder, kCard);
  TDesignSession s(path);
  s.SetProperty(&s.Page(), "Caption", "'Changed'");
  const std::string elsewhere = folder / "no such folder/card.desc";
  try {
    s.SaveAs(elsewhere);
    FAIL() << "saved";
  } catch (const EWriteError& e) {
    EXPECT_NE(e.Message().find("no such folder/"), std::string::npos) << e.Message();
  }
  // A failed SaveAs must not move the session to the new path or mark it saved; otherwise the next
  // Save would go to the wrong place or the change would be lost unnoticed.
  EXPECT_EQ(s.Path(), path);
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(Read(path), kCard);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"board.jpg", "card.desc"}));
  // Written directly, the same: no half file, nothing beside it.
  EXPECT_THROW(WriteFileAtomically(elsewhere, "x"), EWriteError);
  EXPECT_FALSE(fs::exists(folder.Path() / "no such folder"));
}

TEST(DesignerSave, SavedAsElsewhereThePicturesGoWithIt) {
  TFolder folder;
  const std::string path = WriteCard(folder, kCard);
  fs::create_directory(folder.Path() / "copy");
  TDesignSession s(path);
  s.SaveAs(folder / "copy/other.desc");
  EXPECT_EQ(s.Path(), folder / "copy/other.desc");
  EXPECT_EQ(Read(folder / "copy/other.desc"), kCard);
  EXPECT_EQ(Read(folder / "copy/board.jpg"), Read(folder / "board.jpg"));
  EXPECT_TRUE(Reads(folder / "copy/other.desc"));
  // Another picture of that name is not replaced.
  fs::create_directory(folder.Path() / "taken");
  Write(folder / "taken/board.jpg", "another picture");
  // The clash of pictures has to be found before the description is written, or a card would be
  // left that names somebody else's picture.
  EXPECT_THROW(s.SaveAs(folder / "taken/card.desc"), EWriteError);
  EXPECT_FALSE(fs::exists(folder.Path() / "taken/card.desc"));
  EXPECT_EQ(Read(folder / "taken/board.jpg"), "another picture");
}

// Another program's save: a new file renamed over the old one.
void SaveFromOutside(const std::string& path, const std::string& text) {
  // The old and the new file exist side by side until the rename, so path gets another inode even
  // when the text is the same. The tests rely on this to touch a file without changing it.
  Write(path + ".new", text);
  fs::rename(path + ".new", path);
}

TEST(DesignerSave, AFileChangedOnDiskIsReadAgainWhenNothingIsUnsaved) {
  TFolder folder;
  const std::string path = WriteCard(folder, kCard);
  TDesignSession s(path);
  EXPECT_EQ(s.WatchedFiles(), (std::vector<std::string>{folder / "board.jpg", path}));
  s.Select(Find(s, "ClockHighlight2"));
  EXPECT_EQ(s.CheckDisk(), TDiskChange::None);
  // Touched but the same.
  SaveFromOutside(path, kCard);
  // A new inode alone is no change: the contents decide.
  EXPECT_EQ(s.CheckDisk(), TDiskChange::None);
  SaveFromOutside(path,
                  Replaced(kCard, {{"Left = 560\n      Top = 70", "Left = 600\n      Top = 70"}}));
  int changes = 0;
  // Hooked up only now, so the count covers the reload alone, which must announce itself once
  // however much of the page it changes.
  s.OnChange = [&] { ++changes; };
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Reloaded);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Find<TControl>(s, "ClockHighlight2")->Left(), 600);
  // The circle is looked up by name again instead of through a pointer taken before the reload,
  // and the selection must point at the one now on the page.
  EXPECT_EQ(s.Selection(), std::vector<TComponent*>{Find(s, "ClockHighlight2")});
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.CheckDisk(), TDiskChange::None);
  ExpectInStep(s);
  // A picture changed too.
  SaveFromOutside(folder / "board.jpg", Read(std::string(TEST_SOURCE_DIR) + "/assets/board.jpg"));
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Reloaded);
  // The description was not touched this time; 600 is the width of the new photograph itself,
  // while the card still gives the board a Width of 800.
  EXPECT_EQ(s.Board()->Picture()->Width(), 600);
}

TEST(DesignerSave, AFileChangedOnDiskWhileChangesAreUnsavedIsAskedAbout) {
  TFolder folder;
  const std::string path = WriteCard(folder, kCard);
  TDesignSession s(path);
  s.SetProperty(&s.Page(), "Caption", "'Mine'");
  const std::string theirs = Replaced(kCard, {{"Caption = 'Two'", "Caption = 'Theirs'"}});
  SaveFromOutside(path, theirs);
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Conflict);
  // Asking does not settle a conflict: it is reported until KeepMine or Reload decides it.
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Conflict);
  EXPECT_EQ(s.Page().Caption(), "Mine");
  // Kept: quiet until the disk changes again, and saving puts ours there.
  s.KeepMine();
  EXPECT_EQ(s.CheckDisk(), TDiskChange::None);
  // The extra newline makes this a text that KeepMine has not already dismissed.
  SaveFromOutside(path, theirs + "\n");
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Conflict);
  // Read again: theirs, with nothing to undo.
  s.Reload();
  EXPECT_EQ(s.Page().Caption(), "Theirs");
  EXPECT_FALSE(s.Modified());
  EXPECT_FALSE(s.CanUndo());
  ExpectInStep(s);
}

TEST(DesignerSave, AFileChangedOnDiskThatDoesNotReadLeavesThePageAsItWas) {
  TFolder folder;
  const std::string path = WriteCard(folder, kCard);
  TDesignSession s(path);
  // Kept to compare after the failed read: the same pointer means the page was not rebuilt.
  TControl* circle = Find<TControl>(s, "ClockHighlight1");
  SaveFromOutside(path, Replaced(kCard, {{"Left = 470", "Left = 'far'"}}));
  EXPECT_EQ(s.CheckDisk(), TDiskChange::Unreadable);
  // Lines and columns count from 1. The first circle's Left is the card's 15th line, and after six
  // spaces and "Left = " the opening quote stands in column 14.
  EXPECT_EQ(s.DiskFault(), path + ": line 15, column 14: Left takes an integer, not 'far'");
  EXPECT_EQ(Find<TControl>(s, "ClockHighlight1"), circle);
  EXPECT_EQ(s.Document().Text(), kCard);
  // Unlike a conflict, an unreadable file is reported once and then left alone until it changes
  // again. An explicit Reload still throws.
  EXPECT_EQ(s.CheckDisk(), TDiskChange::None);
  EXPECT_THROW(s.Reload(), EReadError);
  EXPECT_EQ(s.Document().Text(), kCard);
}

TEST(DesignerSave, ANewCardBeginsFromAPhotographAndIsWrittenOnlyBySaving) {
  const struct {
    const char* Name;
    bool Beside;             // the photograph is in the description's folder already
    bool Taken;              // another picture of its name is there
    const char* PictureName; // what the description names
  } cases[] = {
      {"a photograph from elsewhere is copied beside the file", false, false, "photo.jpg"},
      {"one beside the file is used as it is", true, false, "photo.jpg"},
      {"another of its name there already is not replaced", false, true, "photo-2.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFolder folder;
    fs::create_directory(folder.Path() / "card");
    fs::create_directory(folder.Path() / "camera");
    const std::string photo = c.Beside ? folder / "card/photo.jpg" : folder / "camera/photo.jpg";
    fs::copy_file(FixturePath("board.jpg"), photo);
    if (c.Taken) Write(folder / "card/photo.jpg", "an older photograph");
    const std::string path = folder / "card/new.desc";
    std::unique_ptr<TDesignSession> s = TDesignSession::NewCard(path, photo);
    EXPECT_FALSE(fs::exists(path));
    // Only a photograph that was beside the file already is there at this point; in the other two
    // cases the copy waits for Save.
    EXPECT_EQ(fs::exists(folder / ("card/" + std::string(c.PictureName))), c.Beside);
    EXPECT_TRUE(s->Modified());
    ExpectInStep(*s);
    TBoardImage* board = s->Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Width(), 800);
    EXPECT_EQ(board->Height(), 300);
    EXPECT_EQ(board->Picture()->Width(), 800);
    // The name stored is the one the picture will have after saving, so photo-2.jpg is settled
    // here, before any copy exists.
    EXPECT_EQ(board->StoredName("Picture"), c.PictureName);
    EXPECT_EQ(board->Menu(), s->Page().Menu());
    auto* sup = Find<TSetupSupporter>(*s, "SetSup");
    EXPECT_EQ(sup->CompanyName(), "");
    EXPECT_EQ(sup->CardNameA(), "");
    EXPECT_EQ(s->Page().StoredName("OnCreate"), "FormCreate");
    EXPECT_EQ(Find<TMenuItem>(*s, "Exit1")->StoredName("OnClick"), "ExitClick");
    EXPECT_EQ(Find<TMenuItem>(*s, "HowToUse1")->StoredName("OnClick"), "HelpClick");
    EXPECT_EQ(Find<TMenuItem>(*s, "TechnicalSupport1")->StoredName("OnClick"), "SupportClick");
    // Two circles of a group and their panel, as a card maker makes them.
    TPropertyList inspector(*s);
    for (const TRect& r : {Rect(100, 50, 130, 70), Rect(200, 50, 230, 70)}) {
      TBoardHighlight* circle = s->AddCircle(htSettings, r);
      inspector.SetValue(circle, "Title", "Clock &Rate");
    }
    s->AddPanel(TPanelKind::TwoPinOnOff);
    // Made after the circles and the panel, so that only boxes raised by setting RadioPanel are
    // counted.
    TDialogs dialogs;
    inspector.SetValue(Find(*s, "BoardHighlight1"), "RadioPanel", "RadioPanel1");
    EXPECT_EQ(dialogs.Boxes.size(), 1u); // the other member offered the panel, and given it
    s->Save();
    EXPECT_FALSE(s->Modified());
    EXPECT_EQ(Read(folder / ("card/" + std::string(c.PictureName))),
              Read(FixturePath("board.jpg")));
    if (c.Taken) {
      EXPECT_EQ(Read(folder / "card/photo.jpg"), "an older photograph");
    }
    EXPECT_TRUE(Reads(path));
    TCardForm page(nullptr, TCardFile{path});
    // RadioPanel was set on the first circle only, so finding it on the second, in a form read
    // afresh from the file, shows that the accepted offer was saved as well.
    auto* second = dynamic_cast<TBoardHighlight*>(page.FindComponent("BoardHighlight2"));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->RadioPanel(), nullptr);
    EXPECT_EQ(second->RadioPanel()->Name(), "RadioPanel1");
    EXPECT_EQ(second->Title(), "Clock &Rate");
  }
}

TEST(DesignerSave, ANewCardFromWhatIsNoPhotographIsRefusedNamingIt) {
  TFolder folder;
  Write(folder / "notes.jpg", "not a photograph");
  try {
    TDesignSession::NewCard(folder / "new.desc", folder / "notes.jpg");
    FAIL() << "made";
  } catch (const EInvalidGraphic& e) {
    EXPECT_TRUE(e.Message().starts_with(folder / "notes.jpg" + ": ")) << e.Message();
  }
  // A missing file is a different error from one that opens but holds no picture, and neither
  // attempt may leave a file behind.
  EXPECT_THROW(TDesignSession::NewCard(folder / "new.desc", folder / "none.jpg"), EFOpenError);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"notes.jpg"});
}

} // namespace

} // namespace jumpersetup

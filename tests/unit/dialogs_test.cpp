// The file and colour dialogs: what a program's dialog asks, what the answer leaves in it, and the
// real dialogs answered as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/sysutils.h"

namespace jumpersetup {

TEST(Dialogs, AFilterIsPairsOfANameAndItsPatterns) {
  using F = std::vector<TFileFilter>;
  // An empty filter is valid and gives an empty list, which is not the same as being refused. The
  // parts must pair up, so three of them are refused, as is an empty name. Empty patterns are
  // dropped: "*.desc;" gives one pattern, while ";" leaves none and is refused.
  const struct {
    const char* filter;
    std::optional<F> parsed; // none: refused
  } cases[] = {
      {"", F{}},
      {"JPEG pictures|*.jpg;*.jpeg|All files|*",
       F{{"JPEG pictures", {"*.jpg", "*.jpeg"}}, {"All files", {"*"}}}},
      {"Descriptions (*.desc)|*.desc;", F{{"Descriptions (*.desc)", {"*.desc"}}}},
      {"JPEG pictures", std::nullopt},
      {"JPEG pictures|*.jpg|All files", std::nullopt},
      {"|*.jpg", std::nullopt},
      {"Pictures|;", std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.parsed) {
      EXPECT_EQ(ParseFileFilter(c.filter), *c.parsed) << c.filter;
    } else {
      EXPECT_THROW(ParseFileFilter(c.filter), EComponentError) << c.filter;
    }
  }
}

TEST(Dialogs, AFileDialogAsksWhatItsPropertiesSayAndKeepsTheAnswer) {
  std::vector<TFileDialogRequest> asked;
  std::optional<TFileDialogAnswer> answer;
  // Takes the place of the real dialog for each Execute that follows. Both variables are captured
  // by reference, so the test can set the next answer and look at the requests afterwards; with no
  // answer set, the dialog counts as cancelled.
  SetFileDialogFunc([&](const TFileDialogRequest& request) {
    asked.push_back(request);
    return answer;
  });
  TSaveDialog save(nullptr);
  save.SetTitle("Save the card");
  save.SetFilter("Card descriptions|*.desc|All files|*");
  // Filters count from 1, so 2 is "All files".
  save.SetFilterIndex(2);
  save.SetFileName("card.desc");
  save.SetInitialDir("/home/maker/cards");
  save.SetDefaultExt("desc");
  save.SetOptions(ofOverwritePrompt);
  // Cancelled: nothing changes.
  EXPECT_FALSE(save.Execute());
  ASSERT_EQ(asked.size(), 1u);
  // Refers into the vector, which may move its elements when the next Execute adds a request, so
  // it is used only up to there.
  const TFileDialogRequest& r = asked[0];
  EXPECT_EQ(r.Kind, TFileDialogKind::Save);
  EXPECT_EQ(r.Title, "Save the card");
  EXPECT_EQ(r.Filters,
            (std::vector<TFileFilter>{{"Card descriptions", {"*.desc"}}, {"All files", {"*"}}}));
  EXPECT_EQ(r.FilterIndex, 2);
  EXPECT_EQ(r.FileName, "card.desc");
  EXPECT_EQ(r.InitialDir, "/home/maker/cards");
  EXPECT_EQ(r.DefaultExt, "desc");
  EXPECT_TRUE(r.ConfirmOverwrite);
  EXPECT_FALSE(r.MustExist);
  EXPECT_EQ(save.FileName(), "card.desc");
  // Chosen: the dialog holds the choice.
  answer = TFileDialogAnswer{"/home/maker/cards/eight.desc", 1};
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), "/home/maker/cards/eight.desc");
  EXPECT_EQ(save.FilterIndex(), 1);

  TOpenDialog open(nullptr);
  open.SetOptions(ofFileMustExist);
  // The earlier answer still applies, but only the request matters here: an open dialog passes on
  // its own kind and options.
  open.Execute();
  EXPECT_EQ(asked.back().Kind, TFileDialogKind::Open);
  EXPECT_TRUE(asked.back().MustExist);
  EXPECT_FALSE(asked.back().ConfirmOverwrite);
  open.SetFilter("JPEG pictures");
  const size_t before = asked.size();
  EXPECT_THROW(open.Execute(), EComponentError);
  // The filter is parsed before anything is asked, so the count of requests stays where it was.
  EXPECT_EQ(asked.size(), before) << "a broken filter shows no dialog";
  // Put back before the captured variables go out of scope, since the function would otherwise
  // outlive them.
  SetFileDialogFunc({});
}

namespace {

// Runs `answer` on the modal dialog of type D as soon as it is shown.
template <class D> void AnswerWhenShown(std::function<void(D*)> answer, bool& seen) {
  // Call this before Execute, which does not return until the dialog is closed: the zero timer
  // fires in the dialog's own event loop. The answer is copied into the timer, but seen is held by
  // reference and must live until then. If no dialog of type D is up, seen stays false.
  QTimer::singleShot(0, [answer, &seen] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    answer(dialog);
  });
}

} // namespace

TEST(Dialogs, TheRealFileDialogShowsTheFiltersAndFolderAndGivesTheFileChosen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The dialog keeps the folders it saw in the user's settings: here, in the test's own folder
  // while it lasts.
  struct Settings {
    // Initialised before the constructor's body changes the paths, so it holds the location to go
    // back to. The object is declared after the folder and so destroyed first, which restores the
    // paths before the folder is removed.
    const QString usual = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    explicit Settings(const QString& at) { Put(at); }
    ~Settings() { Put(usual); }
    static void Put(const QString& at) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, at);
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, at);
    }
  } settings(folder.path());
  const QString photo = QDir(folder.path()).filePath("board.jpg");
  QFile file(photo);
  // An empty file will do, as it is chosen by its path and not read; it has to exist because the
  // dialog accepts existing files only.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TOpenDialog open(nullptr);
  open.SetTitle("Open the photograph");
  open.SetFilter("JPEG pictures|*.jpg;*.jpeg|All files|*");
  open.SetInitialDir(folder.path().toStdString());
  open.SetOptions(ofFileMustExist);
  // Cancelled first, then accepted, on the same TOpenDialog, so a refusal must not spoil the next
  // run.
  for (bool accept : {false, true}) {
    bool seen = false;
    AnswerWhenShown<QFileDialog>(
        [&](QFileDialog* dialog) {
          EXPECT_EQ(dialog->windowTitle(), "Open the photograph");
          EXPECT_EQ(dialog->nameFilters(),
                    (QStringList{"JPEG pictures (*.jpg *.jpeg)", "All files (*)"}));
          // Canonical paths are compared because the temporary folder may be reached through a
          // symbolic link.
          EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
          EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
          if (!accept) return dialog->reject();
          dialog->selectNameFilter("All files (*)");
          dialog->selectFile(photo);
          // QFileDialog declares accept protected while QDialog has it public. The call is
          // virtual, so QFileDialog's own version still runs.
          static_cast<QDialog*>(dialog)->accept(); // as the Open button does
        },
        seen);
    EXPECT_EQ(open.Execute(), accept);
    EXPECT_TRUE(seen);
  }
  EXPECT_EQ(QFileInfo(QString::fromStdString(open.FileName())).canonicalFilePath(),
            QFileInfo(photo).canonicalFilePath());
  // "All files" was picked in the dialog, the second filter counting from 1.
  EXPECT_EQ(open.FilterIndex(), 2);
}

TEST(Dialogs, TheRealColourDialogStartsAtTheColourAndGivesTheOneChosen) {
  TColorDialog colour(nullptr);
  // Red, green and blue all differ, here and in the colour chosen below, so channels swapped on
  // the way in or out would be noticed.
  colour.SetColor(RGB(0, 0x80, 0xFF));
  bool seen = false;
  AnswerWhenShown<QColorDialog>(
      [](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(0, 0x80, 0xFF));
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
      },
      seen);
  EXPECT_TRUE(colour.Execute());
  EXPECT_TRUE(seen);
  EXPECT_EQ(colour.Color(), RGB(0x12, 0x34, 0x56));
  // Answered through the function instead, as tests do; cancelled, the colour stays.
  SetColorDialogFunc([](TColor) { return std::nullopt; });
  EXPECT_FALSE(colour.Execute());
  EXPECT_EQ(colour.Color(), RGB(0x12, 0x34, 0x56));
  SetColorDialogFunc({});
}

} // namespace jumpersetup

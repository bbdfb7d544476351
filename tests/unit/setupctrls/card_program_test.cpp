// A card program's use of the kit: each mistake in its page class told in one line that says
// what to do, and its own page found beside the program or in its data folder, never in the
// folder it was started from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "setupctrls/card_program.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

// The page with nothing wrong: it names itself with T_CLASS, is registered under TCardForm, and
// its handler takes just the sender. Its row expects an empty message.
class TGoodPage : public TCardForm {
  T_CLASS(TGoodPage)
public:
  explicit TGoodPage(TComponent* AOwner) : TCardForm(AOwner) {}
  void RateChange(TObject*) {}
};

// Its pages would call themselves TCardForm.
class TNoClassPage : public TCardForm {
public:
  explicit TNoClassPage(TComponent* AOwner) : TCardForm(AOwner) {}
};

// Correct in itself, T_CLASS included, but RegisterPages has no entry for it, so registration is
// the one thing its message asks for.
class TUnregisteredPage : public TCardForm {
  T_CLASS(TUnregisteredPage)
public:
  explicit TUnregisteredPage(TComponent* AOwner) : TCardForm(AOwner) {}
};

// In C++ it descends from TCardForm; only its registry entry names TForm as the parent, and the
// message goes by that entry.
class TFormChildPage : public TCardForm {
  T_CLASS(TFormChildPage)
public:
  explicit TFormChildPage(TComponent* AOwner) : TCardForm(AOwner) {}
};

// RateChange has the shape of an event handler and RateChosen has an extra int. Both are
// registered, so the expected message shows that the check picks out the one that doesn't fit.
class TWrongShapePage : public TCardForm {
  T_CLASS(TWrongShapePage)
public:
  explicit TWrongShapePage(TComponent* AOwner) : TCardForm(AOwner) {}
  void RateChange(TObject*) {}
  void RateChosen(TObject*, int) {}
};

// No description is read here: one label made in the constructor is enough to bring the message
// that the page reads itself.
class TReadingPage : public TCardForm {
  T_CLASS(TReadingPage)
public:
  explicit TReadingPage(TComponent* AOwner) : TCardForm(AOwner) { new TLabel(this); }
};

// The exception's text comes back in brackets inside the expected message, so a change here must
// be made there too.
class TFailingPage : public TCardForm {
  T_CLASS(TFailingPage)
public:
  explicit TFailingPage(TComponent* AOwner) : TCardForm(AOwner) {
    throw std::runtime_error("no card.desc here");
  }
};

// Must run before PageClassMisuse is asked about these pages, since the messages depend on the
// parents and handlers entered here.
void RegisterPages() {
  RegisterCardForm();
  TClassRegistry& registry = TClassRegistry::Instance();
  registry.Register({"TGoodPage", "TCardForm", {}, {}, {T_METHOD(TGoodPage, RateChange)}});
  // Entered under its own name, so the lack of T_CLASS is all that remains to report.
  registry.Register({"TNoClassPage", "TCardForm", {}, {}, {}});
  registry.Register({"TFormChildPage", "TForm", {}, {}, {}});
  registry.Register(
      {"TWrongShapePage",
       "TCardForm",
       {},
       {},
       {T_METHOD(TWrongShapePage, RateChange), T_METHOD(TWrongShapePage, RateChosen)}});
  registry.Register({"TReadingPage", "TCardForm", {}, {}, {}});
  registry.Register({"TFailingPage", "TCardForm", {}, {}, {}});
}

TEST(CardProgram, EachMisuseOfThePageClassIsOneLineThatSaysWhatToDo) {
  RegisterPages();
  const struct {
    TPageClass Page;
    std::string Message; // empty: nothing is wrong
  } cases[] = {
      {TPageClass::Of<TGoodPage>(), ""},
      {TCardForm::PageClass(), ""},
      {TPageClass::Of<TNoClassPage>(),
       "TNoClassPage declares no T_CLASS(TNoClassPage): its pages call themselves TCardForm, and "
       "no description of TNoClassPage reads; put T_CLASS(TNoClassPage) first in its class"},
      {TPageClass::Of<TUnregisteredPage>(),
       "TUnregisteredPage is not registered: call TClassRegistry::Instance().Register({\""
       "TUnregisteredPage\", \"TCardForm\", {}, {}, {its T_METHODs}, {its T_FIELDs}}) in the "
       "program's Register"},
      {TPageClass::Of<TFormChildPage>(),
       "TFormChildPage is registered as a kind of TForm: register it with \"TCardForm\" as its "
       "parent, so that its pages have the card page's handlers too"},
      {TPageClass::Of<TWrongShapePage>(),
       "the handler TWrongShapePage::RateChosen is void (TObject*, int), which no event calls: "
       "declare it void RateChosen(TObject* Sender), as OnClick, OnChange and OnEnter call their "
       "handlers"},
      {TPageClass::Of<TReadingPage>(),
       "the constructor of TReadingPage reads a page itself: leave that to the kit, which reads "
       "the program's description"},
      {TPageClass::Of<TFailingPage>(),
       "an empty TFailingPage could not be made (no card.desc here): its constructor makes an "
       "empty page and reads nothing, the kit reads its page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page.Name);
    EXPECT_EQ(PageClassMisuse(c.Page), c.Message);
  }
}

// The test program's own folder stands for the card program's.
class OwnDescription : public testing::Test {
protected:
  // With the test program at /b/bin/t, folder is /b/bin and data is /b/share/own-page-test. Only
  // the starting folder gets a description here and data is not created, so a test begins with
  // neither proper place filled.
  void SetUp() override {
    folder = fs::canonical("/proc/self/exe").parent_path();
    data = folder.parent_path() / "share" / "own-page-test";
    started = fs::path(TEST_BINARY_DIR) / "own-page-started";
    fs::create_directories(started);
    Write(started / "own_page.desc");
    previous = fs::current_path();
    fs::current_path(started);
  }
  // Goes back to the previous folder before the starting one is deleted. Removing a file that
  // doesn't exist is no error, so this also works when a test stopped before writing it.
  void TearDown() override {
    fs::current_path(previous);
    fs::remove(folder / "own_page.desc");
    fs::remove_all(data);
    std::error_code ignored;
    fs::remove(data.parent_path(), ignored); // when nothing else is there
    fs::remove_all(started);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next lookup. The folder must already exist, since a stream does not create one.
  static void Write(const fs::path& path) { std::ofstream(path) << "object A: TCardForm\nend\n"; }

  fs::path folder, data, started, previous;
};

TEST_F(OwnDescription, IsFoundBesideTheProgramThenInItsDataFolderNeverWhereItWasStarted) {
  // Only in the folder it was started from: not found, and both places named.
  try {
    FindOwnDescription("own-page-test", "own_page.desc");
    FAIL() << "found";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "no own_page.desc beside the program in " + folder.string() +
                               " nor in its data folder " + data.string() +
                               ": install the page's description there, or show one with --card "
                               "FILE");
  }
  fs::create_directories(data);
  Write(data / "own_page.desc");
  EXPECT_EQ(FindOwnDescription("own-page-test", "own_page.desc"),
            (data / "own_page.desc").string());
  // Both places hold the file now, and the one beside the program must win; written any earlier it
  // would hide the data folder's result.
  Write(folder / "own_page.desc");
  EXPECT_EQ(FindOwnDescription("own-page-test", "own_page.desc"),
            (folder / "own_page.desc").string());
}

} // namespace

} // namespace jumpersetup

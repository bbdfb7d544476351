/*
 * Tests the jumper card's main window through its option pages, its text description and its
 * start-up. The page tests build a fresh form for each case and hand it, with a script of steps,
 * to RunSteps, which checks list index, list text and painted cap after every step. The
 * description tests read a form from text, write it back and compare property names and values, or
 * check the loaded values directly. The start-up tests go through Application->CreateForm and the
 * run loop instead, because the help windows appear only once the loop has been idle. Those tests
 * change the state of Screen and Application, so each ends by deleting its form and resetting the
 * screen size.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/template.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/streaming.h"
#include "setupctrls/card_form.h"
#include "tests/unit/app/option_page.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/window_watch.h"

namespace jumpersetup {

using namespace option_page;

namespace {

// The form gets no owner, so the unique_ptr alone deletes it.
std::unique_ptr<TMainForm> NewMainForm() {
  return std::make_unique<TMainForm>(nullptr);
}

// The program's own description with the generic handlers of TCardForm in place of the main
// window's own: the card page must behave the same.
std::unique_ptr<TForm> NewGenericForm() {
  std::vector<uint8_t> bytes = ReadResourceData("template.desc");
  std::string text(bytes.begin(), bytes.end());
  // The search resumes behind the inserted text, so a replacement is never scanned again: a match
  // at 10 replaced by nine characters continues at 19.
  auto replace = [&](const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replace("TMainForm", "TCardForm");
  // Three names collapse into one, so a single generic handler has to serve all three options.
  for (const char* list : {"ClockBoxChange", "TermoutBoxChange", "TerminateInBoxChange"})
    replace(list, "ListChange");
  for (const char* jumper : {"ClockJumperClick", "TermoutJumperClick", "TerminateInJumperClick"})
    replace(jumper, "JumperClick");
  for (const char* panel : {"ClockPanelEnter", "TermoutPanelEnter", "TerminateInPanelEnter"})
    replace(panel, "PanelEnter");
  replace("Exit2Click", "ExitClick");
  replace("Howtousethisprogram1Click", "HelpClick");
  replace("TechnicalSupport1Click", "SupportClick");
  // The edited text is passed in directly, so the resource itself stays as it was for NewMainForm.
  return std::make_unique<TCardForm>(nullptr, text);
}

// The card page under the main window's own handlers and under the generic ones.
struct TFormKind {
  const char* name;
  // A plain function pointer is enough because neither maker captures anything. NewMainForm needs
  // the wrapping lambda in the table since its return type is unique_ptr<TMainForm>, and function
  // pointers with different return types do not convert.
  std::unique_ptr<TForm> (*make)();
};
const TFormKind kFormKinds[] = {
    {"the main window's handlers", [] { return std::unique_ptr<TForm>(NewMainForm()); }},
    {"the generic handlers", NewGenericForm},
};

// Every component with its place and every published value, as the class registry reads them.
std::vector<std::string> Snapshot(TComponent* root) {
  // Turns a property value into text so that two forms can be compared line by line. A component
  // reference becomes the component's name, because the same reference in two separately built
  // forms has different addresses.
  auto show = [](const TPropValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          // The types are matched exactly, so a bool is not taken for an integer and prints as
          // True or False. The decay above is needed because v is a const reference, which would
          // match none of these types.
          if constexpr (std::is_same_v<V, int64_t>)
            return std::to_string(v);
          else if constexpr (std::is_same_v<V, bool>)
            return v ? "True" : "False";
          else if constexpr (std::is_same_v<V, std::string>)
            return "'" + v + "'";
          else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            std::string all;
            for (const std::string& line : v)
              all += "'" + line + "' ";
            return all;
          } else if constexpr (std::is_same_v<V, TComponent*>)
            return v ? v->Name() : "nil";
          else
            return "?";
        },
        value);
  };
  std::vector<std::string> lines;
  // Adds one line for the component's class and place, then one for each registered property. The
  // index in brackets makes a changed order among siblings show up as a difference, and "-" stands
  // for a component that has no parent of either kind.
  auto describe = [&](TComponent* c) {
    std::string place = "-";
    if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent())
      place = control->Parent()->Name() + "[" +
              std::to_string(control->Parent()->IndexOfControl(control)) + "]";
    if (auto* item = dynamic_cast<TMenuItem*>(c); item && item->Parent())
      place = item->Parent()->Name() + "[" + std::to_string(item->MenuIndex()) + "]";
    lines.push_back(c->Name() + ": " + c->ClassName() + " in " + place);
    for (const TPropInfo* prop : TClassRegistry::Instance().Properties(c->ClassName()))
      lines.push_back(c->Name() + "." + prop->Name + " = " + show(prop->Get(c)));
  };
  describe(root);
  // Goes one level deep, over the components the root owns, in their stored order. That order is
  // therefore part of the comparison.
  for (int i = 0; i < root->ComponentCount(); ++i)
    describe(root->Components(i));
  return lines;
}

} // namespace

// Start checks the page before its panel has been entered, when the list is still empty at -1 but
// the drawing already shows X1; Open focuses the panel, and the list then follows the drawing.
// Typed text counts as an item only on an exact match: "X1" gives index 0, while "x1" gives -1.
// Everything but X1 puts the cap on the right, so coming back after typing "X2" shows X4 at index
// 1.
TEST(CardPage, ClockRateListAndJumperStayInStep) {
  struct Case {
    const char* what;
    // In Pick(1, 1, "X4", capRight) the first number is the item chosen and the second the index
    // expected afterwards. The other steps carry only the expected index.
    std::vector<TStep> steps;
  } cases[] = {
      {"first opening", {Start(-1, "", capLeft), Open(0, "X1", capLeft)}},
      {"choosing", {Open(0, "X1", capLeft), Pick(1, 1, "X4", capRight), Pick(0, 0, "X1", capLeft)}},
      {"X4 then a click",
       {Open(0, "X1", capLeft), Pick(1, 1, "X4", capRight), Click(0, "X1", capLeft)}},
      {"clicks alternate and never rest open",
       {Open(0, "X1", capLeft), Click(1, "X4", capRight), Click(0, "X1", capLeft),
        Click(1, "X4", capRight)}},
      {"typed text",
       {Open(0, "X1", capLeft), Type("X2", -1, capRight), Type("X1", 0, capLeft),
        Type("x1", -1, capRight), Type("", -1, capRight)}},
      {"coming back into the panel shows the jumper's setting",
       {Open(0, "X1", capLeft), Pick(1, 1, "X4", capRight), Refocus(1, "X4", capRight),
        Pick(0, 0, "X1", capLeft), Refocus(0, "X1", capLeft), Type("X2", -1, capRight),
        Refocus(1, "X4", capRight)}},
  };
  for (const TFormKind& kind : kFormKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
      // A new form per case keeps one script's jumper setting from leaking into the next. Six
      // cases under two kinds of handlers make twelve forms.
      auto form = kind.make();
      RunSteps(*form, PageOf(*form, "ClockPanel", "ClockBox", "ClockJumper"), c.steps);
    }
  }
}

TEST(CardPage, TerminationListsAndJumpersStayInStep) {
  // These are the exact texts of the two list items. Typing just "Termination", the start of both,
  // selects neither: the index becomes -1 and the cap disappears.
  const std::string on = "Termination on", off = "Termination off";
  // A two-pin jumper is either on or off, so a set cap is found in both outer quarters of the
  // drawing (capWhole) and a removed one in neither (capNone).
  struct Case {
    const char* what;
    std::vector<TStep> steps;
  } cases[] = {
      {"first opening", {Start(-1, "", capWhole), Open(0, on, capWhole)}},
      {"a click, then choosing on",
       {Open(0, on, capWhole), Click(1, off, capNone), Pick(0, 0, on, capWhole)}},
      {"choosing off, then a click",
       {Open(0, on, capWhole), Pick(1, 1, off, capNone), Click(0, on, capWhole)}},
      {"clicks toggle", {Open(0, on, capWhole), Click(1, off, capNone), Click(0, on, capWhole)}},
      {"typed text",
       {Open(0, on, capWhole), Type("Termination", -1, capNone), Type(on, 0, capWhole)}},
      {"coming back into the panel shows the jumper's setting",
       {Open(0, on, capWhole), Click(1, off, capNone), Refocus(1, off, capNone),
        Pick(0, 0, on, capWhole), Refocus(0, on, capWhole), Type("", -1, capNone),
        Refocus(1, off, capNone)}},
  };
  for (const TFormKind& kind : kFormKinds) {
    // The option is the common prefix of its component names: "Termout" leads to TermoutPanel,
    // TermoutBox and TermoutJumper.
    for (const std::string option : {"TerminateIn", "Termout"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kind.name) + ", " + option + ": " + c.what);
        auto form = kind.make();
        RunSteps(*form, PageOf(*form, option + "Panel", option + "Box", option + "Jumper"),
                 c.steps);
        // The other option's drawing is not touched.
        const char* other = option == "Termout" ? "TerminateInJumper" : "TermoutJumper";
        // The other panel is never opened here, so its jumper must still be closed as it was at
        // the start, even after scripts that end with this option off.
        EXPECT_TRUE(dynamic_cast<TTwoJumper*>(form->FindComponent(other))->Closed());
      }
    }
  }
}

namespace {

// Each property line of a description as "Component.Property", in order: what the text holds,
// whatever the values.
std::vector<std::string> PropertyNames(const std::string& text) {
  // The objects vector is a stack of the components whose blocks are open. A property belongs to
  // the innermost one, and after a child's "end" its parent is on top again.
  std::vector<std::string> names, objects;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Strips the indentation. The text may hold no blank line, since the search would then return
    // npos and substr would throw.
    const std::string word = line.substr(line.find_first_not_of(' '));
    // The prefix is seven characters long: in "object ClockPanel: TRadioPanel" the colon is at 17,
    // so ten characters from position 7 give the name. Further down, lines that begin with a quote
    // are skipped because they are string text, where " = " does not name a property.
    if (word.rfind("object ", 0) == 0)
      objects.push_back(word.substr(7, word.find(':') - 7));
    else if (word == "end")
      objects.pop_back();
    else if (const size_t equals = word.find(" = "); equals != std::string::npos && word[0] != '\'')
      names.push_back(objects.back() + "." + word.substr(0, equals));
  }
  return names;
}

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(MainWindowDescription, WritingAndReadingBackGivesTheSameWindowForBothCards) {
  const std::string folder = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/eight_port";
  auto pictures = [folder](const std::string& name) { return ReadFileInFolder(folder, name); };
  struct Case {
    const char* what;
    std::string source;
    // Each case brings its own reader so that the source and the rewritten text are loaded in the
    // same way. std::function converts the returned pointer to the base form.
    std::function<std::unique_ptr<TForm>(const std::string&)> read;
  } cases[] = {
      {"the program's card", FileText(std::string(TEST_SOURCE_DIR) + "/app/template.desc"),
       [](const std::string& text) { return std::make_unique<TMainForm>(nullptr, text); }},
      {"the eight-port card", FileText(folder + "/card.desc"),
       [&](const std::string& text) {
         // The pictures come from the card's folder on both readings, so the written text is
         // resolved against the same files as the source.
         return std::make_unique<TCardForm>(nullptr, text, pictures);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto original = c.read(c.source);
    const std::string written = WriteComponent(original.get());
    // Nothing lost and nothing invented: the same properties of the same components, in the
    // same order (labels may measure their text to other sizes).
    EXPECT_EQ(PropertyNames(written), PropertyNames(c.source)) << written;
    auto again = c.read(written);
    // PropertyNames ignores values, so this comparison is the one that catches a value changed on
    // the way through the text.
    EXPECT_EQ(Snapshot(again.get()), Snapshot(original.get()));
    // The second writing is compared with the first, not with the source, whose label sizes may
    // differ. Once written, the text must no longer change.
    EXPECT_EQ(WriteComponent(again.get()), written);
  }
}

TEST(MainWindowDescription, HoldsThreeHiddenPagesEachBehindItsFourCircles) {
  auto form = NewMainForm();
  std::vector<std::string> children;
  // Only direct children of the window are listed; the circles are children of the board image and
  // are looked up there below.
  for (int i = 0; i < form->ControlCount(); ++i)
    children.push_back(form->Controls(i)->Name());
  // The help window's Start button looks for the first board image among these.
  EXPECT_EQ(children, (std::vector<std::string>{"BoardImage1", "ClockPanel", "TerminateInPanel",
                                                "TermoutPanel"}));
  struct Case {
    TRadioPanel* panel;
    TRect bounds; // its place on the main window, from which its popup is placed
    int tabOrder;
    std::string title; // of the circles that open it
    // Adjacent literals join into one string, so the first two panels have a single line each. The
    // third has three, the middle one empty.
    std::vector<std::string> lines;
  } cases[] = {
      {form->ClockPanel,
       Bounds(517, 30, 228, 68),
       1,
       "Clock &Rate",
       {"A crystal oscillator is located on the card. This oscillator permits selection of baud "
        "rates up to "
        "115,200 baud with this jumper in the 1X position, or up to 460,800 baud with this jumper "
        "in the 4X "
        "position."}},
      {form->TerminateInPanel,
       Bounds(0, 24, 227, 66),
       2,
       "&Input Termination",
       {"Installing a jumper at the locations labeled LDI apply 12 Oms loads across the receive "
        "(LDI) lines."}},
      {form->TermoutPanel,
       Bounds(248, 24, 225, 65),
       3,
       "&Output Termination",
       {"Installing a jumper at the locations labeled  LDO apply 12 Oms loads  across the transmit "
        "(LDO) lines.",
        "", "NOTE: Jumper is only installed on PCI-TSX485/4 cards."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel->Name());
    EXPECT_FALSE(c.panel->Visible());
    EXPECT_EQ(c.panel->BevelOuter(), bvNone);
    EXPECT_EQ(c.panel->BoundsRect(), c.bounds);
    EXPECT_EQ(c.panel->TabOrder(), c.tabOrder);
    EXPECT_EQ(c.panel->Lines().Items(), c.lines);
    int circles = 0;
    for (int i = 0; i < form->BoardImage1->ControlCount(); ++i) {
      // The cast gives null for a child that is not a circle, and such children are skipped.
      auto* circle = dynamic_cast<TBoardHighlight*>(form->BoardImage1->Controls(i));
      if (!circle || circle->Title() != c.title) continue;
      ++circles;
      EXPECT_EQ(circle->RadioPanel(), c.panel) << circle->Name();
    }
    // Counting by title, ampersand included, catches a missing or misnamed circle, which the check
    // inside the loop would pass over.
    EXPECT_EQ(circles, 4);
  }
}

namespace {

// The visible form with this caption, or null.
TForm* ShownForm(const std::string& caption) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == caption && Screen->Forms(i)->Visible())
      return Screen->Forms(i);
  return nullptr;
}

} // namespace

TEST(MainWindowDescription, EndsWithTheSetupSupporterAndItsCardTexts) {
  auto form = NewMainForm();
  // The supporter must be the last component the form owns, so a component added after it fails
  // here.
  ASSERT_EQ(form->Components(form->ComponentCount() - 1), form->SetSup);
  const TSetupSupporter& sup = *form->SetSup;
  EXPECT_EQ(sup.CompanyName(), "VELMOR");
  EXPECT_EQ(sup.CardNameA(), "PCI-TSX422(485)/4");
  EXPECT_EQ(sup.CardNameB(), "PCI-TSOX422(485)/4");
  EXPECT_EQ(sup.CallHow(), "between 8 am and 5 pm Pacific Time at 1-800-555-0142");
  EXPECT_TRUE(sup.MultiPort());
  EXPECT_TRUE(sup.ChangeButtons());
  EXPECT_FALSE(sup.UseCardNameB());
  EXPECT_EQ(sup.Channels(), 8);
  EXPECT_TRUE(sup.bSeries());
  // No event is assigned: no installed-cards window, no calibration.
  EXPECT_FALSE(sup.OnGetCardString);
  EXPECT_FALSE(sup.OnGetCalibString);
  EXPECT_FALSE(sup.OnBeginCalib());
}

TEST(MainWindowStartUp, TheHelpCommandsLeaveAWindowThatShowsAlone) {
  Screen->SetSizeOverride(1280, 800);
  TMainForm* form = nullptr;
  Application->CreateForm(form);
  TSetupSupporter& sup = *form->SetSup;
  form->Show();
  // FHelpForm stays null until the loop's first idle moment, so it is tested before its visibility
  // is read.
  ASSERT_TRUE(RunLoopUntil([&] { return sup.FHelpForm && sup.FHelpForm->Visible(); }));
  form->TechnicalSupport1->Click();
  ASSERT_TRUE(sup.FTechForm->Visible());
  // The user went back to the main window; both windows still show.
  form->SetFocus();
  // Activation is reported through the loop, so the test waits until the main window really is
  // active before it starts counting.
  ASSERT_TRUE(RunLoopUntil([&] { return form->Active(); }));
  {
    // The inner block limits this watch to the two clicks on windows that are already showing.
    // They must cause no further show or raise, and the main window must stay active.
    TWindowWatch watch;
    form->Howtousethisprogram1->Click();
    form->TechnicalSupport1->Click();
    TWindowWatch::Settle();
    for (TForm* window : {static_cast<TForm*>(sup.FHelpForm), static_cast<TForm*>(sup.FTechForm)}) {
      SCOPED_TRACE(window->Caption());
      EXPECT_TRUE(window->Visible());
      EXPECT_EQ(watch.Shows[window], 0);
      EXPECT_EQ(watch.Raises[window], 0);
    }
    EXPECT_EQ(TWindowWatch::Active(), form);
  }
  // A window the user closed comes back.
  sup.FTechForm->Close();
  // A fresh watch starts from zero, so the count of 1 below belongs to this click alone.
  TWindowWatch watch;
  form->TechnicalSupport1->Click();
  EXPECT_TRUE(sup.FTechForm->Visible());
  EXPECT_EQ(watch.Shows[sup.FTechForm], 1);
  // The supporter belongs to the form, so sup must not be used after this. The form must also be
  // gone before the next test, which expects its own form to be the main form.
  delete form;
  Screen->SetSizeOverride(0, 0);
}

TEST(MainWindowStartUp, GreetsTheUserAndConnectsTheHelpMenuToTheSupporter) {
  Screen->SetSizeOverride(1280, 800);
  TMainForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  TSetupSupporter& sup = *form->SetSup;

  // Before the first idle moment the Help commands have nothing to show.
  form->Howtousethisprogram1->Click();
  form->TechnicalSupport1->Click();
  // With no sender and no windows made yet, the handler must simply do nothing.
  form->DisplayClick(nullptr);
  EXPECT_EQ(sup.FHelpForm, nullptr);

  // The creation handler handed the idle moment to the supporter: the title, then the help window.
  form->Show();
  // The label does not exist until the idle moment creates it, so the test waits for its name to
  // be found.
  ASSERT_TRUE(RunLoopUntil([&] { return form->FindComponent("HeaderLabel") != nullptr; }));
  auto* header = dynamic_cast<TLabel*>(form->FindComponent("HeaderLabel"));
  // The title starts with card name A, in keeping with UseCardNameB being false.
  EXPECT_EQ(header->Caption(), "PCI-TSX422(485)/4 Series Settings Program");
  // By the time the title exists the help window has been created too, so only its becoming
  // visible is awaited.
  ASSERT_TRUE(RunLoopUntil([&] { return sup.FHelpForm->Visible(); }));
  // The card shows no installed-cards window, so this stays null even after the idle moment, and
  // DisplayClick must cope with that.
  EXPECT_EQ(sup.FPCIForm, nullptr);
  form->DisplayClick(nullptr);

  // Start hides it and opens the first option's popup, pinned.
  sup.FHelpForm->StartButton->Click();
  EXPECT_FALSE(sup.FHelpForm->Visible());
  // The popup's caption is the circles' title without its ampersand. The first option is Output
  // Termination, although ClockPanel comes first among the window's children.
  TForm* popup = ShownForm("Output Termination");
  ASSERT_NE(popup, nullptr);
  // The focus went to its panel's list, which the panel's entering set to the first item.
  EXPECT_EQ(popup->ActiveControl(), form->TermoutBox);
  EXPECT_EQ(form->TermoutBox->Text(), "Termination on");
  // Pinned: the pointer leaving its circle for the board leaves it open.
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  // The leave message is sent directly while the pretended pointer is far off the screen, so it
  // rests on neither the circle nor the popup and only the pinning can keep the popup open.
  form->TermoutHighlight0->Perform(CM_MOUSELEAVE, 0, 0);
  // An empty provider ends the pretence, which would otherwise carry over into later tests.
  SetCursorPosProvider({});
  EXPECT_TRUE(popup->Visible());

  // The Help commands show the windows again, with the content they had.
  const std::vector<TRichRun> runs = sup.FHelpForm->HelpRich->Runs();
  form->Howtousethisprogram1->Click();
  EXPECT_TRUE(sup.FHelpForm->Visible());
  // The runs were copied before the click, so filling the text a second time on reopening would
  // show as a difference.
  EXPECT_EQ(sup.FHelpForm->HelpRich->Runs(), runs);
  form->TechnicalSupport1->Click();
  ASSERT_TRUE(sup.FTechForm->Visible());
  const std::string support = sup.FTechForm->TechMemo->Text();
  // The company name and the telephone number are those held in the supporter's CompanyName and
  // CallHow.
  EXPECT_NE(support.find("VELMOR stands ready"), std::string::npos);
  EXPECT_NE(support.find("1-800-555-0142"), std::string::npos);

  delete form;
  Screen->SetSizeOverride(0, 0);
  // The form's creation installed an idle handler that leads to its supporter. Deleting the form
  // must clear it, or the next idle moment would call into a destroyed object.
  EXPECT_FALSE(Application->OnIdle);
}

} // namespace jumpersetup

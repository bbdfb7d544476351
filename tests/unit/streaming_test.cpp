/*
 * Turns form descriptions in text into component trees and back, and checks both directions
 * against each other. ReadComponent fills a root and throws at the first fault,
 * ReadComponentFaults goes on and lists faults, and WriteComponent writes a tree that a second
 * root reads again. Classes, properties, fields and handlers are looked up by name in the shared
 * TClassRegistry, so a test must call Register, or a helper that calls it, before reading. A
 * refused description must leave the root with no component it did not have before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/comctrls.h"
#include "platform/custom_panel.h"
#include "platform/extctrls.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

// A root form with two published handlers, and a panel whose constructor sets a value other
// than the declared default (the case the writer must keep explicit).
class TSampleForm : public TForm {
  T_CLASS(TSampleForm)
public:
  using TForm::TForm;
  std::vector<std::string> Calls;
  void ExitClick(TObject*) { Calls.push_back("ExitClick"); }
  void FormCreate(TObject*) { Calls.push_back("FormCreate"); }
  // Takes a node besides the sender, so its shape differs from that of the two handlers above and
  // it does not fit a notify event.
  void TreeChange(TObject*, TTreeNode* node) { Calls.push_back("TreeChange " + node->Text()); }
};

// The constructor sets the bevel, while the registration below declares no property of its own, so
// the default the writer compares with is still the one declared for TPanel.
class TFlatPanel : public TPanel {
  T_CLASS(TFlatPanel)
public:
  explicit TFlatPanel(TComponent* owner) : TPanel(owner) { SetBevelOuter(bvNone); }
};

using TCardStringEvent = std::function<std::string(TObject* Sender, int CardIndex)>;

// A root whose class declares component references and handlers of two shapes.
class TBoundForm : public TForm {
  T_CLASS(TBoundForm)
public:
  using TForm::TForm;
  // Null until a description is read. The reader sets each registered field to the component of
  // the same name, so the name here and the object's name in the text must agree.
  TPanel* Panel1 = nullptr;
  TComboBox* List = nullptr;
  int Changes = 0;
  void ListChange(TObject*) { ++Changes; }
  std::string CardName(TObject*, int index) { return "card " + std::to_string(index); }
};

// A control with an event of another shape than the notify event's.
class TCardList : public TPanel {
  T_CLASS(TCardList)
public:
  using TPanel::TPanel;
  // Returns a string and takes an index, so a handler of the notify shape must be refused here,
  // and one of this shape must be refused on a notify event.
  TCardStringEvent OnGetCardString;
};

// The least a description can make.
class TTiny : public TComponent {
  T_CLASS(TTiny)
public:
  using TComponent::TComponent;
};

// The registry is one for the whole process while tests may run alone or in any order, so each
// test calls this and the flag lets the work happen once.
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  // The platform's classes go first, since the classes below name TComponent, TForm and TPanel as
  // their ancestors.
  RegisterPlatformClasses();
  TClassRegistry::Instance().Register(
      {"TTiny", "TComponent", [](TComponent* owner) -> TComponent* { return new TTiny(owner); }});
  // A root has no factory, as the caller makes it and passes it to the reader. Its handlers are
  // listed by name so that a line such as OnClick = ExitClick can find the method.
  TClassRegistry::Instance().Register(
      {"TSampleForm",
       "TForm",
       {},
       {},
       {T_METHOD(TSampleForm, ExitClick), T_METHOD(TSampleForm, FormCreate),
        T_METHOD(TSampleForm, TreeChange)}});
  TClassRegistry::Instance().Register(
      {"TFlatPanel", "TPanel",
       [](TComponent* owner) -> TComponent* { return new TFlatPanel(owner); }});
  // The last list holds the fields to fill. Every one listed must have its object in the
  // description, or reading fails, as the test of missing fields shows.
  TClassRegistry::Instance().Register(
      {"TBoundForm",
       "TForm",
       {},
       {},
       {T_METHOD(TBoundForm, ListChange), T_METHOD(TBoundForm, CardName)},
       {T_FIELD(TBoundForm, Panel1), T_FIELD(TBoundForm, List)}});
  // The event's type is part of its declaration, which lets the reader compare a handler's shape
  // with it before setting anything.
  TClassRegistry::Instance().Register(
      {"TCardList",
       "TPanel",
       [](TComponent* owner) -> TComponent* { return new TCardList(owner); },
       {Published<TCardList>::EventOf<TCardStringEvent>(
           "OnGetCardString",
           [](TCardList& list, TCardStringEvent h) { list.OnGetCardString = std::move(h); })}});
}

// Tests count on the layout of this text. Caption is the root's property 4 of eleven, counted from
// 0, and Items.Strings is the list's property 5, so a line added or moved here changes the indexes
// and line numbers expected further down. Menu stands before the object it names, so it can be
// resolved only after the whole tree has been made.
const char* const kSample = R"(object SampleForm: TSampleForm
  Left = 415
  Top = 220
  Width = 809
  Height = 581
  Caption = 'It''s a ' + 'test'#13#10
  Color = clWhite
  Menu = MainMenu1
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TFlatPanel
    Left = 10
    Top = 20
    Width = 100
    Height = 50
    Anchors = [akLeft, akBottom]
    TabOrder = 1
    object List: TComboBox
      Left = 5
      Top = 6
      Width = 96
      Height = 21
      ItemHeight = 13
      Items.Strings = (
        'X1'
        'X4')
      TabOrder = 0
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit2: TMenuItem
        Caption = '&Exit'
        OnClick = ExitClick
      end
    end
  end
end
)";

// A fault as the reader that stops at it words it.
std::string Placed(const TReadFault& fault) {
  return "line " + std::to_string(fault.Line) + ", column " + std::to_string(fault.Column) + ": " +
         fault.Message;
}

} // namespace

TEST(Streaming, ReadsComponentsPropertiesReferencesAndHandlers) {
  Register();
  TSampleForm form(Application);
  form.OnCreate = nullptr;
  ReadComponent(&form, kSample);
  EXPECT_EQ(form.Name(), "SampleForm");
  // A doubled quote inside a text is one quote, the pieces around the plus sign are joined, and
  // #13#10 adds the two line-end characters.
  EXPECT_EQ(form.Caption(), "It's a test\r\n");
  EXPECT_EQ(form.Color(), clWhite);
  EXPECT_EQ(form.BoundsRect(), Bounds(415, 220, 809, 581));
  auto* panel = dynamic_cast<TFlatPanel*>(form.FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), &form);
  EXPECT_EQ(panel->Anchors(), TAnchors(akLeft | akBottom));
  auto* list = dynamic_cast<TComboBox*>(form.FindComponent("List"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Parent(), panel);
  EXPECT_EQ(list->Items().Items(), (std::vector<std::string>{"X1", "X4"}));
  ASSERT_NE(form.Menu(), nullptr);
  EXPECT_EQ(form.Menu()->Name(), "MainMenu1"); // a reference that points forward
  TMenuItem* exit = form.Menu()->Items()->Items(0)->Items(0);
  EXPECT_EQ(exit->Name(), "Exit2");
  // The click runs the method bound by name, which shows the handler was really connected and not
  // just accepted.
  exit->Click();
  // Reading does not run OnCreate by itself: the log holds a single "FormCreate", and it comes
  // after the click.
  form.DoCreate();
  EXPECT_EQ(form.Calls, (std::vector<std::string>{"ExitClick", "FormCreate"}));
  // Loading must be over for nested components too, not just for the root.
  EXPECT_FALSE(list->IsLoading());
}

TEST(Streaming, WriterLeavesOutDefaultsAndTheRoundTripKeepsConstructorValues) {
  Register();
  TSampleForm form(Application);
  ReadComponent(&form, kSample);
  std::string written = WriteComponent(&form);
  EXPECT_EQ(written.find("Visible"), std::string::npos) << written; // all at their defaults
  EXPECT_EQ(written.find("ParentFont"), std::string::npos);
  // bvNone is the constructor's value, not the declared default: it must be written.
  EXPECT_NE(written.find("BevelOuter = bvNone"), std::string::npos) << written;
  // The given text had two joined pieces. The writer puts one quoted run and then the codes, so
  // the written form differs from the sample though the value is the same.
  EXPECT_NE(written.find("Caption = 'It''s a test'#13#10"), std::string::npos) << written;
  TSampleForm again(nullptr); // a second root of the same name needs another owner
  ReadComponent(&again, written);
  // The first writing may differ from the sample, but reading it and writing again must change
  // nothing.
  EXPECT_EQ(WriteComponent(&again), written);
  // A panel stored before the writer knew of bvNone would come back raised: the value matters.
  auto* panel = static_cast<TFlatPanel*>(again.FindComponent("Panel1"));
  EXPECT_EQ(panel->BevelOuter(), bvNone);
}

TEST(Streaming, PropertiesAreSetInTheOrderGiven) {
  Register();
  TSampleForm form(Application);
  // Align comes after Left, so lining the label up with the top moves it back from 10 to 0; the
  // other order would leave the result to chance. Width stands twice, and the repeat is read as a
  // second setting, not refused.
  ReadComponent(&form, R"(object SampleForm: TSampleForm
  object Lbl: TLabel
    Left = 10
    Width = 40
    Align = alTop
    Width = 30
  end
end)");
  auto* label = static_cast<TLabel*>(form.FindComponent("Lbl"));
  EXPECT_EQ(label->Align(), alTop);
  EXPECT_EQ(label->Left(), 0); // aligned after Left was set
}

namespace {

// Declares the inherited Caption again, with a writer of its own.
class TShoutingPanel : public TPanel {
  T_CLASS(TShoutingPanel)
public:
  using TPanel::TPanel;
};

void RegisterShoutingPanel() {
  static bool done = false;
  if (done) return;
  done = true;
  // Built by hand rather than through Published, which shows what the registry needs for a
  // property: a name, a kind, and a getter and setter that take the plain object.
  TPropInfo shout;
  shout.Name = "Caption";
  shout.Kind = TPropKind::String;
  shout.Get = [](TObject* c) -> TPropValue { return static_cast<TPanel*>(c)->Caption(); };
  // The added "!" tells which of the two declarations was used. std::get throws when the value
  // holds another type, so the kind declared above must match the type taken out here.
  shout.Set = [](TObject* c, const TPropValue& v) {
    static_cast<TPanel*>(c)->SetCaption(std::get<std::string>(v) + "!");
  };
  TClassRegistry::Instance().Register(
      {"TShoutingPanel",
       "TPanel",
       [](TComponent* owner) -> TComponent* { return new TShoutingPanel(owner); },
       {shout}});
}

} // namespace

TEST(Streaming, AClassesOwnDeclarationOfAnInheritedPropertyIsTheOneUsed) {
  Register();
  RegisterShoutingPanel();
  TSampleForm form(Application);
  ReadComponent(&form, R"(object SampleForm: TSampleForm
  Caption = 'form'
  object Loud: TShoutingPanel
    Caption = 'panel'
  end
end)");
  // The form's own Caption is declared elsewhere and must stay free of the "!".
  EXPECT_EQ(form.Caption(), "form");
  EXPECT_EQ(static_cast<TPanel*>(form.FindComponent("Loud"))->Caption(), "panel!");
}

// Every row is read twice, by the reader that throws and by the one that collects faults, and both
// must name the same first fault. After each, the form must own and hold what it did before, even
// where the fault lies behind an object already read.
TEST(Streaming, BrokenDescriptionsAreOneClearErrorAndLeaveNothingBehind) {
  Register();
  // Two rows need arithmetic or a rule to follow. A Left of 30000 and a Width of 2768 add up to
  // 32768, one past the edge at 32767, and the fault lies at the Width that goes over. The names A
  // and a count as duplicates, because names are compared without regard to case.
  struct Case {
    const char* what;
    std::string body;  // inside the root object
    std::string where; // "line L, column C"
    std::string word;
  } cases[] = {
      {"unknown class", "  object A: TNoSuchThing\n  end\n", "line 2, column 13", "'TNoSuchThing'"},
      {"unknown property", "  Colour = clRed\n", "line 2, column 3", "'Colour'"},
      {"wrong value type", "  Left = 'ten'\n", "line 2, column 10", "'ten'"},
      {"unknown enum", "  WindowState = wsHuge\n", "line 2, column 17", "'wsHuge'"},
      {"unresolved reference", "  Menu = NoMenu\n", "line 2, column 10", "'NoMenu'"},
      {"unknown handler", "  OnCreate = NoSuchHandler\n", "line 2, column 14", "'NoSuchHandler'"},
      {"duplicate name", "  object A: TPanel\n  end\n  object a: TLabel\n  end\n",
       "line 4, column 3", "'a'"},
      {"unterminated string", "  Caption = 'open\n", "line 2, column 13", "'open'"},
      {"garbage", "  Left = 1 ; 2\n", "line 2, column 12", "';'"},
      {"reference of the wrong class", "  object P: TPanel\n  end\n  Menu = P\n",
       "line 4, column 10", "'P'"},
      {"coordinate far off the screen", "  Left = 2147483647\n", "line 2, column 10",
       "'2147483647'"},
      {"control reaching past the edge",
       "  object P: TPanel\n    Left = 30000\n    Width = 2768\n  end\n", "line 4, column 13",
       "'2768'"},
      // Each integer takes what its use allows; a size is never negative, and a window's never 0.
      {"a negative width", "  object P: TPanel\n    Width = -1\n  end\n", "line 3, column 13",
       "Width takes 0 to 32767, not '-1'"},
      {"a window without width", "  Width = 0\n", "line 2, column 11",
       "Width takes 1 to 32767, not '0'"},
      {"a window of negative height", "  Height = -1\n", "line 2, column 12",
       "Height takes 1 to 32767, not '-1'"},
      {"a coordinate one past the edge", "  object P: TPanel\n    Top = -32768\n  end\n",
       "line 3, column 11", "Top takes -32767 to 32767, not '-32768'"},
      {"a font of the smallest integer", "  Font.Height = -2147483648\n", "line 2, column 17",
       "Font.Height takes -4096 to 4096, not '-2147483648'"},
      {"a font one past the largest", "  Font.Height = 4097\n", "line 2, column 17",
       "Font.Height takes -4096 to 4096, not '4097'"},
      {"a tag beyond 32 bits", "  Tag = 2147483648\n", "line 2, column 9",
       "Tag takes -2147483648 to 2147483647, not '2147483648'"},
      {"a tab order before the first", "  object P: TPanel\n    TabOrder = -2\n  end\n",
       "line 3, column 16", "TabOrder takes -1 to 2147483647, not '-2'"},
      {"a negative constraint", "  Constraints.MinWidth = -1\n", "line 2, column 26",
       "Constraints.MinWidth takes 0 to 32767, not '-1'"},
      {"a bevel wider than any window", "  object P: TPanel\n    BevelWidth = 32768\n  end\n",
       "line 3, column 18", "BevelWidth takes 0 to 32767, not '32768'"},
      // What is quoted of the input shows its bytes that are not text as escapes.
      {"a photograph read as a description", "  \xff\xd8\xff\xe0 Left = 1\n", "line 2, column 3",
       "'\\xFF'"},
      {"a terminal's escape sequence", "  Left = 'a'#27'[2Jb'\n", "line 2, column 10",
       "'a#27[2Jb'"},
  };
  for (const Case& c : cases) {
    TSampleForm form(Application);
    int before = form.ComponentCount();
    std::string text = "object SampleForm: TSampleForm\n" + c.body + "end\n";
    std::string message;
    try {
      ReadComponent(&form, text);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.word), std::string::npos) << c.what << ": " << message;
      // The raw escape and 0xFF bytes of the last two rows must not reach the message; they are
      // quoted as \xFF and #27 instead.
      EXPECT_EQ(message.find_first_of("\x1b\xff"), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(form.ComponentCount(), before) << c.what;
    EXPECT_EQ(form.ControlCount(), 0) << c.what;
    // The reader that goes on after faults meets the same one first, and leaves nothing either.
    const std::vector<TReadFault> faults = ReadComponentFaults(&form, text);
    ASSERT_FALSE(faults.empty()) << c.what;
    // The message is still empty if nothing was thrown, so a row that reads by mistake fails here
    // as well.
    EXPECT_EQ(Placed(faults[0]), message) << c.what;
    EXPECT_EQ(form.ComponentCount(), before) << c.what;
    EXPECT_EQ(form.ControlCount(), 0) << c.what;
  }
}

// A wrong name is answered with the one meant when it is close, or with the names there are when
// they are few; a value of the wrong kind with the kind the property takes.
TEST(Streaming, AMistakeIsAnsweredWithWhatWasExpected) {
  Register();
  const std::string menu = "  object MainMenu1: TMainMenu\n  end\n";
  // A close name beats a list: 'wsMaximised' is answered with the one value meant, while 'wsHuge',
  // near to none, is answered with all three. For references the names offered are those of
  // components in the description that fit the property.
  struct Case {
    const char* what;
    std::string body;     // inside the root object
    std::string expected; // the whole message
  } cases[] = {
      {"a property a letter off", "  Colour = clRed\n",
       "line 2, column 3: unknown property of TSampleForm 'Colour'; did you mean 'Color'?"},
      {"a property two letters swapped", "  object A: TPanel\n    BevelOutre = bvNone\n  end\n",
       "line 3, column 5: unknown property of TPanel 'BevelOutre'; did you mean 'BevelOuter'?"},
      {"the first part of a property", "  object L: TComboBox\n    Items = ('a')\n  end\n",
       "line 3, column 5: unknown property of TComboBox 'Items'; did you mean 'Items.Strings'?"},
      {"a property like none", "  Zebra = 1\n",
       "line 2, column 3: unknown property of TSampleForm 'Zebra'"},
      {"a short property one letter off, which could be many", "  Lef = 1\n",
       "line 2, column 3: unknown property of TSampleForm 'Lef'"},
      {"a class a letter off", "  object A: TPanl\n  end\n",
       "line 2, column 13: unknown class 'TPanl'; did you mean 'TPanel'?"},
      {"a class like none", "  object A: TNoSuchThing\n  end\n",
       "line 2, column 13: unknown class 'TNoSuchThing'"},
      {"a value a letter off", "  WindowState = wsMaximised\n",
       "line 2, column 17: unknown TWindowState value 'wsMaximised'; did you mean 'wsMaximized'?"},
      {"a value like none", "  WindowState = wsHuge\n",
       "line 2, column 17: unknown TWindowState value 'wsHuge'; WindowState takes wsNormal, "
       "wsMinimized or wsMaximized"},
      {"a set's element a letter off",
       "  object A: TPanel\n    Anchors = [akLeft, akBotom]\n  end\n",
       "line 3, column 15: unknown TAnchorKind value 'akBotom'; did you mean 'akBottom'?"},
      {"a colour a letter off", "  Color = clRedd\n",
       "line 2, column 11: unknown colour 'clRedd'; did you mean 'clRed'?"},
      {"a colour like none", "  Color = clPlaid\n",
       "line 2, column 11: unknown colour 'clPlaid'; a colour is a name such as clWhite or "
       "clBtnFace, or $00BBGGRR"},
      {"a handler a letter off", "  OnCreate = FormCreat\n",
       "line 2, column 14: unknown handler of TSampleForm 'FormCreat'; did you mean 'FormCreate'?"},
      {"a reference a letter off", menu + "  Menu = MainMenu2\n",
       "line 4, column 10: unresolved reference 'MainMenu2'; did you mean 'MainMenu1'?"},
      {"a reference like none", menu + "  Menu = Elsewhere\n",
       "line 4, column 10: unresolved reference 'Elsewhere'; Menu names MainMenu1"},
      {"a reference to a component of another class", "  object P: TPanel\n  end\n  Menu = P\n",
       "line 4, column 10: a TPanel does not fit Menu 'P'; Menu names a TMainMenu"},
      {"text for an integer", "  Left = 'ten'\n",
       "line 2, column 10: Left takes an integer, not 'ten'"},
      {"a name for a Boolean", "  Visible = Maybe\n",
       "line 2, column 13: Visible takes True or False, not 'Maybe'"},
      {"a number for a value", "  WindowState = 2\n",
       "line 2, column 17: WindowState takes one of wsNormal, wsMinimized or wsMaximized, not '2'"},
      {"text for a colour", "  Color = 'red'\n",
       "line 2, column 11: Color takes a colour name or $00BBGGRR, not 'red'"},
      {"a name for a set", "  object A: TPanel\n    Anchors = akLeft\n  end\n",
       "line 3, column 15: Anchors takes a set of TAnchorKind values in [ ], not 'akLeft'"},
      {"text for a list", "  object L: TComboBox\n    Items.Strings = 'X1'\n  end\n",
       "line 3, column 21: Items.Strings takes a list of quoted texts in ( ), not 'X1'"},
      {"a number for a reference", "  Menu = 1\n",
       "line 2, column 10: Menu takes the name of a TMainMenu, not '1'"},
      {"text for a handler", "  OnCreate = 'FormCreate'\n",
       "line 2, column 14: OnCreate takes the name of a handler, not 'FormCreate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSampleForm form(Application);
    const std::string text = "object SampleForm: TSampleForm\n" + c.body + "end\n";
    try {
      ReadComponent(&form, text);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      // The whole text is compared, not a part of it, so a change in wording must be made here
      // too.
      EXPECT_EQ(e.Message(), c.expected);
    }
    const std::vector<TReadFault> faults = ReadComponentFaults(&form, text);
    // Exactly one fault: a mistake must not bring others after it, such as a second complaint
    // about the same line.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(Placed(faults[0]), c.expected);
  }
}

// A byte-order mark that an editor put before the first object is passed over; places count the
// file's bytes, the mark's three included. Anywhere else it is a character like any other.
TEST(Streaming, AByteOrderMarkAtTheStartIsReadAsBlankSpace) {
  Register();
  // The UTF-8 form of the mark is three bytes, and columns count bytes.
  const std::string bom = "\xEF\xBB\xBF";
  {
    TSampleForm form(nullptr);
    ReadComponent(&form, bom + "object SampleForm: TSampleForm\n  Caption = 'Marked'\nend\n");
    EXPECT_EQ(form.Caption(), "Marked");
  }
  // In the first row the class name would stand at column 20 without the mark and stands at 23
  // with it. In the last row the first mark takes columns 1 to 3 and the second is refused at 4. A
  // line break before the mark is enough to make it an ordinary character.
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"a fault on the marked line", bom + "object SampleForm: TNoForm\nend\n",
       "line 1, column 23: the description is for another class than TSampleForm 'TNoForm'"},
      {"a fault on the next line", bom + "object SampleForm: TSampleForm\n  Lefft = 1\nend\n",
       "line 2, column 3: unknown property of TSampleForm 'Lefft'; did you mean 'Left'?"},
      {"a mark after blank space", "\n" + bom + "object SampleForm: TSampleForm\nend\n",
       "line 2, column 1: unexpected character '\\xEF'"},
      {"a mark twice", bom + bom + "object SampleForm: TSampleForm\nend\n",
       "line 1, column 4: unexpected character '\\xEF'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSampleForm form(nullptr);
    const std::vector<TReadFault> faults = ReadComponentFaults(&form, c.text);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(Placed(faults[0]), c.expected);
  }
}

// The ends of each range read as they stand.
TEST(Streaming, IntegersAtTheEndsOfWhatTheirUseAllowsRead) {
  Register();
  TSampleForm form(Application);
  // The window's sides go down to 1 and the panel's to 0, as the two have different lower ends.
  // The panel's Top of 32767 reads only because its Height is 0: the bottom edge may reach 32767
  // but not pass it.
  ReadComponent(&form, R"(object SampleForm: TSampleForm
  Tag = -2147483648
  Width = 1
  Height = 1
  Font.Height = -4096
  object P: TPanel
    Width = 0
    Height = 0
    Left = -32767
    Top = 32767
    Tag = 2147483647
    TabOrder = -1
    Font.Height = 4096
  end
end
)");
  EXPECT_EQ(form.Tag(), INT32_MIN);
  EXPECT_EQ(form.Width(), 1);
  EXPECT_EQ(form.Height(), 1);
  EXPECT_EQ(form.Font().Height(), -4096);
  auto* panel = static_cast<TPanel*>(form.FindComponent("P"));
  EXPECT_EQ(panel->BoundsRect(), Bounds(-32767, 32767, 0, 0));
  EXPECT_EQ(panel->Tag(), INT32_MAX);
  EXPECT_EQ(panel->TabOrder(), -1);
  EXPECT_EQ(panel->Font().Height(), 4096);
}

// What one description may hold is bounded, so that reading one costs what its text does: past a
// limit, the reading stops where the text goes past it, with a fault that names the limit; at the
// limit, it reads.
TEST(Streaming, ADescriptionPastALimitIsRefusedWhereItGoesPast) {
  Register();
  const std::string start = "object SampleForm: TSampleForm\n";
  // Reserves the full size first, as the texts built here run to millions of bytes.
  auto repeated = [](const std::string& piece, int64_t times) {
    std::string text;
    text.reserve(piece.size() * size_t(times));
    for (int64_t i = 0; i < times; ++i)
      text += piece;
    return text;
  };
  // The cases take their sizes from the reader's own limits, but the messages and some line
  // numbers below are spelled out as figures. Changing a limit means changing those figures too.
  constexpr int64_t kComponents = TReadLimits::Components, kItems = TReadLimits::ListItems,
                    kLines = TReadLimits::Lines;
  const struct {
    const char* What;
    // Called with 0 for a text that must still be read, and with 1 for the smallest text that must
    // be refused.
    std::function<std::string(int64_t extra)> Text; // at the limit, and `extra` past it
    std::string Where, Message;                     // of the fault one past the limit
  } cases[] = {
      {"components, the root among them",
       [&](int64_t extra) {
         return start + repeated("object TTiny end\n", kComponents - 1 + extra) + "end\n";
       },
       "line 131073, column 1", "more than 131072 components in one description"},
      {"texts of a list",
       [&](int64_t extra) {
         // The opening takes 21 columns, so the first text stands at column 22 and each one after
         // it four columns on. The fault is at the start of the first text past the limit.
         return start + "  object L: TComboBox\n    Items.Strings = (" +
                repeated("'a' ", kItems + extra) + ")\n  end\nend\n";
       },
       "line 3, column " + std::to_string(22 + 4 * kItems),
       "more than 131072 list items in one description"},
      {"elements of a set, with the texts of a list",
       [&](int64_t extra) {
         // The texts leave room for one more item and the first akTop fills it, so lists and sets
         // must share one count. The opening takes 15 columns, the first element stands at 16, and
         // the second, seven columns on, at 23. Naming the same element again is no fault.
         return start + "  object L: TComboBox\n    Items.Strings = (" +
                repeated("'a' ", kItems - 1) + ")\n    Anchors = [" +
                repeated("akTop, ", 1 + extra) + "]\n  end\nend\n";
       },
       "line 4, column 23", "more than 131072 list items in one description"},
      {"items of a collection",
       [&](int64_t extra) {
         // Empty items are the cheapest to write and still count. The first stands at column 15,
         // and each takes nine columns.
         return start + "  object S: TStatusBar\n    Panels = <" +
                repeated("item end ", kItems + extra) + ">\n  end\nend\n";
       },
       "line 3, column " + std::to_string(15 + 9 * kItems),
       "more than 131072 list items in one description"},
      {"lines", [&](int64_t extra) { return start + repeated("\n", kLines - 2 + extra) + "end\n"; },
       "line 1048577, column 1", "more than 1048576 lines in one description"},
      {"properties on one line",
       [&](int64_t extra) {
         // The same property repeated on one line keeps the count of lines small, so the limit on
         // properties is the one that is met. The first stands at column 3, and each takes eight
         // columns.
         return start + "  " + repeated("Tag = 1 ", kLines + extra) + "\nend\n";
       },
       "line 2, column " + std::to_string(3 + 8 * kLines),
       "more than 1048576 properties in one description"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    {
      TSampleForm form(Application);
      // In a block of its own, so that this large tree is gone before the text past the limit is
      // built and read.
      EXPECT_NO_THROW(ReadComponent(&form, c.Text(0)));
    }
    TSampleForm form(Application);
    const std::string past = c.Text(1);
    const std::string expected = c.Where + ": " + c.Message;
    try {
      ReadComponent(&form, past);
      ADD_FAILURE() << "read past the limit";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    // The reader that goes on meets the same fault first, as a fault of the text.
    const std::vector<TReadFault> faults = ReadComponentFaults(&form, past);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(Placed(faults[0]), expected);
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

// The unfinished object, the nesting and the wrong root class all go into one form, one after the
// other, so each refusal must also leave the form fit for the next reading.
TEST(Streaming, UnterminatedObjectsAndDeepNestingAreErrorsNotCrashes) {
  Register();
  TSampleForm form(Application);
  EXPECT_THROW(ReadComponent(&form, "object SampleForm: TSampleForm\n  object P: TPanel\n"),
               EReadError);
  std::string deep = "object SampleForm: TSampleForm\n";
  // 100000 objects are fewer than the 131072 components allowed, so that limit does not explain
  // the refusal. None of them is closed, so an error is due in any case; what matters is that the
  // reader gives one instead of running out of stack.
  for (int i = 0; i < 100000; ++i)
    deep += "object P" + std::to_string(i) + ": TPanel\n";
  EXPECT_THROW(ReadComponent(&form, deep), EReadError);
  // The description's root class must match the form's own; TForm is its ancestor, and that is not
  // enough.
  EXPECT_THROW(ReadComponent(&form, "object Other: TForm\nend\n"), EReadError);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(Streaming, ARootsFieldsAndHandlersAreBoundByName) {
  Register();
  TBoundForm form(Application);
  // List stands inside the panel, yet it is bound to a field of the root: fields go by name at any
  // depth.
  ReadComponent(&form, R"(object BoundForm: TBoundForm
  object Panel1: TFlatPanel
    object List: TComboBox
      OnChange = ListChange
    end
  end
  object Cards: TCardList
    OnGetCardString = CardName
  end
end)");
  ASSERT_EQ(form.List, form.FindComponent("List"));
  EXPECT_EQ(form.Panel1, form.FindComponent("Panel1")) << "a descendant fits its ancestor's field";
  // Stands in for the user's own edit, since a change made by the program raises no OnChange.
  form.List->UserEdited("X4");
  EXPECT_EQ(form.Changes, 1);
  auto* cards = static_cast<TCardList*>(form.FindComponent("Cards"));
  ASSERT_TRUE(cards->OnGetCardString);
  // The event returns what the bound method returned, so both the argument and the result pass
  // through.
  EXPECT_EQ(cards->OnGetCardString(cards, 2), "card 2");
}

TEST(Streaming, AMissingOrMisfitFieldOrHandlerIsAnErrorNamingIt) {
  Register();
  const std::string panel = "  object Panel1: TPanel\n", end = "  end\n";
  struct Case {
    const char* what;
    std::string body;
    std::string where;
    std::vector<std::string> words;
  } cases[] = {
      {"missing field", panel + end, "line 1, column 1", {"'List'", "TComboBox"}},
      {"field of another class",
       panel + "    object List: TLabel\n    end\n" + end,
       "line 3, column 18",
       {"List", "TComboBox", "'TLabel'"}},
      {"notify handler on another event shape",
       panel + "    object List: TComboBox\n    end\n" + end +
           "  object Cards: TCardList\n    OnGetCardString = ListChange\n  end\n",
       "line 7, column 23",
       {"the handler 'ListChange' is void (TObject*), but OnGetCardString calls std::string "
        "(TObject*, int)"}},
      {"handler of another shape on a notify event",
       panel + "    object List: TComboBox\n      OnChange = CardName\n    end\n" + end,
       "line 4, column 18",
       {"the handler 'CardName' is std::string (TObject*, int), but OnChange calls void "
        "(TObject*)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBoundForm form(Application);
    try {
      ReadComponent(&form, "object BoundForm: TBoundForm\n" + c.body + "end\n");
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
      for (const std::string& word : c.words)
        EXPECT_NE(message.find(word), std::string::npos) << word << " in " << message;
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    // In each row the panel itself is sound, yet neither field may be left set: the components
    // read are gone, and a pointer kept in a field would point at freed memory.
    EXPECT_EQ(form.List, nullptr);
    EXPECT_EQ(form.Panel1, nullptr);
  }
}

namespace {

// The text with the first occurrence of each `from` replaced; each must be there.
std::string Replaced(std::string text,
                     std::initializer_list<std::pair<std::string, std::string>> changes) {
  // Changes are made one after the other, and each search starts at the beginning of the text as
  // changed so far. Only the first match is replaced, so callers rely on a parent's lines being
  // written before its children's.
  for (const auto& [from, to] : changes) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    // A missing text fails the test through the check above and is then passed over, because
    // replacing at npos would throw.
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

} // namespace

// A value taken from the parent must not be written as the child's own, or it would be frozen
// there. The test changes the parent's lines in the written text and looks at who follows.
TEST(Streaming, WhatAControlTakesFromItsParentIsLeftToTheParent) {
  Register();
  TSampleForm form(Application);
  ReadComponent(&form, R"(object SampleForm: TSampleForm
  Color = clWhite
  Font.Height = -13
  Font.Name = 'Tahoma'
  object Inherits: TLabel
    Caption = 'a'
  end
  object Own: TLabel
    Caption = 'b'
    Color = clRed
    Font.Name = 'Verdana'
  end
  object OwnSmall: TLabel
    Caption = 'c'
    Font.Height = -11
  end
end)");
  // Give the window another colour and font in the written text: only the label that took
  // them from the window follows.
  const std::string text =
      Replaced(WriteComponent(&form), {{"Color = clWhite", "Color = clAqua"},
                                       {"Font.Name = 'Tahoma'", "Font.Name = 'Arial'"}});
  TSampleForm again(nullptr);
  ReadComponent(&again, text);
  auto* inherits = static_cast<TLabel*>(again.FindComponent("Inherits"));
  auto* own = static_cast<TLabel*>(again.FindComponent("Own"));
  EXPECT_EQ(inherits->Color(), clAqua) << text;
  EXPECT_EQ(inherits->Font().Name(), "Arial") << text;
  // Just the font's name was changed in the text, so the height is still the window's -13.
  EXPECT_EQ(inherits->Font().Height(), -13);
  EXPECT_EQ(own->Color(), clRed);
  EXPECT_EQ(own->Font().Name(), "Verdana");
  // Own gave only a font name, and the height it had at first was the window's. Both come back,
  // though the rest of the font is its own.
  EXPECT_EQ(own->Font().Height(), -13);
  // Its own height, though a new font has it too.
  EXPECT_EQ(static_cast<TLabel*>(again.FindComponent("OwnSmall"))->Font().Height(), -11) << text;
}

TEST(Streaming, HintsLookAndReadingOrderTakenFromTheParentFollowIt) {
  Register();
  TSampleForm form(Application);
  // Outer differs from the root, and Own sets the opposite of Outer, so each of its three values
  // has to be in the written text. Were one left out, Own would take Outer's on the next reading.
  ReadComponent(&form, R"(object SampleForm: TSampleForm
  object Outer: TPanel
    BiDiMode = bdRightToLeft
    Ctl3D = False
    ShowHint = True
    object Inherits: TPanel
    end
    object Own: TPanel
      BiDiMode = bdLeftToRight
      Ctl3D = True
      ShowHint = False
    end
  end
end)");
  // The outer panel's values change in the written text; only what followed it follows again.
  const std::string text = Replaced(
      WriteComponent(&form), {{"BiDiMode = bdRightToLeft", "BiDiMode = bdRightToLeftNoAlign"},
                              {"Ctl3D = False", "Ctl3D = True"},
                              {"ShowHint = True", "ShowHint = False"}});
  TSampleForm again(nullptr);
  ReadComponent(&again, text);
  auto* inherits = static_cast<TPanel*>(again.FindComponent("Inherits"));
  auto* own = static_cast<TPanel*>(again.FindComponent("Own"));
  EXPECT_EQ(inherits->BiDiMode(), bdRightToLeftNoAlign) << text;
  EXPECT_TRUE(inherits->Ctl3D());
  EXPECT_FALSE(inherits->ShowHint());
  // The changed Outer now has the same Ctl3D and ShowHint as Own, so the reading order is the
  // value that still tells the two apart, and the flag checked below shows that the hint is Own's
  // by its own setting.
  EXPECT_EQ(own->BiDiMode(), bdLeftToRight);
  EXPECT_TRUE(own->Ctl3D());
  EXPECT_FALSE(own->ShowHint());
  EXPECT_FALSE(own->ParentShowHint());
  // The writer is idempotent: a second round adds nothing.
  EXPECT_EQ(WriteComponent(&again), text);
}

namespace {

// A component with one property of each kind of number, colour and text.
class TValues : public TComponent {
  T_CLASS(TValues)
public:
  using TComponent::TComponent;
  // Wider than the range declared for the property, so a number of more than 32 bits would arrive
  // whole if the reader did not refuse it first.
  int64_t Number = 0;
  double Ratio = 0;
  TColor Shade = clBlack;
  std::string Text;
};

// Calls Register itself, so a test that uses this class needs no other call before it.
void RegisterValues() {
  static bool done = false;
  if (done) return;
  done = true;
  Register();
  using V = Published<TValues>;
  // Each entry gives the name, how to get and set the value, and the default. The defaults equal
  // the values the fields start with, so an untouched property is left out by the writer. Number
  // alone also gives a range.
  TClassRegistry::Instance().Register(
      {"TValues",
       "TComponent",
       [](TComponent* owner) -> TComponent* { return new TValues(owner); },
       {V::Integer(
            "Number", [](TValues& v) { return v.Number; },
            [](TValues& v, int64_t n) { v.Number = n; }, {INT32_MIN, INT32_MAX}, 0),
        V::Float(
            "Ratio", [](TValues& v) { return v.Ratio; }, [](TValues& v, double r) { v.Ratio = r; },
            0.0),
        V::Color(
            "Shade", [](TValues& v) { return v.Shade; },
            [](TValues& v, int64_t c) { v.Shade = TColor(c); }, clBlack),
        V::String(
            "Text", [](TValues& v) { return v.Text; },
            [](TValues& v, std::string t) { v.Text = t; }, "")}});
}

std::string ValuesForm(const std::string& line) {
  return "object SampleForm: TSampleForm\n  object Values1: TValues\n    " + line +
         "\n  end\nend\n";
}

// The one property line written for Values1.
std::string WrittenLine(TComponent* root) {
  // Takes the line right after the object's header, so the object must hold just one property off
  // its default. With none, the line found would be the object's end.
  const std::string text = WriteComponent(root);
  const size_t at =
      text.find("object Values1: TValues\n") + std::string("object Values1: TValues\n").size();
  const std::string line = text.substr(at, text.find('\n', at) - at);
  return line.substr(line.find_first_not_of(' '));
}

} // namespace

TEST(Streaming, NumbersColoursAndCharacterCodesReadAndWriteBack) {
  RegisterValues();
  // Some rows need working out. -2147483627 plus 2 to the power 32 is 2147483669, or $80000015,
  // the same bits as the colour it must equal. The codes 55357 and 56832 are the halves $D83D and
  // $DE00, which join to $1F600, written as 128512.
  struct Case {
    std::string given;   // as a description may hold it
    // Not always the given text: hexadecimal and exponent forms come back as plain decimals, a
    // colour takes its name if it has one, and a character outside plain ASCII becomes a code.
    // Bytes that form no character are written back untouched.
    std::string written; // as the writer puts it
    // Asked twice, of the component first read and of the one read from the written text, so a
    // spelling that looks right but means something else is caught.
    std::function<bool(const TValues&)> holds;
  } cases[] = {
      {"Number = $FF", "Number = 255", [](const TValues& v) { return v.Number == 255; }},
      {"Number = -$10", "Number = -16", [](const TValues& v) { return v.Number == -16; }},
      {"Ratio = 1.5", "Ratio = 1.5", [](const TValues& v) { return v.Ratio == 1.5; }},
      {"Ratio = -0.1", "Ratio = -0.1", [](const TValues& v) { return v.Ratio == -0.1; }},
      {"Ratio = 2.5E-3", "Ratio = 0.0025", [](const TValues& v) { return v.Ratio == 0.0025; }},
      {"Ratio = 7", "Ratio = 7", [](const TValues& v) { return v.Ratio == 7.0; }},
      {"Shade = $00FF8040", "Shade = $00FF8040",
       [](const TValues& v) { return v.Shade == 0x00FF8040; }},
      {"Shade = 255", "Shade = clRed", [](const TValues& v) { return v.Shade == clRed; }},
      // A system colour, as its 32 bits or as the same bits read as a signed number.
      {"Shade = $80000010", "Shade = clBtnShadow",
       [](const TValues& v) { return v.Shade == clBtnShadow; }},
      {"Shade = -2147483627", "Shade = cl3DDkShadow",
       [](const TValues& v) { return v.Shade == cl3DDkShadow; }},
      {"Shade = $80000040", "Shade = $80000040",
       [](const TValues& v) { return v.Shade == SystemColor(0x40); }},
      {"Text = 'a'#8364'b'", "Text = 'a'#8364'b'",
       [](const TValues& v) { return v.Text == "a\u20ACb"; }},
      {"Text = #233", "Text = #233", [](const TValues& v) { return v.Text == "\u00E9"; }},
      {"Text = '\u00E9t\u00E9'", "Text = #233't'#233",
       [](const TValues& v) { return v.Text == "\u00E9t\u00E9"; }},
      // A pair of surrogate codes is one character.
      {"Text = #55357#56832", "Text = #128512",
       [](const TValues& v) { return v.Text == "\U0001F600"; }},
      {"Text = 'x'#0#127", "Text = 'x'#0#127",
       [](const TValues& v) { return v.Text == std::string("x\0\x7F", 3); }},
      // Bytes that are no UTF-8 stay as they are.
      {"Text = 'caf\xE9'", "Text = 'caf\xE9'",
       [](const TValues& v) { return v.Text == "caf\xE9"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    TSampleForm form(Application);
    ReadComponent(&form, ValuesForm(c.given));
    EXPECT_TRUE(c.holds(*static_cast<TValues*>(form.FindComponent("Values1"))));
    EXPECT_EQ(WrittenLine(&form), c.written);
    TSampleForm again(nullptr);
    ReadComponent(&again, WriteComponent(&form));
    EXPECT_TRUE(c.holds(*static_cast<TValues*>(again.FindComponent("Values1"))));
  }
}

TEST(Streaming, NumbersAndCodesOutOfRangeAreErrors) {
  RegisterValues();
  // Each value lies just past an end or cannot be held at all: 2147483648 is one past the largest
  // 32-bit integer, $100000000 needs 33 bits, 1E999 is beyond a double, and 1114112 is one past
  // the last Unicode code point. In the last row the fault is the 65, as that is where a second
  // half was due.
  struct Case {
    std::string line;
    std::string word;
  } cases[] = {
      {"Number = 2147483648", "'2147483648'"},
      {"Number = $FFFFFFFFFFFFFFFFF", "'$FFFFFFFFFFFFFFFFF'"},
      {"Number = 99999999999999999999", "'99999999999999999999'"},
      {"Number = 1.5", "'1.5'"},
      {"Shade = $100000000", "'$100000000'"},
      {"Ratio = 1E999", "'1E999'"},
      {"Text = #1114112", "'#1114112'"},
      {"Text = #56832", "'#56832'"},    // the second half of a pair, alone
      {"Text = #55357'x'", "'#55357'"}, // the first half, alone
      {"Text = #55357#65", "'#65'"},    // the first half, before no second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TSampleForm form(Application);
    try {
      ReadComponent(&form, ValuesForm(c.line));
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("line 3, column "), std::string::npos) << message;
      EXPECT_NE(message.find(c.word), std::string::npos) << message;
    }
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

TEST(Streaming, ANumberThatCannotBeReadBackIsNotWritten) {
  RegisterValues();
  TSampleForm form(Application);
  ReadComponent(&form, ValuesForm("Ratio = 1"));
  // Set directly in the component, as no text the reader accepts gives an infinite value. The
  // writer must throw rather than put down a number that reading would refuse.
  static_cast<TValues*>(form.FindComponent("Values1"))->Ratio =
      std::numeric_limits<double>::infinity();
  EXPECT_THROW(WriteComponent(&form), EWriteError);
}

TEST(Streaming, CollectionItemsReadAndWriteBack) {
  Register();
  // Blanks and line breaks included, this is what the writer is expected to produce, since the
  // same text is looked for in its output further down. The second item leaves out Text and Width
  // to show the defaults.
  const std::string status = R"(    Panels = <
      item
        Text = 'ready'
        Width = 80
      end
      item
        Bevel = pbNone
      end>
)";
  TSampleForm form(Application);
  ReadComponent(&form, "object SampleForm: TSampleForm\n  object Status: TStatusBar\n" + status +
                           "  end\nend\n");
  auto* bar = static_cast<TStatusBar*>(form.FindComponent("Status"));
  ASSERT_EQ(bar->PanelCount(), 2);
  EXPECT_EQ(bar->Panels(0).Text(), "ready");
  EXPECT_EQ(bar->Panels(0).Width(), 80);
  EXPECT_EQ(bar->Panels(0).Bevel(), pbLowered);
  EXPECT_EQ(bar->Panels(1).Text(), "");
  // Left out in the second item, so this is the default width; the first item's 80 must not carry
  // over.
  EXPECT_EQ(bar->Panels(1).Width(), 50);
  EXPECT_EQ(bar->Panels(1).Bevel(), pbNone);
  const std::string written = WriteComponent(&form);
  // The first item's bevel and the second item's width are at their defaults, so the written items
  // hold exactly the lines given and no more.
  EXPECT_NE(written.find(status), std::string::npos) << written;

  // An empty collection is its default: read, it leaves no item, and it is not written.
  TSampleForm empty(nullptr);
  ReadComponent(
      &empty,
      "object SampleForm: TSampleForm\n  object Status: TStatusBar\n    Panels = <>\n  end\nend\n");
  EXPECT_EQ(static_cast<TStatusBar*>(empty.FindComponent("Status"))->PanelCount(), 0);
  EXPECT_EQ(WriteComponent(&empty).find("Panels"), std::string::npos);
}

TEST(Streaming, ABrokenCollectionIsAnErrorAtItsPlace) {
  Register();
  struct Case {
    std::string value;
    std::string where;
    std::string word;
  } cases[] = {
      {"<\n      item\n        Colour = clRed\n      end>", "line 5, column 9", "'Colour'"},
      {"<\n      item\n        Width = 'wide'\n      end>", "line 5, column 17", "'wide'"},
      {"<\n      Text = 'x'>", "line 4, column 7", "'Text'"},
      // The object's end closes the item, and the collection is left open.
      {"<\n      item\n        Text = 'x'\n", "line 8, column 1", "'end'"},
      {"'ready'", "line 3, column 14", "'ready'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TSampleForm form(Application);
    try {
      ReadComponent(&form,
                    "object SampleForm: TSampleForm\n  object Status: TStatusBar\n    Panels = " +
                        c.value + "\n  end\nend\n");
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
      EXPECT_NE(message.find(c.word), std::string::npos) << message;
    }
    // The status bar was begun before its collection failed, so it must be gone as well.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

namespace {

// A container that is neither a control nor a menu: books stand on a shelf. Only the two
// classes say so; the reader and writer know nothing of them.
class TShelf : public TComponent {
  T_CLASS(TShelf)
public:
  using TComponent::TComponent;
  // In the order the books were given their shelf, which is their order in the description and the
  // order in which GetChildren hands them out again.
  std::vector<TComponent*> Books;
  // What is passed to the callback is what the writer puts inside this object; a container that
  // left this out would lose its children from the text.
  void GetChildren(const std::function<void(TComponent*)>& proc) const override {
    for (TComponent* book : Books)
      proc(book);
  }
};

class TBook : public TComponent {
  T_CLASS(TBook)
public:
  using TComponent::TComponent;
  TShelf* Shelf = nullptr;
  // Says that a book cannot stand by itself, so the reader must give it the component it is
  // written in, through SetParentComponent.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Shelf; }
  void SetParentComponent(TComponent* parent) override {
    // Null when the parent is of another class, and also when there is no parent, so both are
    // refused by the next line. Nothing is added to a shelf before that check.
    Shelf = dynamic_cast<TShelf*>(parent);
    if (!Shelf) throw EComponentError("a book stands on a shelf");
    Shelf->Books.push_back(this);
  }
};

void RegisterShelves() {
  static bool done = false;
  if (done) return;
  done = true;
  // TComponent must be known before a class can name it as its ancestor.
  Register();
  TClassRegistry::Instance().Register(
      {"TShelf", "TComponent", [](TComponent* owner) -> TComponent* { return new TShelf(owner); }});
  TClassRegistry::Instance().Register(
      {"TBook", "TComponent", [](TComponent* owner) -> TComponent* { return new TBook(owner); }});
}

// The component names of a description, one per object line, indented by depth.
std::vector<std::string> Outline(const std::string& text) {
  std::vector<std::string> outline;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("object ");
    // Passes over lines where the word stands further in, for example inside a quoted text.
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    // Two blanks of indent become one: "    object Book2: TBook" gives "  Book2". An unnamed
    // object has no colon, so the length wraps round to a huge number, the rest of the line is
    // taken, and "object TLabel" gives "TLabel".
    outline.push_back(line.substr(0, at / 2) + line.substr(at + 7, line.find(':') - at - 7));
  }
  return outline;
}

} // namespace

TEST(Streaming, AContainerClassOfItsOwnNeedsNothingOfTheReaderOrWriter) {
  RegisterShelves();
  const std::string text = R"(object SampleForm: TSampleForm
  object Shelf1: TShelf
    object Book2: TBook
    end
    object Book1: TBook
    end
  end
end
)";
  TSampleForm form(Application);
  ReadComponent(&form, text);
  auto* shelf = static_cast<TShelf*>(form.FindComponent("Shelf1"));
  // Book2 stands before Book1 in the text, so the checks below would notice books sorted by name.
  ASSERT_EQ(shelf->Books.size(), 2u);
  EXPECT_EQ(shelf->Books[0]->Name(), "Book2");
  // The parent is the shelf, but the owner is the root, as for the other components that are read.
  EXPECT_EQ(shelf->Books[1]->Owner(), &form);
  const std::string written = WriteComponent(&form);
  EXPECT_EQ(Outline(written),
            (std::vector<std::string>{"SampleForm", " Shelf1", "  Book2", "  Book1"}))
      << written;

  // Where a component cannot stand, the reader says so.
  for (const std::string& misplaced :
       {std::string("  object Book3: TBook\n  end\n"),
        std::string("  object P: TPanel\n    object Shelf2: TShelf\n    end\n  end\n")}) {
    // The first text puts a book straight into the form, which is no shelf. The second puts a
    // shelf into a panel, though a shelf says nothing of having a parent. Both end as read errors,
    // the book's own exception included.
    TSampleForm other(Application);
    EXPECT_THROW(ReadComponent(&other, "object SampleForm: TSampleForm\n" + misplaced + "end\n"),
                 EReadError)
        << misplaced;
    EXPECT_EQ(other.ComponentCount(), 0);
  }
}

// Changes a form in ways no description would give: another order of controls, another owner, a
// missing name, a parent outside the form. Writing must then show the tree as it stands, and
// reading that text must give the same text again.
TEST(Streaming, WhatHappenedAtRunTimeIsWrittenWithNothingLostOrInvented) {
  Register();
  TSampleForm form(Application);
  ReadComponent(&form, kSample);
  auto* panel = static_cast<TPanel*>(form.FindComponent("Panel1"));
  auto* file = static_cast<TMenuItem*>(form.FindComponent("File1"));
  auto* second = new TPanel(&form);
  second->SetName("Panel2");
  second->SetParent(&form);
  auto* third = new TPanel(&form);
  third->SetName("Panel3");
  third->SetParent(&form);
  // An item owned by the item it stands in, and a label with no name.
  auto* display = new TMenuItem(file);
  // Its owner is the menu item and not the form, so a writer that went by the form's own
  // components alone would miss it.
  display->SetName("Display1");
  display->SetCaption("&Display");
  file->Add(display);
  auto* label = new TLabel(&form);
  label->SetCaption("unnamed");
  label->SetParent(second);
  // A window the form owns, and the first panel moved into a window of its own.
  auto* window = new TForm(&form);
  // Owned by the form but a window in its own right, so its name must not appear in the outline
  // below.
  window->SetName("HelpForm");
  TForm popup(nullptr);
  // The form still owns the panel, but the panel is no longer among the form's controls. It is
  // written directly under the root, and after the next reading it has the form as its parent.
  panel->SetParent(&popup);
  // Moves Panel2 behind Panel3 in the order of controls, which is why the outline lists Panel3
  // first.
  second->BringToFront();

  const std::string written = WriteComponent(&form);
  // Controls in their parent's order; the stray panel, with what it holds, among the form's own
  // components in the order the form owns them.
  EXPECT_EQ(Outline(written), (std::vector<std::string>{
                                  "SampleForm", " Panel3", " Panel2", "  TLabel", " Panel1",
                                  "  List", " MainMenu1", "  File1", "   Exit2", "   Display1"}))
      << written;
  EXPECT_EQ(written.find("TabStop"), std::string::npos)
      << "a tab order makes no tab stop of its own";

  TSampleForm again(nullptr);
  ReadComponent(&again, written);
  EXPECT_EQ(WriteComponent(&again), written);
  auto* list = static_cast<TComboBox*>(again.FindComponent("List"));
  EXPECT_EQ(list->Parent(), again.FindComponent("Panel1"));
  EXPECT_EQ(list->Items().Items(), (std::vector<std::string>{"X1", "X4"}));
  auto* readLabel =
      dynamic_cast<TLabel*>(static_cast<TPanel*>(again.FindComponent("Panel2"))->Controls(0));
  ASSERT_NE(readLabel, nullptr);
  EXPECT_EQ(readLabel->Caption(), "unnamed");
  // Found through the new root, so the item now belongs to the form; its place in the menu is kept
  // all the same.
  EXPECT_EQ(static_cast<TMenuItem*>(again.FindComponent("Display1"))->Parent()->Name(), "File1");
  delete window;
}

namespace {
// Left out of the registry on purpose, though its ancestor TPanel is in it.
class TStranger : public TPanel {
  T_CLASS(TStranger)
public:
  using TPanel::TPanel;
};
} // namespace

// Both refusals are about text that would be written without trouble but could not be read: a
// class name no one has registered, and a reference that leads out of the form.
TEST(Streaming, TheWriterRefusesWhatItCannotWriteForReadingBack) {
  Register();
  TSampleForm form(Application);
  ReadComponent(&form, kSample);
  // A control whose class no description knows.
  auto* unknown = new TStranger(&form);
  unknown->SetParent(&form);
  EXPECT_THROW(WriteComponent(&form), EWriteError);
  // Taken away so that the second refusal can only come from the menu.
  delete unknown;
  // A reference to a menu the form does not own, by a name the reader would not find.
  TMainMenu foreign(nullptr);
  foreign.SetName("Foreign");
  form.SetMenu(&foreign);
  EXPECT_THROW(WriteComponent(&form), EWriteError);
}

TEST(Streaming, EveryPositionOfAFormReadsBackAsItself) {
  Register();
  for (TPosition position : {poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
                             poScreenCenter, poMainFormCenter}) {
    TSampleForm form(nullptr);
    // Set on a form that was never read, so the value has to travel through the text. For
    // poDesigned no line is written, and the reader must give that position when nothing is said.
    form.SetPosition(position);
    TSampleForm again(nullptr);
    ReadComponent(&again, WriteComponent(&form));
    EXPECT_EQ(again.Position(), position);
  }
  // A form that says nothing of its place keeps the one it was designed at.
  TSampleForm plain(nullptr);
  ReadComponent(&plain, "object SampleForm: TSampleForm\nend\n");
  EXPECT_EQ(plain.Position(), poDesigned);
  EXPECT_EQ(WriteComponent(&plain).find("Position"), std::string::npos);
}

namespace {

// A panel that holds named data, as a board holds its photograph.
class TDataPanel : public TPanel {
  T_CLASS(TDataPanel)
public:
  using TPanel::TPanel;
  // Keeps just the number of bytes, which is enough to tell that the loaded data arrived.
  size_t Bytes = 0;
};

void RegisterDataPanel() {
  static bool done = false;
  if (done) return;
  done = true;
  Register();
  // The description holds only a name for such a property. The function passed to the reader turns
  // the name into bytes, and the setter here gets those bytes.
  TClassRegistry::Instance().Register(
      {"TDataPanel",
       "TPanel",
       published::Factory<TDataPanel>(),
       {Published<TDataPanel>::Resource(
           "Data",
           [](TDataPanel& p, const std::vector<uint8_t>& bytes) { p.Bytes = bytes.size(); })}});
}

// Data by name: "here.bin" has three bytes, nothing else exists.
std::vector<uint8_t> ThreeBytes(const std::string& name) {
  // The text of this exception becomes the fault's message, with the place of the name put before
  // it.
  if (name != "here.bin") throw EFOpenError("cannot read '" + name + "': no such file");
  return {1, 2, 3};
}

// Turned into strings so that a failed comparison prints the faults in words.
std::vector<std::string> Placed(const std::vector<TReadFault>& faults) {
  std::vector<std::string> placed;
  for (const TReadFault& fault : faults)
    placed.push_back(Placed(fault));
  return placed;
}

} // namespace

TEST(Streaming, TheReaderThatGoesOnReportsEachFaultItCanStepOver) {
  RegisterDataPanel();
  TSampleForm form(Application);
  const char* const text = R"(object SampleForm: TSampleForm
  Colour = clRed
  Left = 'ten'
  Menu = NoMenu
  object Gone: TNoSuchThing
    object Pop: TPopupMenu
    end
  end
  object P: TDataPanel
    Data = 'missing.bin'
    BevelOuter = bvHuge
    Width = 40
    PopupMenu = Pop
    OnClick = NoSuchHandler
  end
  object Q: TDataPanel
    Data = 'here.bin'
    Visible = Maybe
  end
end
)";
  const std::vector<TReadFault> faults = ReadComponentFaults(&form, text, ThreeBytes);
  // The structure in order, then the references and handlers, which resolve once all exist. Pop
  // stood in an object left out for its fault: a reference to it is no fault of its own.
  EXPECT_EQ(Placed(faults),
            (std::vector<std::string>{
                "line 2, column 3: unknown property of TSampleForm 'Colour'; did you mean 'Color'?",
                "line 3, column 10: Left takes an integer, not 'ten'",
                "line 5, column 16: unknown class 'TNoSuchThing'",
                "line 10, column 12: cannot read 'missing.bin': no such file",
                "line 11, column 18: unknown TBevelCut value 'bvHuge'; BevelOuter takes bvNone, "
                "bvLowered, bvRaised or bvSpace",
                "line 18, column 15: Visible takes True or False, not 'Maybe'",
                "line 4, column 10: unresolved reference 'NoMenu'; the description holds no "
                "TMainMenu",
                "line 14, column 15: unknown handler of TSampleForm 'NoSuchHandler'; OnClick takes "
                "ExitClick or FormCreate",
            }));
  // The lists of faults are all that remains: even the sound panels P and Q are taken away again.
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.ControlCount(), 0);
}

TEST(Streaming, AFaultInTheTextEndsTheReadingAfterThePartBeforeIt) {
  RegisterDataPanel();
  TSampleForm form(Application);
  // MainMenu1 stands after the fault, where nothing is read: the reference to it is no fault.
  const char* const text = R"(object SampleForm: TSampleForm
  Colour = clRed
  Menu = MainMenu1
  object P: TDataPanel
    Data = 'missing.bin'
    Left = 1 ; 2
  end
  object MainMenu1: TMainMenu
    Colour = clBlue
  end
end
)";
  const std::vector<TReadFault> faults = ReadComponentFaults(&form, text, ThreeBytes);
  EXPECT_EQ(Placed(faults), (std::vector<std::string>{
                                "line 6, column 14: unexpected character ';'",
                                "line 2, column 3: unknown property of TSampleForm 'Colour'; "
                                "did you mean 'Color'?",
                                "line 5, column 12: cannot read 'missing.bin': no such file",
                            }));
  EXPECT_EQ(form.ComponentCount(), 0);
  // A text without an object to read holds its one fault.
  EXPECT_EQ(Placed(ReadComponentFaults(&form, "  objekt SampleForm: TSampleForm\nend\n")),
            (std::vector<std::string>{"line 1, column 3: expected 'object' but found 'objekt'"}));
}

TEST(Streaming, TheReaderThatGoesOnStopsAtTheMostFaultsAsked) {
  Register();
  std::string text = "object SampleForm: TSampleForm\n";
  for (int i = 0; i < 25; ++i)
    text += "  Colour" + std::to_string(i) + " = clRed\n";
  text += "end\n";
  TSampleForm form(Application);
  for (size_t most : {size_t(20), size_t(3)}) {
    const std::vector<TReadFault> faults = ReadComponentFaults(&form, text, {}, most);
    ASSERT_EQ(faults.size(), most);
    EXPECT_EQ(faults.back().Line, int(most) + 1);
  }
}

TEST(Streaming, WithoutFaultsTheReaderThatGoesOnBuildsWhatTheOtherBuilds) {
  RegisterDataPanel();
  const std::string sample = kSample;
  // Cuts the sample before the end that closes the root, adds one more object and closes the root
  // again.
  const std::string text = sample.substr(0, sample.rfind("end")) +
                           "  object Q: TDataPanel\n    Data = 'here.bin'\n  end\nend\n";
  TSampleForm stopping(nullptr), goingOn(nullptr);
  ReadComponent(&stopping, text, ThreeBytes);
  EXPECT_EQ(ReadComponentFaults(&goingOn, text, ThreeBytes), std::vector<TReadFault>{});
  // Equal texts stand for equal trees here; what the writer does not show, such as the bytes
  // loaded and the bound click, is checked by itself below.
  EXPECT_EQ(WriteComponent(&goingOn), WriteComponent(&stopping));
  EXPECT_EQ(static_cast<TDataPanel*>(goingOn.FindComponent("Q"))->Bytes, 3u);
  static_cast<TMenuItem*>(goingOn.FindComponent("Exit2"))->Click();
  EXPECT_EQ(goingOn.Calls, (std::vector<std::string>{"ExitClick"}));
  EXPECT_FALSE(goingOn.FindComponent("List")->IsLoading());
}

TEST(Streaming, TheSourceOfADescriptionSaysWhereEachObjectAndPropertyStands) {
  Register();
  const std::string text = std::string(kSample).insert(0, "// a comment\n");
  const TSourceObject root = ParseDescriptionSource(text);
  // Begin and End are offsets into the whole text, with End one past the last byte.
  auto at = [&](const TSourceSpan& span) { return text.substr(span.Begin, span.End - span.Begin); };
  EXPECT_EQ(root.Name, "SampleForm");
  EXPECT_EQ(at(root.NameSpan), "SampleForm");
  EXPECT_EQ(at(root.ClassSpan), "TSampleForm");
  EXPECT_EQ(root.Span.Line, 2);
  // The sample ends with a line break after its last end, and the span stops before it, hence one
  // byte less.
  EXPECT_EQ(at(root.Span), std::string(kSample).substr(0, std::string(kSample).size() - 1));
  ASSERT_EQ(root.Properties.size(), 11u);
  EXPECT_EQ(at(root.Properties[4].NameSpan), "Caption");
  // A value to its end, pieces and codes together.
  EXPECT_EQ(at(root.Properties[4].ValueSpan), "'It''s a ' + 'test'#13#10");
  EXPECT_EQ(root.Properties[4].ValueSpan.Line, 7);
  // Two blanks and "Caption = " take 12 columns, so the value starts at 13.
  EXPECT_EQ(root.Properties[4].ValueSpan.Column, 13);
  ASSERT_EQ(root.Children.size(), 2u);
  const TSourceObject& list = root.Children[0].Children[0];
  EXPECT_EQ(list.ClassName, "TComboBox");
  // A value over several lines is one span, with its brackets, line breaks and indents as they
  // stand.
  EXPECT_EQ(at(list.Properties[5].ValueSpan), "(\n        'X1'\n        'X4')");
  EXPECT_EQ(at(list.Span).substr(0, 22), "object List: TComboBox");
  EXPECT_TRUE(at(list.Span).ends_with("end"));
  // An unnamed object: its name is empty, at its class.
  const TSourceObject unnamed = ParseDescriptionSource("object TSampleForm\n  Tag = 1 end");
  EXPECT_EQ(unnamed.Name, "");
  // An empty span still has a place, so a caller that wants to insert a name knows where it goes.
  EXPECT_EQ(unnamed.NameSpan.Begin, unnamed.ClassSpan.Begin);
  EXPECT_EQ(unnamed.NameSpan.End, unnamed.ClassSpan.Begin);
  // The first line takes 19 bytes with its break, and "  Tag = 1 end" another 13.
  EXPECT_EQ(unnamed.Span.End, 32u);
  // A property without a value is a fault here too, though nothing is being built.
  EXPECT_THROW(ParseDescriptionSource("object A: TSampleForm\n  Left = \nend\n"), EReadError);
}

TEST(Streaming, OnePropertyIsSetFromItsValueAsTheReaderSetsIt) {
  Register();
  // Each value read on its own, and in a description, ends alike: set, or refused with the same
  // message.
  const struct {
    const char* Component;
    const char* Property;
    const char* Value;
    // Left empty where the value must be refused, so it also marks which outcome a row expects.
    // Otherwise it checks the form that ReadProperty changed.
    std::function<void(TBoundForm&)> Then;
  } cases[] = {
      {"Panel1", "Left", "$20", [](TBoundForm& f) { EXPECT_EQ(f.Panel1->Left(), 32); }},
      {"Panel1", "Anchors", "[akTop, akRight]",
       [](TBoundForm& f) { EXPECT_EQ(f.Panel1->Anchors(), TAnchors(akTop | akRight)); }},
      {"List", "Items.Strings", "('a' 'b''c')",
       [](TBoundForm& f) {
         EXPECT_EQ(f.List->Items().Items(), (std::vector<std::string>{"a", "b'c"}));
       }},
      {"List", "OnChange", "ListChange",
       [](TBoundForm& f) {
         f.List->OnChange(f.List);
         EXPECT_EQ(f.Changes, 1);
         EXPECT_EQ(f.List->StoredName("OnChange"), "ListChange");
       }},
      {"BoundForm", "Menu", "Menu1", [](TBoundForm& f) { EXPECT_NE(f.Menu(), nullptr); }},
      {"Panel1", "Left", "ten", {}},
      {"Panel1", "Left", "99999999999", {}},
      {"Panel1", "Anchors", "[akLeft, akNowhere]", {}},
      {"Panel1", "Colour", "clRed", {}},
      {"BoundForm", "Menu", "Panel1", {}},
      {"BoundForm", "Menu", "Nothing", {}},
      {"List", "OnChange", "CardName", {}},
      {"List", "OnChange", "NoSuchHandler", {}},
      {"Panel1", "Caption", "'unended", {}},
  };
  // Holds both objects that TBoundForm declares as fields, since reading would fail without them,
  // and a menu for the rows that set a reference.
  const std::string described = R"(object BoundForm: TBoundForm
  object Panel1: TPanel
  end
  object List: TComboBox
  end
  object Menu1: TMainMenu
  end
end
)";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Property << " = " << c.Value);
    TBoundForm form(nullptr);
    ReadComponent(&form, described);
    TComponent* component = form.FindComponent(c.Component);
    // The root is not among its own components, so the lookup by its name gives null and the root
    // itself is meant.
    if (!component) component = &form;
    std::string message;
    try {
      ReadProperty(&form, component, c.Property, c.Value);
    } catch (const EReadError& e) {
      message = e.Message();
    }
    // The same line in the description, as the reader reads it.
    std::string withLine = described;
    // For the root the header is its full line; for the others the class name is left open, and
    // the search for the line break below passes over it.
    const std::string header = std::string(c.Component) == "BoundForm"
                                   ? "object BoundForm: TBoundForm\n"
                                   : "object " + std::string(c.Component) + ": ";
    // The first position after the object's header line, so the new property comes before any
    // child.
    const size_t line = withLine.find('\n', withLine.find(header)) + 1;
    withLine.insert(line, std::string("    ") + c.Property + " = " + c.Value + "\n");
    TBoundForm other(nullptr);
    const std::vector<TReadFault> faults = ReadComponentFaults(&other, withLine);
    if (c.Then) {
      EXPECT_EQ(message, "");
      EXPECT_TRUE(faults.empty()) << faults[0].Message;
      c.Then(form);
    } else {
      ASSERT_FALSE(faults.empty());
      // The fault keeps its place apart from its message, so the two can be equal although one
      // value was read alone and the other inside a description.
      EXPECT_EQ(message, faults[0].Message);
    }
  }
  TBoundForm form(nullptr);
  ReadComponent(&form, described);
  try {
    // One call takes one value. The left-over 20 is named, and it must not be ignored.
    ReadProperty(&form, form.Panel1, "Left", "10 20");
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "text after the value '20'");
  }
  // An empty handler takes the event's handler away.
  ReadProperty(&form, form.List, "OnChange", "ListChange");
  // Goes through the registered setter directly, because an empty handler has no spelling that is
  // tried here.
  TClassRegistry::Instance().Property("TComboBox", "OnChange")->Set(form.List, TBoundHandler{});
  EXPECT_FALSE(form.List->OnChange);
}

// The form already has components, so new ones must be bound to what is there, take their place
// after it, and leave no trace when the reading fails.
TEST(Streaming, ComponentsReadIntoAPageStandWithWhatItHeldAlready) {
  Register();
  TBoundForm form(nullptr);
  ReadComponent(&form, R"(object BoundForm: TBoundForm
  object Panel1: TPanel
    object Old: TLabel
    end
  end
  object List: TComboBox
  end
end
)");
  // The first argument is the root that owns the new components and resolves their names, the
  // second the component they are put into. A popup menu goes straight under the root.
  ASSERT_EQ(ReadComponents(&form, &form, "object Pop: TPopupMenu\nend").size(), 1u);
  const std::vector<TComponent*> made = ReadComponents(&form, form.Panel1, R"(
    object New: TPanel // a comment
      PopupMenu = Pop
      object Inner: TComboBox
        OnChange = ListChange
      end
    end
)");
  // Nested components are in the result as well, each parent before what it holds.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->Name(), "New");
  EXPECT_EQ(made[1]->Name(), "Inner");
  dynamic_cast<TComboBox*>(made[1])->OnChange(made[1]);
  EXPECT_EQ(form.Changes, 1);
  auto* added = dynamic_cast<TPanel*>(made[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Parent(), form.Panel1);
  // The label Old was there first and keeps index 0.
  EXPECT_EQ(form.Panel1->IndexOfControl(added), 1);
  EXPECT_EQ(added->PopupMenu(), form.FindComponent("Pop"));
  EXPECT_FALSE(added->IsLoading());
  // Panel1, Old and List from the description, then Pop, New and Inner.
  EXPECT_EQ(form.ComponentCount(), 6);
  // A name the page holds, a fault of the text, a reference to nothing: none of it stays.
  for (const char* text :
       {"object Old: TLabel\nend\n", "object X: TLabel\n Left = \nend\n",
        "object X: TLabel\nend\nobject Y: TPanel\n PopupMenu = Nowhere\nend\n"}) {
    // In the last text both objects can be made and only the reference fails, so here the reader
    // has to take away finished components.
    EXPECT_THROW(ReadComponents(&form, &form, text), EReadError) << text;
    EXPECT_EQ(form.ComponentCount(), 6) << text;
    EXPECT_EQ(form.FindComponent("X"), nullptr);
  }
  // What was read lets go of what it refers to when that goes, as a designer frees a component
  // it deletes: only the owner hears of it unasked.
  delete form.FindComponent("Pop");
  // The panel must be told of the menu's end; otherwise it would keep a pointer to a component
  // already deleted.
  EXPECT_EQ(added->PopupMenu(), nullptr);
}

TEST(Streaming, OneComponentOrPropertyIsWrittenAsTheWholeDescriptionWritesIt) {
  Register();
  TSampleForm form(nullptr);
  ReadComponent(&form, kSample);
  const std::string whole = WriteComponent(&form);
  auto* panel = form.FindComponent("Panel1");
  // The last argument is the indent the block starts with. Two blanks are what a child of the root
  // has, so the block must be found in the whole text letter for letter.
  const std::string one = WriteComponent(&form, panel, "  ");
  EXPECT_NE(whole.find(one), std::string::npos) << one;
  EXPECT_TRUE(one.starts_with("  object Panel1: TFlatPanel\n")) << one;
  // Each property's value as its line has it, and nothing for one left out.
  for (TComponent* c : {static_cast<TComponent*>(&form), panel, form.FindComponent("List")}) {
    // A component other than the root is written without indent, so in every block its own
    // properties stand two blanks in, as the root's do.
    const std::string block = c == &form ? whole : WriteComponent(&form, c, "");
    for (const TPropInfo* prop : TClassRegistry::Instance().Properties(c->ClassName())) {
      const std::optional<std::string> value = WrittenValue(&form, c, *prop, "  ");
      // The line break and exactly two blanks keep the search to the component's own lines, as the
      // properties of its children stand further in.
      const size_t line = block.find("\n  " + prop->Name + " = ");
      EXPECT_EQ(value.has_value(), line != std::string::npos) << prop->Name;
      if (value) {
        // Skips the line break and two blanks, the name, and " = ": three characters before the
        // name and three after it.
        EXPECT_EQ(block.substr(line + 6 + prop->Name.size(), value->size()), *value);
      }
    }
  }
  // The indent given is that of the property's line, so the texts of the list stand two blanks
  // deeper, at six.
  EXPECT_EQ(WrittenValue(&form, form.FindComponent("List"),
                         *TClassRegistry::Instance().Property("TComboBox", "Items.Strings"),
                         "    "),
            "(\n      'X1'\n      'X4')");
}

// The controls a form of settings is made of, each with values other than its defaults.
TEST(Streaming, TheSettingsControlsReadBackAsWrittenAndTheirValuesHold) {
  Register();
  // Compared whole with the writer's output, so the order of the lines is the writer's: the
  // button's Style comes before its Down, and the spin edit's limits before its Value. Values that
  // equal a default are left out here, as the writer would leave them out.
  const std::string text = R"(object SampleForm: TSampleForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Bar: TToolBar
    Left = 0
    Top = 0
    Width = 316
    Height = 26
    ButtonWidth = 40
    ShowCaptions = True
    object Tool1: TToolButton
      Left = 0
      Top = 2
      Width = 40
      Height = 22
      Caption = '&Settings'
      Grouped = True
      Style = tbsCheck
      Down = True
    end
  end
  object Box: TScrollBox
    Left = 0
    Top = 26
    Width = 200
    Height = 100
    BorderStyle = bsNone
    VertScrollBar.Increment = 16
    object Tree: TTreeView
      Left = 0
      Top = 0
      Width = 121
      Height = 97
      ShowRoot = False
      OnChange = TreeChange
    end
    object Splitter1: TSplitter
      Left = 0
      Top = 0
      Width = 3
      Height = 100
      MinSize = 10
    end
  end
  object TitleLabel: TLabel
    Left = 0
    Top = 0
    Width = 24
    Height = 17
    Caption = '&Title'
    FocusControl = TitleEdit
  end
  object TitleEdit: TEdit
    Left = 0
    Top = 0
    Width = 121
    Height = 21
    MaxLength = 8
    ReadOnly = True
    Text = 'Clock'
  end
  object Shown: TCheckBox
    Left = 0
    Top = 0
    Width = 97
    Height = 17
    Caption = 'Shown'
    Checked = True
  end
  object Size: TSpinEdit
    Left = 0
    Top = 0
    Width = 121
    Height = 22
    Increment = 2
    MaxValue = 10
    MinValue = 1
    Value = 5
  end
  object Kind: TComboBox
    Left = 0
    Top = 0
    Width = 145
    Height = 21
    ItemHeight = 13
    Style = csDropDownList
  end
  object Lines: TMemo
    Left = 0
    Top = 0
    Width = 185
    Height = 89
    WantTabs = True
  end
  object MainMenu1: TMainMenu
    object Save1: TMenuItem
      Caption = '&Save'
      ShortCut = 16467
    end
  end
end
)";
  TSampleForm form(Application);
  ReadComponent(&form, text);
  // Reading and writing must give back each line, which also shows that no value was changed on
  // the way, for example by a limit not yet set.
  EXPECT_EQ(WriteComponent(&form), text);
  auto* tool = static_cast<TToolButton*>(form.FindComponent("Tool1"));
  EXPECT_TRUE(tool->Down());
  EXPECT_EQ(static_cast<TLabel*>(form.FindComponent("TitleLabel"))->FocusControl(),
            form.FindComponent("TitleEdit"));
  EXPECT_EQ(static_cast<TSpinEdit*>(form.FindComponent("Size"))->Value(), 5);
  // 16467 is 16384 for the Control key plus 83, the code of S.
  EXPECT_EQ(static_cast<TMenuItem*>(form.FindComponent("Save1"))->ShortCut(),
            ShortCut('S', ssCtrl));
  auto* tree = static_cast<TTreeView*>(form.FindComponent("Tree"));
  // Stands in for a click in the tree and so raises OnChange, which reaches the form's TreeChange
  // with the node.
  tree->UserSelected(tree->Items().Add(nullptr, "Board"));
  EXPECT_EQ(form.Calls, std::vector<std::string>{"TreeChange Board"});
  // A number a control cannot hold is refused, naming it.
  const struct {
    // One bad number for each control: 65536 is one past what 16 bits hold, 2147483648 one past a
    // 32-bit integer, and an increment of 0 would never move anything.
    const char* object;
    const char* line;
  } misfits[] = {
      {"TSpinEdit", "Value = 2147483648"}, {"TSpinEdit", "Increment = 0"},
      {"TEdit", "MaxLength = -1"},         {"TMenuItem", "ShortCut = 65536"},
      {"TOpenDialog", "FilterIndex = -1"}, {"TSplitter", "MinSize = -1"},
      {"TToolBar", "ButtonHeight = -1"},   {"TScrollBox", "VertScrollBar.Increment = 0"}};
  for (const auto& m : misfits) {
    TSampleForm other(nullptr);
    const std::string object = std::string("object SampleForm: TSampleForm\n  object X: ") +
                               m.object + "\n    " + m.line + "\n  end\nend\n";
    EXPECT_THROW(ReadComponent(&other, object), EReadError) << m.line;
  }
}

} // namespace jumpersetup

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"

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
};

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
  TCardStringEvent OnGetCardString;
};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatformClasses();
  TClassRegistry::Instance().Register(
      {"TSampleForm",
       "TForm",
       {},
       {},
       {T_METHOD(TSampleForm, ExitClick), T_METHOD(TSampleForm, FormCreate)}});
  TClassRegistry::Instance().Register(
      {"TFlatPanel", "TPanel", [](TComponent* owner) -> TComponent* { return new TFlatPanel(owner); }});
  TClassRegistry::Instance().Register(
      {"TBoundForm",
       "TForm",
       {},
       {},
       {T_METHOD(TBoundForm, ListChange), T_METHOD(TBoundForm, CardName)},
       {T_FIELD(TBoundForm, Panel1), T_FIELD(TBoundForm, List)}});
  TClassRegistry::Instance().Register(
      {"TCardList",
       "TPanel",
       [](TComponent* owner) -> TComponent* { return new TCardList(owner); },
       {Published<TCardList>::EventOf<TCardStringEvent>(
           "OnGetCardString",
           [](TCardList& list, TCardStringEvent h) { list.OnGetCardString = std::move(h); })}});
}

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

} // namespace

TEST(Streaming, ReadsComponentsPropertiesReferencesAndHandlers) {
  Register();
  TSampleForm form(Application);
  form.OnCreate = nullptr;
  ReadComponent(&form, kSample);
  EXPECT_EQ(form.Name(), "SampleForm");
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
  exit->Click();
  form.DoCreate();
  EXPECT_EQ(form.Calls, (std::vector<std::string>{"ExitClick", "FormCreate"}));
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
  EXPECT_NE(written.find("Caption = 'It''s a test'#13#10"), std::string::npos) << written;
  TSampleForm again(nullptr); // a second root of the same name needs another owner
  ReadComponent(&again, written);
  EXPECT_EQ(WriteComponent(&again), written);
  // A panel stored before the writer knew of bvNone would come back raised: the value matters.
  auto* panel = static_cast<TFlatPanel*>(again.FindComponent("Panel1"));
  EXPECT_EQ(panel->BevelOuter(), bvNone);
}

TEST(Streaming, PropertiesAreSetInTheOrderGiven) {
  Register();
  TSampleForm form(Application);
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
  TPropInfo shout;
  shout.Name = "Caption";
  shout.Kind = TPropKind::String;
  shout.Get = [](TComponent* c) -> TPropValue { return static_cast<TPanel*>(c)->Caption(); };
  shout.Set = [](TComponent* c, const TPropValue& v) {
    static_cast<TPanel*>(c)->SetCaption(std::get<std::string>(v) + "!");
  };
  TClassRegistry::Instance().Register(
      {"TShoutingPanel", "TPanel", [](TComponent* owner) -> TComponent* { return new TShoutingPanel(owner); }, {shout}});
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
  EXPECT_EQ(form.Caption(), "form");
  EXPECT_EQ(static_cast<TPanel*>(form.FindComponent("Loud"))->Caption(), "panel!");
}

TEST(Streaming, BrokenDescriptionsAreOneClearErrorAndLeaveNothingBehind) {
  Register();
  struct Case {
    const char* what;
    std::string body;   // inside the root object
    std::string where;  // "line L, column C"
    std::string word;
  } cases[] = {
      {"unknown class", "  object A: TNoSuchThing\n  end\n", "line 2, column 13", "'TNoSuchThing'"},
      {"unknown property", "  Colour = clRed\n", "line 2, column 3", "'Colour'"},
      {"wrong value type", "  Left = 'ten'\n", "line 2, column 10", "'ten'"},
      {"unknown enum", "  WindowState = wsHuge\n", "line 2, column 17", "'wsHuge'"},
      {"unresolved reference", "  Menu = NoMenu\n", "line 2, column 10", "'NoMenu'"},
      {"unknown handler", "  OnCreate = NoSuchHandler\n", "line 2, column 14", "'NoSuchHandler'"},
      {"duplicate name", "  object A: TPanel\n  end\n  object a: TLabel\n  end\n", "line 4, column 3", "'a'"},
      {"unterminated string", "  Caption = 'open\n", "line 2, column 13", "'open'"},
      {"garbage", "  Left = 1 ; 2\n", "line 2, column 12", "';'"},
      {"reference of the wrong class", "  object P: TPanel\n  end\n  Menu = P\n", "line 4, column 10", "'P'"},
      {"coordinate far off the screen", "  Left = 2147483647\n", "line 2, column 10", "'2147483647'"},
      {"control reaching past the edge", "  object P: TPanel\n    Left = 30000\n    Width = 2768\n  end\n",
       "line 4, column 13", "'2768'"},
  };
  for (const Case& c : cases) {
    TSampleForm form(Application);
    int before = form.ComponentCount();
    std::string text = "object SampleForm: TSampleForm\n" + c.body + "end\n";
    try {
      ReadComponent(&form, text);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.word), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(form.ComponentCount(), before) << c.what;
    EXPECT_EQ(form.ControlCount(), 0) << c.what;
  }
}

TEST(Streaming, UnterminatedObjectsAndDeepNestingAreErrorsNotCrashes) {
  Register();
  TSampleForm form(Application);
  EXPECT_THROW(ReadComponent(&form, "object SampleForm: TSampleForm\n  object P: TPanel\n"), EReadError);
  std::string deep = "object SampleForm: TSampleForm\n";
  for (int i = 0; i < 100000; ++i) deep += "object P" + std::to_string(i) + ": TPanel\n";
  EXPECT_THROW(ReadComponent(&form, deep), EReadError);
  EXPECT_THROW(ReadComponent(&form, "object Other: TForm\nend\n"), EReadError);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(Streaming, ARootsFieldsAndHandlersAreBoundByName) {
  Register();
  TBoundForm form(Application);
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
  form.List->UserSelected(-1);
  EXPECT_EQ(form.Changes, 1);
  auto* cards = static_cast<TCardList*>(form.FindComponent("Cards"));
  ASSERT_TRUE(cards->OnGetCardString);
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
       {"OnGetCardString", "'ListChange'"}},
      {"handler of another shape on a notify event",
       panel + "    object List: TComboBox\n      OnChange = CardName\n    end\n" + end,
       "line 4, column 18",
       {"OnChange", "'CardName'"}},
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
    EXPECT_EQ(form.List, nullptr);
    EXPECT_EQ(form.Panel1, nullptr);
  }
}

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
end)");
  // Give the window another colour and font in the written text: only the label that took
  // them from the window follows.
  std::string text = WriteComponent(&form);
  for (auto [from, to] : {std::pair{"Color = clWhite", "Color = clAqua"},
                          {"Font.Name = 'Tahoma'", "Font.Name = 'Arial'"}}) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::string(from).size(), to);
  }
  TSampleForm again(nullptr);
  ReadComponent(&again, text);
  auto* inherits = static_cast<TLabel*>(again.FindComponent("Inherits"));
  auto* own = static_cast<TLabel*>(again.FindComponent("Own"));
  EXPECT_EQ(inherits->Color(), clAqua) << text;
  EXPECT_EQ(inherits->Font().Name(), "Arial") << text;
  EXPECT_EQ(inherits->Font().Height(), -13);
  EXPECT_EQ(own->Color(), clRed);
  EXPECT_EQ(own->Font().Name(), "Verdana");
  EXPECT_EQ(own->Font().Height(), -13);
}

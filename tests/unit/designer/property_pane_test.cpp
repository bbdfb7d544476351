// The property inspector through its real widgets: every kind of property typed, ticked or
// chosen by the keyboard and read back from the document; refusals kept with the reader's
// message; warnings beside their property; reset; several components at once; what a screen
// reader hears and where Tab goes.

#include "designer/property_pane.h"

#include <QAccessible>
#include <QComboBox>

#include <optional>
#include <string>
#include <vector>

#include "panes_fixture.h"
#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

// The control that has the keyboard (the list around a list's line of text).
TWinControl* FocusedControl() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (TWinControl* c = qtpeers::TaggedControl(w)) return c;
  return nullptr;
}

// What a field shows now.
std::string Shown(TWinControl* field) {
  if (auto* edit = dynamic_cast<TEdit*>(field)) return edit->Text();
  if (auto* list = dynamic_cast<TComboBox*>(field)) return list->Text();
  if (auto* memo = dynamic_cast<TMemo*>(field)) {
    std::string lines;
    for (int i = 0; i < memo->Lines().Count(); ++i)
      lines += memo->Lines()[i] + "\n";
    return lines;
  }
  if (auto* box = dynamic_cast<TCheckBox*>(field)) return box->Checked() ? "checked" : "clear";
  return "?";
}

enum TAction { Type, Space, Down, Lines, Dialog, Choose };

TEST_F(Panes, EveryKindIsEditedByTheKeyboardAndReadBackFromTheDocument) {
  std::vector<TColor> proposed; // what the colour dialog was opened with
  SetColorDialogFunc([&](TColor colour) {
    proposed.push_back(colour);
    return std::optional<TColor>(TColor(0x00FF8000));
  });
  const struct {
    const char* Component;
    const char* Property;
    TAction How;
    const char* Text;    // typed, or the set's element
    const char* Written; // the document's value afterwards; empty: no line
    const char* Shown;   // the field afterwards
  } cases[] = {
      {"ClockHighlight1", "Left", Type, "$1F4", "500", "500"},
      {"ClockHighlight1", "Top", Type, "-7", "-7", "-7"},
      {"ClockHighlight1", "CreatePopup", Space, "", "False", "clear"},
      {"ConnectorHighlight", "HighlightType", Down, "", "", "htSettings"},
      {"ConnectorHighlight", "Title", Type, "It's #1", "'It''s #1'", "It's #1"},
      {"TermoutPanel", "FinalAnchors", Space, "akRight", "[akLeft, akTop, akRight]", "clear"},
      {"TermoutPanel", "Color", Type, "255", "clRed", "clRed"},
      {"TermoutPanel", "Color", Dialog, "", "$00FF8000", "$00FF8000"},
      {"TermoutPanel", "Lines.Strings", Lines, "one\ntwo", "(\n      'one'\n      'two')",
       "one\ntwo\n"},
      {"BoardImage1", "First", Type, "clockhighlight2", "ClockHighlight2", "ClockHighlight2"},
      {"BoardImage1", "Picture", Type, "other.jpg", "'other.jpg'", "other.jpg"},
      // Chosen from the list: taken at once, with no Enter.
      {"BoardImage1", "Picture", Choose, "board.jpg", "'board.jpg'", "board.jpg"},
      {"ClockHighlight1", "RadioPanel", Choose, "", "", ""},
      {"ClockBox", "OnChange", Type, "JumperClick", "JumperClick", "JumperClick"},
      {"ClockBox", "OnChange", Type, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Component << "." << c.Property << " " << c.Text);
    session->Select(C(c.Component));
    TWinControl* field = inspector->Field(c.Property);
    ASSERT_NE(field, nullptr);
    switch (c.How) {
    case Type:
      TypeInto(field, c.Text);
      Key(Qt::Key_Return);
      break;
    case Space:
      if (*c.Text) {
        for (TCheckBox* box : inspector->Elements(c.Property))
          if (box->Caption() == c.Text) field = box;
      }
      Focus(field);
      Key(Qt::Key_Space);
      break;
    case Down:
      Focus(field);
      Key(Qt::Key_Down);
      break;
    case Lines:
      Focus(field);
      Key(Qt::Key_A, Qt::ControlModifier);
      Key(Qt::Key_Delete);
      for (char ch : std::string(c.Text)) {
        if (ch == '\n')
          Key(Qt::Key_Return);
        else
          Keys(std::string(1, ch));
      }
      Key(Qt::Key_Tab); // leaving the lines takes them
      break;
    case Choose: {
      auto* list = dynamic_cast<TComboBox*>(field);
      ASSERT_NE(list, nullptr);
      Focus(field);
      QComboBox* box = WidgetOf<QComboBox>(field);
      box->setCurrentIndex(list->Items().IndexOf(c.Text));
      emit box->activated(box->currentIndex());
      break;
    }
    case Dialog:
      Focus(inspector->ColourButton(c.Property));
      Key(Qt::Key_Space);
      break;
    }
    EXPECT_EQ(Written(c.Component, c.Property), c.Written);
    EXPECT_EQ(Shown(c.How == Space && *c.Text ? field : inspector->Field(c.Property)),
              c.How == Space && *c.Text ? "checked" : c.Shown);
    EXPECT_EQ(inspector->MessageOf(c.Property), "");
    ExpectInStep(*session);
  }
  SetColorDialogFunc({});
  EXPECT_EQ(proposed, std::vector<TColor>{clRed}); // the colour the field held
  EXPECT_TRUE(dialogs.Boxes.empty());
  // Each was one step of undo, and the fields follow undo.
  session->Select(C("ClockHighlight1"));
  while (session->CanUndo())
    session->Undo();
  EXPECT_EQ(Shown(inspector->Field("Left")), "470");
  EXPECT_EQ(Shown(inspector->Field("CreatePopup")), "checked");
  EXPECT_FALSE(session->Modified());
}

TEST_F(Panes, AValueTheReaderRefusesStaysInItsFieldWithTheReadersMessage) {
  const struct {
    const char* Component;
    const char* Property;
    const char* Typed;
    bool ByTab; // left by Tab rather than Enter
  } cases[] = {
      {"ClockHighlight1", "Left", "abc", false},
      {"ClockHighlight1", "Width", "99999999999", true},
      {"ClockHighlight1", "RadioPanel", "Nowhere", false},
      {"ClockHighlight1", "RadioPanel", "ClockLabelX1", true},
      {"TermoutPanel", "Color", "clPurpleish", false},
      {"BoardImage1", "Picture", "missing.jpg", false},
      {"ClockBox", "OnChange", "NoSuchHandler", true},
  };
  const std::string before = session->Document().Text();
  QAccessible::setActive(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Component << "." << c.Property << " = " << c.Typed);
    std::string expected;
    try {
      TPropertyList(*session).SetValue(C(c.Component), c.Property, c.Typed);
    } catch (const Exception& e) {
      expected = e.Message();
    }
    ASSERT_FALSE(expected.empty());
    session->Select(C(c.Component));
    TWinControl* field = inspector->Field(c.Property);
    const std::string was = Shown(field);
    TypeInto(field, c.Typed);
    Key(c.ByTab ? Qt::Key_Tab : Qt::Key_Return);
    EXPECT_EQ(Shown(field), c.Typed);
    EXPECT_EQ(inspector->MessageOf(c.Property), expected);
    EXPECT_EQ(session->Document().Text(), before);
    EXPECT_FALSE(session->CanUndo());
    // A screen reader hears the message with the field.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(WidgetOf(field));
    ASSERT_NE(heard, nullptr);
    EXPECT_NE(heard->text(QAccessible::Description).toStdString().find(expected),
              std::string::npos);
    // Another change elsewhere keeps what was typed too.
    session->SetProperty(C("SetSup"), "CallHow", "'anytime'");
    EXPECT_EQ(Shown(field), c.Typed);
    session->Undo();
    // Escape puts the value back.
    Focus(field);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Shown(field), was);
    EXPECT_EQ(inspector->MessageOf(c.Property), "");
  }
  // The name: a taken name is refused and stays; a free one renames.
  session->Select(C("ClockPanel"));
  std::string taken;
  try {
    session->Rename(C("ClockPanel"), "ClockBox");
  } catch (const Exception& e) {
    taken = e.Message();
  }
  ASSERT_FALSE(taken.empty());
  TypeInto(&inspector->NameField(), "ClockBox");
  Key(Qt::Key_Return);
  EXPECT_EQ(inspector->NameField().Text(), "ClockBox");
  EXPECT_EQ(inspector->NameMessage(), taken);
  TypeInto(&inspector->NameField(), "RatePanel");
  Key(Qt::Key_Tab);
  EXPECT_EQ(inspector->NameMessage(), "");
  EXPECT_EQ(Written("ClockHighlight1", "RadioPanel"), "RatePanel");
  EXPECT_EQ(inspector->Heading(), "RatePanel: TRadioPanel");
  EXPECT_EQ(structure->Tree().Selected()->Text(), "RatePanel: TRadioPanel");
}

TEST_F(Panes, TheFieldsAreThePublishedPropertiesWithTheirTypesDefaultsAndWarnings) {
  session->SetMeaningChecks([](const std::string& text, const TResourceReader&) {
    std::vector<TCardFault> warnings;
    auto at = [&](const std::string& word, int offset, const std::string& message) {
      const size_t i = text.find(word);
      const int line = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(i), '\n')) + 1;
      warnings.push_back(
          {line, int(i - text.rfind('\n', i)) + offset, TFaultSeverity::Warning, message, {}, {}});
    };
    at("Left = 470", 7, "the circle is far left");
    at("object ClockPanel", 0, "no circle shows it");
    return warnings;
  });
  session->Select(C("ClockHighlight1"));
  TPropertyList rows(*session);
  std::vector<std::string> names;
  for (const TPropertyRow& row : rows.Rows(C("ClockHighlight1")))
    names.push_back(row.Name);
  EXPECT_EQ(inspector->Properties(), names);
  EXPECT_EQ(inspector->Heading(), "ClockHighlight1: TBoardHighlight");
  EXPECT_EQ(inspector->NameField().Text(), "ClockHighlight1");
  const struct {
    const char* Property;
    const char* Type;
    const char* Shown;
    bool Resettable;
  } cases[] = {
      {"Tag", "integer, default 0", "0", false},
      {"Left", "integer", "470", true},
      {"CreatePopup", "Boolean, default True", "checked", false},
      {"HighlightType", "THighlightType, default htSettings", "htSettings", false},
      {"RadioPanel", "name of a TRadioPanel", "ClockPanel", true},
      {"Title", "text, default ''", "Clock &Rate", true},
      {"OnClick", "handler", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Property);
    EXPECT_EQ(inspector->TypeOf(c.Property), c.Type);
    EXPECT_EQ(Shown(inspector->Field(c.Property)), c.Shown);
    ASSERT_NE(inspector->ResetButton(c.Property), nullptr);
    EXPECT_EQ(inspector->ResetButton(c.Property)->Enabled(), c.Resettable);
  }
  EXPECT_EQ(inspector->MessageOf("Left"), "the circle is far left");
  EXPECT_EQ(inspector->MessageOf("Top"), "");
  EXPECT_EQ(inspector->ComponentMessages(), "");
  // The list of a reference offers the components of its class, and none.
  auto* panels = dynamic_cast<TComboBox*>(inspector->Field("RadioPanel"));
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->Items().Count(), 6);
  EXPECT_EQ(panels->Items()[0], "");
  EXPECT_EQ(panels->Items()[1], "TermoutPanel");
  session->Select(C("ClockPanel"));
  EXPECT_EQ(inspector->ComponentMessages(), "no circle shows it");
  EXPECT_EQ(inspector->MessageOf("Left"), "");
  // A warning goes when its cause does.
  session->Select(C("ClockHighlight1"));
  TypeInto(inspector->Field("Left"), "475");
  Key(Qt::Key_Return);
  EXPECT_EQ(inspector->MessageOf("Left"), "");
  // Nothing selected: the page.
  session->Select(nullptr);
  EXPECT_EQ(inspector->Heading(), "CardForm: TCardForm");
  EXPECT_EQ(Shown(inspector->Field("Menu")), "MainMenu1");
  // The page is renamed as any component is.
  TypeInto(&inspector->NameField(), "EightPortCard");
  Key(Qt::Key_Return);
  EXPECT_EQ(session->Page().Name(), "EightPortCard");
  EXPECT_EQ(inspector->Heading(), "EightPortCard: TCardForm");
  EXPECT_EQ(structure->Tree().Selected()->Text(), "EightPortCard: TCardForm");
}

TEST_F(Panes, AWrittenPropertyIsResetAndTheDocumentLosesItsLine) {
  session->Select(C("ConnectorHighlight"));
  TButton* reset = inspector->ResetButton("HighlightType");
  ASSERT_TRUE(reset->Enabled());
  Focus(reset);
  Key(Qt::Key_Space);
  EXPECT_EQ(Written("ConnectorHighlight", "HighlightType"), "");
  EXPECT_EQ(Shown(inspector->Field("HighlightType")), "htSettings");
  EXPECT_FALSE(inspector->ResetButton("HighlightType")->Enabled());
  EXPECT_EQ(Written("ConnectorHighlight", "Title"), "'&Cable Connector'"); // only that line
  session->Undo();
  EXPECT_EQ(Shown(inspector->Field("HighlightType")), "htOptions");
  EXPECT_TRUE(inspector->ResetButton("HighlightType")->Enabled());
}

TEST_F(Panes, SeveralSelectedShowWhatTheyShareAndTakeAValueTogether) {
  session->Select(C("ClockHighlight1"));
  session->ToggleSelected(C("TermoutPanel"));
  const std::vector<std::string> shared = inspector->Properties();
  EXPECT_NE(std::find(shared.begin(), shared.end(), "Left"), shared.end());
  EXPECT_EQ(std::find(shared.begin(), shared.end(), "Title"), shared.end());
  EXPECT_EQ(std::find(shared.begin(), shared.end(), "Caption"), shared.end());
  EXPECT_EQ(inspector->Heading(), "2 components");
  EXPECT_TRUE(inspector->NameField().ReadOnly());
  EXPECT_EQ(Shown(inspector->Field("Left")), ""); // they differ
  TypeInto(inspector->Field("Top"), "100");
  Key(Qt::Key_Return);
  EXPECT_EQ(Written("ClockHighlight1", "Top"), "100");
  EXPECT_EQ(Written("TermoutPanel", "Top"), "100");
  EXPECT_EQ(Shown(inspector->Field("Top")), "100");
  session->Undo();
  EXPECT_EQ(Written("ClockHighlight1", "Top"), "70");
  EXPECT_NE(Written("TermoutPanel", "Top"), "100");
  // Lines go to both panels, as one step of undo.
  session->Select(C("TermoutPanel"));
  session->ToggleSelected(C("TerminPanel"));
  EXPECT_EQ(Shown(inspector->Field("Lines.Strings")), ""); // they differ
  Focus(inspector->Field("Lines.Strings"));
  Keys("both");
  Key(Qt::Key_Tab);
  const std::string both = "(\n      'both')";
  EXPECT_EQ(Written("TermoutPanel", "Lines.Strings"), both);
  EXPECT_EQ(Written("TerminPanel", "Lines.Strings"), both);
  EXPECT_EQ(Shown(inspector->Field("Lines.Strings")), "both\n");
  session->Undo();
  EXPECT_NE(Written("TermoutPanel", "Lines.Strings"), both);
  EXPECT_NE(Written("TerminPanel", "Lines.Strings"), both);
  // Two circles share every property.
  session->Select(C("ClockHighlight1"));
  session->ToggleSelected(C("ClockHighlight2"));
  EXPECT_EQ(inspector->Properties().size(),
            TPropertyList(*session).Rows(C("ClockHighlight1")).size());
  EXPECT_EQ(Shown(inspector->Field("Title")), "Clock &Rate");
}

TEST_F(Panes, TabWalksTheFieldsAndAScreenReaderHearsEachByItsPropertyAndType) {
  QAccessible::setActive(true);
  session->Select(C("ClockHighlight1"));
  Focus(&inspector->NameField());
  const struct {
    const char* Name;
    const char* Description;
  } walk[] = {
      {"Name", "TBoardHighlight"}, {"Tag", "integer, default 0"},
      {"Left", "integer"},         {"Reset Left", ""},
      {"Top", "integer"},          {"Reset Top", ""},
  };
  for (const auto& step : walk) {
    SCOPED_TRACE(step.Name);
    TWinControl* focused = FocusedControl();
    ASSERT_NE(focused, nullptr);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(WidgetOf(focused));
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), step.Name);
    EXPECT_EQ(heard->text(QAccessible::Description).toStdString(), step.Description);
    Key(Qt::Key_Tab);
  }
  const struct {
    const char* Property;
    const char* Name;
    const char* Description;
  } fields[] = {
      {"Title", "Title", "text, default ''"},
      {"HighlightType", "HighlightType", "THighlightType, default htSettings"},
      {"CreatePopup", "CreatePopup", "Boolean, default True"},
      {"Anchors", "Anchors akLeft", "set of TAnchorKind, default [akLeft, akTop]"},
  };
  for (const auto& f : fields) {
    TWinControl* field = inspector->Field(f.Property);
    EXPECT_EQ(field->AccessibleName(), f.Name);
    EXPECT_EQ(field->AccessibleDescription(), f.Description);
  }
}

TEST_F(Panes, ACollectionIsShownButNotEdited) {
  TearDown();
  std::string text = Read(FixturePath("card.desc"));
  text.insert(
      text.find("  object MainMenu1: TMainMenu\n"),
      "  object Status: TStatusBar\n    Left = 0\n    Top = 440\n    Width = 900\n    Height = 19\n"
      "    Panels = <\n      item\n        Text = 'one'\n      end\n      item\n        Text = "
      "'two'\n"
      "      end>\n  end\n");
  Open(WriteCard(folder, text, "status.desc"));
  session->Select(C("Status"));
  TWinControl* field = inspector->Field("Panels");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Shown(field), "2 items");
  EXPECT_EQ(inspector->TypeOf("Panels"), "collection");
  EXPECT_EQ(inspector->ResetButton("Panels"), nullptr);
  Focus(field);
  Keys("9");
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Shown(field), "2 items");
  EXPECT_FALSE(session->CanUndo());
  EXPECT_EQ(inspector->MessageOf("Panels"), "");
}

} // namespace

} // namespace jumpersetup

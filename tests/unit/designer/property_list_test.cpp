#include "designer/property_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/design_session.h"
#include "designer_fixture.h"
#include "platform/controls.h"
#include "platform/published.h"
#include "setupctrls/board_image.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

// A control with a value of the one kind no control of the kit publishes, a number with a
// fraction: the inspector serves every kind a class may publish.
class TGaugeSample : public TGraphicControl {
  T_CLASS(TGaugeSample)
public:
  using TGraphicControl::TGraphicControl;
  double Ratio = 0.5;
};

void RegisterGauge() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCardForm();
  using G = Published<TGaugeSample>;
  TClassRegistry::Instance().Register({"TGaugeSample",
                                       "TControl",
                                       published::Factory<TGaugeSample>(),
                                       {G::Float(
                                           "Ratio", [](TGaugeSample& g) { return g.Ratio; },
                                           [](TGaugeSample& g, double v) { g.Ratio = v; }, 0.5)}});
}

// The eight-port card with a gauge and a status bar of two panels on it.
std::string GaugeCard() {
  std::string text = Read(FixturePath("card.desc"));
  const std::string at = "  object MainMenu1: TMainMenu\n";
  text.insert(text.find(at), "  object Gauge: TGaugeSample\n    Left = 4\n    Top = 4\n"
                             "    Width = 20\n    Height = 20\n  end\n"
                             "  object Status: TStatusBar\n    Left = 0\n    Top = 440\n"
                             "    Width = 900\n    Height = 19\n    Panels = <\n      item\n"
                             "        Text = 'one'\n      end\n      item\n        Text = 'two'\n"
                             "      end>\n  end\n");
  return text;
}

class PropertyInspector : public testing::Test {
protected:
  void SetUp() override {
    RegisterGauge();
    path = WriteCard(folder, GaugeCard());
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/assets/board.jpg", folder / "other.jpg");
    Write(folder / "notes.txt", "not a picture");
  }
  TFolder folder;
  std::string path;
};

TEST_F(PropertyInspector, TheRowsAreThePublishedPropertiesInDeclaredOrder) {
  TDesignSession s(path);
  TPropertyList inspector(s);
  auto* circle = Find(s, "ClockHighlight1");
  const std::vector<TPropertyRow> rows = inspector.Rows(circle);
  std::vector<std::string> names;
  for (const TPropertyRow& row : rows)
    names.push_back(row.Name);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 10),
            (std::vector<std::string>{"Tag", "Left", "Top", "Width", "Height", "Hint",
                                      "CreatePopup", "HighlightType", "RadioPanel", "Title"}));
  EXPECT_EQ(names.size(), TClassRegistry::Instance().Properties("TBoardHighlight").size());
  const struct {
    const char* Component;
    const char* Property;
    const char* Type;
    const char* Default;
    const char* Value;
    bool Written;
  } cases[] = {
      {"ClockHighlight1", "Left", "integer", "", "470", true},
      {"ClockHighlight1", "Tag", "integer", "0", "0", false},
      {"ClockHighlight1", "HighlightType", "THighlightType", "htSettings", "htSettings", false},
      {"ClockHighlight1", "CreatePopup", "Boolean", "True", "True", false},
      {"ClockHighlight1", "Title", "text", "''", "Clock &Rate", true},
      {"ClockHighlight1", "RadioPanel", "name of a TRadioPanel", "", "ClockPanel", true},
      {"ClockHighlight1", "Anchors", "set of TAnchorKind", "[akLeft, akTop]", "[akLeft, akTop]",
       false},
      {"ClockHighlight1", "OnClick", "handler", "", "", false},
      {"TermoutPanel", "Color", "colour", "clBtnFace", "clBtnFace", false},
      {"TermoutPanel", "OnEnter", "handler", "", "PanelEnter", true},
      {"TermoutPanel", "Lines.Strings", "list of texts", "()",
       "('A jumper at a location labeled LDO applies "
       "a 120 ohm load across the transmit lines of its port.' '' 'Install it on the last card of "
       "a "
       "multi-drop line only.')",
       true},
      {"BoardImage1", "Picture", "picture file", "", "board.jpg", true},
      {"Gauge", "Ratio", "number", "0.5", "0.5", false},
      {"Status", "Panels", "collection", "", "2 items", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Component << "." << c.Property);
    const TPropertyRow row = inspector.Row(Find(s, c.Component), c.Property);
    EXPECT_EQ(row.Type, c.Type);
    EXPECT_EQ(row.Default, c.Default);
    EXPECT_EQ(row.Value, c.Value);
    EXPECT_EQ(row.Written, c.Written);
    EXPECT_EQ(row.ReadOnly, row.Kind == TPropKind::Collection);
  }
  EXPECT_THROW(inspector.Row(circle, "Colour"), EReadError);
}

TEST_F(PropertyInspector, EveryKindIsSetFromItsFieldAndReadBack) {
  const struct {
    const char* Component;
    const char* Property;
    const char* Text;
    const char* Value;   // the row afterwards
    const char* Written; // the document's value afterwards; empty: no line
  } cases[] = {
      {"ClockHighlight1", "Left", "$1F4", "500", "500"},
      {"ClockHighlight1", "Top", "-7", "-7", "-7"},
      {"Gauge", "Ratio", "0.25", "0.25", "0.25"},
      {"Gauge", "Ratio", "2", "2", "2"},
      {"ClockHighlight1", "CreatePopup", "false", "False", "False"},
      // A circle without a panel, which may leave its group.
      {"ConnectorHighlight", "Title", "It's #1", "It's #1", "'It''s #1'"},
      {"ConnectorHighlight", "Title", "", "", ""},
      {"ConnectorHighlight", "HighlightType", "htcalibration", "htCalibration", "htCalibration"},
      {"ConnectorHighlight", "HighlightType", "htSettings", "htSettings", ""},
      {"TermoutPanel", "FinalAnchors", "[akRight, akLeft]", "[akLeft, akRight]",
       "[akLeft, akRight]"},
      {"TermoutPanel", "FinalAnchors", "[]", "[]", "[]"},
      {"TermoutPanel", "Color", "$00FF8000", "$00FF8000", "$00FF8000"},
      {"TermoutPanel", "Color", "255", "clRed", "clRed"},
      {"TermoutPanel", "Color", "clBtnFace", "clBtnFace", ""},
      {"BoardImage1", "First", "clockhighlight2", "ClockHighlight2", "ClockHighlight2"},
      {"BoardImage1", "First", "", "", ""},
      {"ClockBox", "OnChange", "JumperClick", "JumperClick", "JumperClick"},
      {"ClockBox", "OnChange", "", "", ""},
      {"BoardImage1", "Picture", "other.jpg", "other.jpg", "'other.jpg'"},
      {"CardForm", "Menu", "", "", ""},
  };
  TDialogs dialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Component << "." << c.Property << " = " << c.Text);
    TDesignSession s(path);
    TPropertyList inspector(s);
    TComponent* component = Find(s, c.Component);
    inspector.SetValue(component, c.Property, c.Text);
    EXPECT_EQ(inspector.Row(component, c.Property).Value, c.Value);
    const TSourceProperty* line = s.Document().FindProperty(s.IndexOf(component), c.Property);
    EXPECT_EQ(line ? std::string(s.Document().TextOf(line->ValueSpan)) : "", c.Written);
    EXPECT_EQ(inspector.Row(component, c.Property).Written, line != nullptr);
    ExpectInStep(s);
  }
  // The picture is the other photograph, and a list of lines goes in as lines.
  TDesignSession s(path);
  TPropertyList inspector(s);
  inspector.SetValue(s.Board(), "Picture", "other.jpg");
  EXPECT_EQ(s.Board()->Picture()->Width(), 600);
  auto* panel = Find(s, "TermoutPanel");
  inspector.SetLines(panel, "Lines.Strings", {"one", "it's two", ""});
  EXPECT_EQ(inspector.Row(panel, "Lines.Strings").Lines,
            (std::vector<std::string>{"one", "it's two", ""}));
  EXPECT_EQ(
      s.Document().TextOf(s.Document().FindProperty(s.IndexOf(panel), "Lines.Strings")->ValueSpan),
      "(\n      'one'\n      'it''s two'\n      '')");
  inspector.Reset(panel, "Lines.Strings");
  EXPECT_EQ(inspector.Row(panel, "Lines.Strings").Lines, std::vector<std::string>{});
  EXPECT_THROW(inspector.SetValue(Find(s, "Status"), "Panels", "<>"), EDesignError);
  EXPECT_THROW(inspector.SetLines(panel, "Left", {"1"}), EDesignError);
  ExpectInStep(s);
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(PropertyInspector, AValueTheReaderRefusesIsRefusedWithTheReadersMessage) {
  const struct {
    const char* Component;
    const char* Property;
    const char* Text;
  } cases[] = {
      {"ClockHighlight1", "Left", "abc"},
      {"ClockHighlight1", "Left", "99999999999"},
      {"ClockHighlight1", "Left", "1.5"},
      {"ClockHighlight1", "HighlightType", "htInfo"},
      {"ClockHighlight1", "CreatePopup", "Yes"},
      {"ClockHighlight1", "RadioPanel", "ClockLabelX1"},
      {"ClockHighlight1", "RadioPanel", "Nowhere"},
      {"TermoutPanel", "FinalAnchors", "[akLeft, akNowhere]"},
      {"TermoutPanel", "FinalAnchors", "akLeft"},
      {"TermoutPanel", "Color", "clPurpleish"},
      {"TermoutPanel", "Lines.Strings", "('unended)"},
      {"ClockBox", "OnChange", "NoSuchHandler"},
      {"SetSup", "OnGetCardString", "ListChange"},
      {"SetSup", "Channels", "300"},
      {"BoardImage1", "Picture", "missing.jpg"},
      {"BoardImage1", "Picture", "../board.jpg"},
      {"BoardImage1", "Picture", "notes.txt"},
  };
  TDialogs dialogs;
  TDesignSession s(path);
  TPropertyList inspector(s);
  const std::string before = s.Document().Text();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Component << "." << c.Property << " = " << c.Text);
    TComponent* component = Find(s, c.Component);
    std::string message;
    try {
      inspector.SetValue(component, c.Property, c.Text);
    } catch (const Exception& e) {
      message = e.Message();
    }
    // The same value on the component's line of the description, read as `--check` reads it.
    const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), c.Property);
    const std::string value =
        prop->Kind == TPropKind::Resource ? FormatValue(*prop, std::string(c.Text)) : c.Text;
    std::string text = before;
    const std::string header = "object " + std::string(c.Component) + ":";
    text.insert(text.find('\n', text.find(header)) + 1,
                std::string("    ") + c.Property + " = " + value + "\n");
    Write(folder / "check.desc", text);
    const std::vector<TCardFault> faults = TCardForm::Check(TCardFile{folder / "check.desc"});
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(message, faults[0].Message);
    EXPECT_EQ(s.Document().Text(), before);
    EXPECT_FALSE(s.CanUndo());
  }
  try {
    inspector.SetValue(Find(s, "ClockHighlight1"), "Left", "10 20");
    FAIL() << "set";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "text after the value '20'");
  }
  ExpectInStep(s);
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(PropertyInspector, EachFieldOffersWhatItsKindMayTake) {
  TDesignSession s(path);
  TPropertyList inspector(s);
  auto choices = [&](const char* component, const char* property) {
    return inspector.Row(Find(s, component), property).Choices;
  };
  EXPECT_EQ(choices("ClockHighlight1", "RadioPanel"),
            (std::vector<std::string>{"TermoutPanel", "TerminPanel", "ClockPanel", "TxModePanel",
                                      "LoopbackPanel"}));
  const std::vector<std::string> circles = choices("BoardImage1", "First");
  ASSERT_EQ(circles.size(), 16u);
  EXPECT_EQ(circles.front(), "StatusLedHighlight1");
  EXPECT_EQ(choices("CardForm", "Menu"), std::vector<std::string>{"MainMenu1"});
  EXPECT_EQ(choices("ClockHighlight1", "HighlightType"),
            (std::vector<std::string>{"htOptions", "htSettings", "htCalibration"}));
  EXPECT_EQ(choices("ClockHighlight1", "Anchors"),
            (std::vector<std::string>{"akLeft", "akTop", "akRight", "akBottom"}));
  EXPECT_EQ(choices("ClockHighlight1", "CreatePopup"), (std::vector<std::string>{"False", "True"}));
  const std::vector<std::string> colours = choices("TermoutPanel", "Color");
  EXPECT_EQ(colours.size(), ColorNames().size());
  EXPECT_NE(std::find(colours.begin(), colours.end(), "clBtnFace"), colours.end());
  // The page's handlers of the event's shape, and none for a shape the page has none of.
  EXPECT_EQ(choices("ClockBox", "OnChange"),
            (std::vector<std::string>{"ListChange", "JumperClick", "PanelEnter", "ExitClick",
                                      "HelpClick", "SupportClick", "FormCreate"}));
  EXPECT_EQ(choices("SetSup", "OnGetCardString"), std::vector<std::string>{});
  EXPECT_EQ(choices("BoardImage1", "Picture"),
            (std::vector<std::string>{"board.jpg", "other.jpg"}));
  EXPECT_EQ(choices("ClockHighlight1", "Left"), std::vector<std::string>{});
  EXPECT_EQ(choices("ClockHighlight1", "Title"), std::vector<std::string>{});
}

TEST_F(PropertyInspector, WarningsOfTheChecksOfMeaningStandBesideTheirProperty) {
  TDesignSession s(path);
  TPropertyList inspector(s);
  int runs = 0;
  // A check that finds a text and warns at it, as `--check` places its warnings.
  s.SetMeaningChecks([&](const std::string& text, const TResourceReader&) {
    ++runs;
    std::vector<TCardFault> warnings;
    for (const auto& [word, message] : std::vector<std::pair<std::string, std::string>>{
             {"Left = 470", "the circle is far left"},
             {"object ClockPanel", "no circle shows it"}}) {
      const size_t at = text.find(word);
      if (at == std::string::npos) continue;
      const int line = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
      const int column = int(at - text.rfind('\n', at));
      warnings.push_back(
          {line, column + (word[0] == 'L' ? 7 : 0), TFaultSeverity::Warning, message, {}, {}});
    }
    return warnings;
  });
  auto* circle = Find(s, "ClockHighlight1");
  EXPECT_EQ(inspector.Row(circle, "Left").Warnings,
            std::vector<std::string>{"the circle is far left"});
  EXPECT_EQ(inspector.Row(circle, "Top").Warnings, std::vector<std::string>{});
  EXPECT_EQ(inspector.ComponentWarnings(Find(s, "ClockPanel")),
            std::vector<std::string>{"no circle shows it"});
  EXPECT_EQ(inspector.ComponentWarnings(circle), std::vector<std::string>{});
  const int asked = runs;
  inspector.Rows(circle);
  EXPECT_EQ(runs, asked); // nothing changed: not checked again
  inspector.SetValue(circle, "Left", "475");
  EXPECT_EQ(inspector.Row(circle, "Left").Warnings, std::vector<std::string>{});
  EXPECT_EQ(runs, asked + 1);
  s.Undo();
  EXPECT_EQ(s.Warnings().size(), 2u);
  EXPECT_EQ(s.Warnings()[0].Component, circle);
  EXPECT_EQ(s.Warnings()[0].Property, "Left");
}

} // namespace

} // namespace jumpersetup

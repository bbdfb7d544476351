// The controls in descriptions: every property their classes publish is read, kept and written
// back in declared order, and their events bind to a host's handlers of each shape.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

namespace {

// A host whose handlers log which control called them and how.
class TPublishHost : public TForm {
  T_CLASS(TPublishHost)
public:
  using TForm::TForm;
  // Handlers append in the order they are called, so a test can compare the order of events as
  // well as their arguments; it is cleared before each measurement.
  std::vector<std::string> Log;
  void Notify(TObject* Sender) { Log.push_back("notify " + Name(Sender)); }
  // Logs the sender, the shift set as a number and X; the log says nothing of the button or Y.
  void MouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int X, int) {
    Log.push_back("down " + Name(Sender) + At(Shift, X));
  }
  void MouseUp(TObject* Sender, TMouseButton, TShiftState Shift, int X, int) {
    Log.push_back("up " + Name(Sender) + At(Shift, X));
  }
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int) {
    Log.push_back("move " + Name(Sender) + At(Shift, X));
  }
  // The reference arguments are left as they arrive, so logging neither changes the new size nor
  // refuses it.
  void CanResize(TObject* Sender, int&, int&, bool&) {
    Log.push_back("can resize " + Name(Sender));
  }
  void ConstrainedResize(TObject* Sender, int&, int&, int&, int&) {
    Log.push_back("limits " + Name(Sender));
  }

private:
  // The cast is unchecked: a sender must be a TComponent, as the controls here are.
  static std::string Name(TObject* Sender) { return static_cast<TComponent*>(Sender)->Name(); }
  // Shift is written as its numeric value: 17 with X at 1 gives " 17 1".
  static std::string At(TShiftState Shift, int X) {
    return " " + std::to_string(Shift) + " " + std::to_string(X);
  }
};

// Both tests call this, but the host is to be registered once per process; the flag makes later
// calls return at once.
void RegisterHost() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  using H = Published<TPublishHost>;
  // The strings are the names that descriptions bind to: OnClick = Notify finds its handler
  // through the entry "Notify" here.
  TClassRegistry::Instance().Register(
      {"TPublishHost",
       "TForm",
       {},
       {},
       {H::Method("Notify", &TPublishHost::Notify),
        H::Method("MouseDown", &TPublishHost::MouseDown),
        H::Method("MouseUp", &TPublishHost::MouseUp),
        H::Method("MouseMove", &TPublishHost::MouseMove),
        H::Method("CanResize", &TPublishHost::CanResize),
        H::Method("ConstrainedResize", &TPublishHost::ConstrainedResize)}});
}

// Each control's properties other than its bounds, none at its default, in declared order.
const std::vector<std::string> kImage = {"Hint = 'The card'",
                                         "First = H1",
                                         "Menu = Menu1",
                                         "CenterOnForm = False",
                                         "Scale = False",
                                         "Anchors = [akLeft, akBottom]",
                                         "AutoSize = False",
                                         "Center = True",
                                         "Constraints.MaxHeight = 500",
                                         "Enabled = False",
                                         "ParentShowHint = False",
                                         "PopupMenu = Popup1",
                                         "ShowHint = True",
                                         "Stretch = True",
                                         "Transparent = True",
                                         "Visible = False",
                                         "OnClick = Notify",
                                         "OnDblClick = Notify",
                                         "OnMouseDown = MouseDown",
                                         "OnMouseUp = MouseUp",
                                         "OnMouseMove = MouseMove"};
// RadioPanel = P1 names a component that stands later in the description, as First = H1 does in
// kImage, so such a reference can be resolved only once the named component exists. The declared
// order is each class's own: here OnMouseMove precedes OnMouseUp, in kImage it follows.
const std::vector<std::string> kHighlight = {
    "Hint = 'A jumper'",       "CreatePopup = False",      "HighlightType = htCalibration",
    "RadioPanel = P1",         "Title = 'Loop'",           "Anchors = [akTop]",
    "Enabled = False",         "Constraints.MinWidth = 5", "ParentShowHint = False",
    "ShowHint = True",         "Visible = False",          "OnClick = Notify",
    "OnMouseDown = MouseDown", "OnMouseMove = MouseMove",  "OnMouseUp = MouseUp"};
// Lines.Strings takes two entries because the list is written over two lines; the second has two
// spaces of its own, which must survive when WrittenLines cuts the indent. Visible is True here
// and still expected in the output, where the other controls use False.
const std::vector<std::string> kPanel = {"Hint = 'Options'",
                                         "RadioEnabled = True",
                                         "Lines.Strings = (",
                                         "  'one line')",
                                         "MemoHeight = 40",
                                         "Align = alLeft",
                                         "FinalAnchors = [akRight]",
                                         "BevelInner = bvLowered",
                                         "BevelOuter = bvRaised",
                                         "BevelWidth = 2",
                                         "BiDiMode = bdRightToLeft",
                                         "BorderWidth = 3",
                                         "BorderStyle = bsSingle",
                                         "Color = clRed",
                                         "Constraints.MaxWidth = 300",
                                         "Ctl3D = False",
                                         "Enabled = False",
                                         "FullRepaint = False",
                                         "ParentBiDiMode = False",
                                         "ParentCtl3D = False",
                                         "ParentFont = False",
                                         "ParentShowHint = False",
                                         "PopupMenu = Popup1",
                                         "ShowHint = True",
                                         "TabOrder = 2",
                                         "TabStop = True",
                                         "Visible = True",
                                         "OnRadioChange = Notify",
                                         "OnActivate = Notify",
                                         "OnDeactivate = Notify",
                                         "OnCanResize = CanResize",
                                         "OnClick = Notify",
                                         "OnConstrainedResize = ConstrainedResize",
                                         "OnDblClick = Notify",
                                         "OnEnter = Notify",
                                         "OnExit = Notify",
                                         "OnMouseDown = MouseDown",
                                         "OnMouseMove = MouseMove",
                                         "OnMouseUp = MouseUp",
                                         "OnResize = Notify"};
// OnClick stands between BorderStyle and Anchors, whereas TThreeJumper has it at the very end, so
// the two lists can't be built from one shared tail.
const std::vector<std::string> kTwoJumper = {"Hint = 'Two pins'",
                                             "Closed = True",
                                             "BaseColor = clBlue",
                                             "PinColor = clRed",
                                             "JumperColor = clLime",
                                             "Orientation = otLeft",
                                             "BorderStyle = bsNone",
                                             "OnClick = Notify",
                                             "Anchors = [akRight]",
                                             "Enabled = False",
                                             "Constraints.MaxHeight = 50",
                                             "ParentShowHint = False",
                                             "ShowHint = True",
                                             "Visible = False",
                                             "OnMouseDown = MouseDown",
                                             "OnMouseMove = MouseMove",
                                             "OnMouseUp = MouseUp"};
// JumperState has to be something other than jsOpen to go with AllowOpen = False, which refuses
// jsOpen. With jsRight the state read first is still there after AllowOpen is read.
const std::vector<std::string> kThreeJumper = {"Hint = 'Three pins'",
                                               "JumperState = jsRight",
                                               "BaseColor = clBlue",
                                               "PinColor = clRed",
                                               "JumperColor = clLime",
                                               "Orientation = otDown",
                                               "BorderStyle = bsNone",
                                               "AllowOpen = False",
                                               "Anchors = [akRight]",
                                               "Enabled = False",
                                               "Constraints.MaxHeight = 50",
                                               "ParentShowHint = False",
                                               "ShowHint = True",
                                               "Visible = False",
                                               "OnMouseDown = MouseDown",
                                               "OnMouseMove = MouseMove",
                                               "OnMouseUp = MouseUp",
                                               "OnClick = Notify"};

// Puts the indent in front of each line and keeps the line's own leading spaces, so the list entry
// in kPanel comes out two deeper than its property.
std::string Block(const std::vector<std::string>& lines, const std::string& indent) {
  std::string text;
  for (const std::string& line : lines)
    text += indent + line + "\n";
  return text;
}

// H1 sits inside Image, and J2 and J3 inside P1, each level two spaces deeper. No Left, Top, Width
// or Height is given, so the tables have no lines for them and WrittenLines takes them out before
// comparing.
std::string Description() {
  return "object Host: TPublishHost\n"
         "  object Popup1: TPopupMenu\n  end\n"
         "  object Menu1: TMainMenu\n  end\n"
         "  object Image: TBoardImage\n" +
         Block(kImage, "    ") + "    object H1: TBoardHighlight\n" + Block(kHighlight, "      ") +
         "    end\n"
         "  end\n"
         "  object P1: TRadioPanel\n" +
         Block(kPanel, "    ") + "    object J2: TTwoJumper\n" + Block(kTwoJumper, "      ") +
         "    end\n"
         "    object J3: TThreeJumper\n" +
         Block(kThreeJumper, "      ") +
         "    end\n"
         "  end\n"
         "end\n";
}

// The property lines written for one component, without its bounds, trimmed of the indent
// that all of them share.
std::vector<std::string> WrittenLines(const std::string& text, const std::string& component) {
  // Works in two phases: skip lines until the component's head, then collect its properties until
  // a child or its own end begins. A component that isn't found gives an empty list.
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string line, indent;
  bool inside = false;
  while (std::getline(in, line)) {
    const size_t first = line.find_first_not_of(' ');
    if (!inside) {
      // The colon ends the name, so P1 would not match a component called P10.
      const std::string head = "object " + component + ":";
      inside = first != std::string::npos && line.compare(first, head.size(), head) == 0;
      // Properties stand two deeper than their object: a head at column 4 gives an indent of 6. It
      // is set again for each skipped line, and the value from the head is the one that remains.
      indent = std::string(first + 2, ' ');
      continue;
    }
    // Relies on properties being written before child objects: for P1 this stops at J2, so the
    // child's lines don't mix in. The comparison heeds case, so Enabled isn't taken for end.
    if (line.compare(first, 7, "object ") == 0 || line.compare(first, 3, "end") == 0) break;
    line = line.substr(indent.size());
    bool bounds = false;
    // rfind with position 0 tests only the start of the line, so Orientation = otLeft is kept
    // while Left = 4 is dropped.
    for (const char* name : {"Left = ", "Top = ", "Width = ", "Height = "})
      bounds = bounds || line.rfind(name, 0) == 0;
    if (!bounds) lines.push_back(line);
  }
  return lines;
}

} // namespace

// Reads the description, writes it and compares each control with its table, where a lost, extra
// or reordered line shows. The second host then reads that output and must write the identical
// text, so writing is stable after one round trip.
TEST(ControlDescriptions, EveryPublishedPropertyIsReadKeptAndWrittenBack) {
  RegisterHost();
  TPublishHost host(nullptr);
  ReadComponent(&host, Description());
  const std::string written = WriteComponent(&host);
  struct Case {
    const char* name;
    const std::vector<std::string>& lines;
  } cases[] = {{"Image", kImage},
               {"H1", kHighlight},
               {"P1", kPanel},
               {"J2", kTwoJumper},
               {"J3", kThreeJumper}};
  for (const Case& c : cases)
    EXPECT_EQ(WrittenLines(written, c.name), c.lines) << c.name;
  TPublishHost again(nullptr);
  ReadComponent(&again, written);
  EXPECT_EQ(WriteComponent(&again), written);
}

// The mouse methods are called directly, so the handlers are reached although the description sets
// Enabled to False on all five controls.
TEST(ControlDescriptions, MouseAndResizeEventsReachTheHostsHandlers) {
  RegisterHost();
  TPublishHost host(nullptr);
  ReadComponent(&host, Description());
  for (const char* name : {"Image", "H1", "P1", "J2", "J3"}) {
    SCOPED_TRACE(name);
    auto* control = static_cast<TControl*>(host.FindComponent(name));
    host.Log.clear();
    // The right button is used and no notify line may appear: these calls are not to become a
    // click. ssRight | ssShift is logged as 17, ssRight | ssCtrl as 20 and ssAlt as 2, and the X
    // values 1, 2 and 3 tell the calls apart.
    control->MouseDown(mbRight, ssRight | ssShift, 1, 1);
    control->MouseMove(ssRight | ssCtrl, 2, 2);
    control->MouseUp(mbRight, ssAlt, 3, 3);
    const std::string n = name;
    EXPECT_EQ(host.Log, (std::vector<std::string>{"down " + n + " 17 1", "move " + n + " 20 2",
                                                  "up " + n + " 2 3"}));
  }
  auto* panel = static_cast<TRadioPanel*>(host.FindComponent("P1"));
  panel->SetAlign(alNone); // one change of size, not a second one to fit its place
  host.Log.clear();
  // OnCanResize is asked first, then OnConstrainedResize, and OnResize reports last, here through
  // Notify. The width of 100 is under the description's MaxWidth of 300.
  panel->SetBounds(panel->Left(), panel->Top(), 100, 50);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"can resize P1", "limits P1", "notify P1"}));
}

} // namespace jumpersetup

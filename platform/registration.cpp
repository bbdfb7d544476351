// The platform's own classes as stored descriptions know them: published properties, in
// declaration order, with their declared defaults.

#include <cstdint>
#include <string>

#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"

namespace jumpersetup {

namespace {

using namespace published;

// A form's own published properties, added to what the TControl entry already lists. The third
// field is empty where entries such as TPanel's pass Factory<TPanel>(), so this entry brings no
// way to make a plain TForm. Each accessor takes a TForm&, so it works on an object of any class
// derived from TForm.
void RegisterForm(TClassRegistry& r) {
  using F = Published<TForm>;
  // Menu, OldCreateOrder, PixelsPerInch and TextHeight are given no default, unlike FormStyle or
  // Position beside them. PixelsPerInch starts its range at 1 while TextHeight admits 0.
  // Visible(false) states a default of its own, where the controls below call Visible() bare.
  // Width and Height are already in the TControl entry and are listed again here to bring in the
  // minimum of 1.
  r.Register(
      {"TForm",
       "TControl",
       {},
       Join({{Align(), Caption(), Color(clBtnFace)},
             Constraints(),
             {Ctl3D()},
             Font(),
             {F::Enum(
                  "FormStyle", kFormStyle, [](TForm& f) { return f.FormStyle(); },
                  [](TForm& f, int64_t v) { f.SetFormStyle(TFormStyle(v)); }, fsNormal),
              F::Enum(
                  "BorderStyle", kFormBorderStyle, [](TForm& f) { return f.BorderStyle(); },
                  [](TForm& f, int64_t v) { f.SetBorderStyle(TFormBorderStyle(v)); }, bsSizeable),
              F::Reference<TMainMenu>(
                  "Menu", [](TForm& f) { return f.Menu(); },
                  [](TForm& f, TMainMenu* m) { f.SetMenu(m); }),
              F::Boolean(
                  "OldCreateOrder", [](TForm& f) { return f.OldCreateOrder(); },
                  [](TForm& f, bool v) { f.SetOldCreateOrder(v); }),
              F::Enum(
                  "Position", kPosition, [](TForm& f) { return f.Position(); },
                  [](TForm& f, int64_t v) { f.SetPosition(TPosition(v)); }, poDesigned),
              ShowHint(), Visible(false),
              F::Enum(
                  "WindowState", kWindowState, [](TForm& f) { return f.WindowState(); },
                  [](TForm& f, int64_t v) { f.SetWindowState(TWindowState(v)); }, wsNormal),
              F::Event("OnActivate", [](TForm& f, THandler h) { f.OnActivate = h; }),
              F::Event("OnCreate", [](TForm& f, THandler h) { f.OnCreate = h; }),
              F::Event("OnDeactivate", [](TForm& f, THandler h) { f.OnDeactivate = h; }),
              F::Event("OnDestroy", [](TForm& f, THandler h) { f.OnDestroy = h; }),
              F::Event("OnHide", [](TForm& f, THandler h) { f.OnHide = h; }),
              F::Event("OnShow", [](TForm& f, THandler h) { f.OnShow = h; }),
              F::Integer(
                  "PixelsPerInch", [](TForm& f) { return f.PixelsPerInch(); },
                  [](TForm& f, int64_t v) { f.SetPixelsPerInch(int(v)); }, {1, MaxPixels}),
              F::Integer(
                  "TextHeight", [](TForm& f) { return f.TextHeight(); },
                  [](TForm& f, int64_t v) { f.SetTextHeight(int(v)); }, {0, MaxPixels}),
              // A window must have an area: without one it cannot be seen at all.
              Size("Width", &TControl::Width, &TControl::SetWidth, 1),
              Size("Height", &TControl::Height, &TControl::SetHeight, 1)}})});
}

// Each class gets a short alias of Published<T>, whose lambdas take that T, for the properties
// that are its own; shared ones come from helpers such as Anchors() and Enabled(). Font(),
// Constraints() and MouseEvents() give whole lists, so they stand beside the braced groups handed
// to Join, not inside them. An enum setter casts the stored number straight to the enum, so that
// number has to be the enumerator's own value.
void RegisterStandardControls(TClassRegistry& r) {
  using L = Published<TLabel>;
  // Built from the shared helpers alone, so it needs no alias. The arguments are the defaults that
  // differ by class: a panel is clBtnFace with ParentColor(false), while the label below is
  // clWindow with ParentColor(true). Changing a default here changes what a description that
  // leaves the property out is taken to mean, so it has to agree with what the class starts with.
  r.Register({"TPanel", "TControl", Factory<TPanel>(),
              Join({{Align(), Anchors()},
                    Bevels(bvRaised),
                    {BiDiMode()},
                    PanelBorder(),
                    {Caption(), Color(clBtnFace)},
                    Constraints(),
                    {Ctl3D()},
                    Font(),
                    {Enabled(), FullRepaint(), ParentBiDiMode(), ParentColor(false), ParentCtl3D(),
                     ParentFont(), ParentShowHint(), PopupMenu(), ShowHint(), TabOrder(), TabStop(),
                     Visible(), OnCanResize(), OnClick(), OnConstrainedResize(), OnDblClick(),
                     OnEnter(), OnExit()},
                    MouseEvents(),
                    {OnResize()}})});
  // AutoSize is read and set through TControl&, because its accessors are reached on the base
  // class, while Alignment, Layout and Transparent need a TLabel&. FocusControl is a reference to
  // another component: its accessors pass a TWinControl pointer rather than a value, and it has no
  // default in the list.
  r.Register(
      {"TLabel", "TControl", Factory<TLabel>(),
       Join({{Align(),
              L::Enum(
                  "Alignment", kAlignment, [](TLabel& l) { return l.Alignment(); },
                  [](TLabel& l, int64_t v) { l.SetAlignment(TAlignment(v)); }, taLeftJustify),
              Anchors(),
              C::Boolean(
                  "AutoSize", [](TControl& c) { return c.AutoSize(); },
                  [](TControl& c, bool v) { c.SetAutoSize(v); }, true),
              Caption(), Color(clWindow)},
             Constraints(),
             {L::Reference<TWinControl>(
                 "FocusControl", [](TLabel& l) { return l.FocusControl(); },
                 [](TLabel& l, TWinControl* c) { l.SetFocusControl(c); })},
             Font(),
             {L::Enum(
                  "Layout", kLayout, [](TLabel& l) { return l.Layout(); },
                  [](TLabel& l, int64_t v) { l.SetLayout(TTextLayout(v)); }, tlTop),
              ParentColor(true), ParentFont(), ParentShowHint(), ShowHint(),
              L::Boolean(
                  "Transparent", [](TLabel& l) { return l.Transparent(); },
                  [](TLabel& l, bool v) { l.SetTransparent(v); }, false),
              Visible(), OnClick()}})});
  using B = Published<TButton>;
  // Cancel and Default are two separate flags, both false by default, and nothing in this entry
  // ties one to the other. A button lists no Color, unlike the edit, memo and combo box.
  r.Register({"TButton", "TControl", Factory<TButton>(),
              Join({{Anchors(),
                     B::Boolean(
                         "Cancel", [](TButton& b) { return b.Cancel(); },
                         [](TButton& b, bool v) { b.SetCancel(v); }, false),
                     Caption(),
                     B::Boolean(
                         "Default", [](TButton& b) { return b.Default(); },
                         [](TButton& b, bool v) { b.SetDefault(v); }, false),
                     Enabled()},
                    Font(),
                    {ParentFont(), ParentShowHint(), ShowHint(), TabOrder(), Visible(), OnClick(),
                     OnEnter(), OnExit()}})});
  using K = Published<TComboBox>;
  // "Items.Strings" is a single entry with a dotted name: its accessors go through b.Items() to
  // the strings, and the Items object has no entry of its own. The getter returns by value, so
  // changing the list it gives does not change the box; only the setter does, and it is handed the
  // whole list at once.
  r.Register(
      {"TComboBox", "TControl", Factory<TComboBox>(),
       Join({{Anchors(), Color(clWindow), Enabled()},
             Font(),
             {K::Integer(
                  "ItemHeight", [](TComboBox& b) { return b.ItemHeight(); },
                  [](TComboBox& b, int64_t v) { b.SetItemHeight(int(v)); }, {0, MaxPixels}),
              K::Strings(
                  "Items.Strings", [](TComboBox& b) { return b.Items().Items(); },
                  [](TComboBox& b, std::vector<std::string> v) {
                    // v is this lambda's own parameter and is not read after the call, so its
                    // strings can be given away.
                    b.Items().SetItems(std::move(v));
                  }),
              ParentFont(), ParentShowHint(), ShowHint(),
              K::Enum(
                  "Style", kComboStyle, [](TComboBox& b) { return b.Style(); },
                  [](TComboBox& b, int64_t v) { b.SetStyle(TComboBoxStyle(v)); }, csDropDown),
              TabOrder(),
              K::String(
                  "Text", [](TComboBox& b) { return b.Text(); },
                  [](TComboBox& b, std::string v) { b.SetText(v); }, std::string()),
              Visible(), K::Event("OnChange", [](TComboBox& b, THandler h) { b.OnChange = h; }),
              OnEnter(), OnExit()}})});
  using M = Published<TMemo>;
  // The memo's text is listed only as "Lines.Strings", one string for each line, with no Text
  // entry like those of the edit and the combo box. As there, the setter is handed the complete
  // list rather than lines to add.
  r.Register(
      {"TMemo", "TControl", Factory<TMemo>(),
       Join({{Align(), Anchors(), Color(clWindow), Enabled()},
             Font(),
             {M::Strings(
                  "Lines.Strings", [](TMemo& m) { return m.Lines().Items(); },
                  [](TMemo& m, std::vector<std::string> v) { m.Lines().SetItems(std::move(v)); }),
              ParentFont(), ParentShowHint(), ShowHint(),
              M::Boolean(
                  "ReadOnly", [](TMemo& m) { return m.ReadOnly(); },
                  [](TMemo& m, bool v) { m.SetReadOnly(v); }, false),
              M::Enum(
                  "ScrollBars", kScrollStyle, [](TMemo& m) { return m.ScrollBars(); },
                  [](TMemo& m, int64_t v) { m.SetScrollBars(TScrollStyle(v)); }, ssNone),
              TabOrder(), Visible(),
              M::Boolean(
                  "WantTabs", [](TMemo& m) { return m.WantTabs(); },
                  [](TMemo& m, bool v) { m.SetWantTabs(v); }, false),
              M::Event("OnChange", [](TMemo& m, THandler h) { m.OnChange = h; }), OnEnter(),
              OnExit()}})});
  using E = Published<TEdit>;
  // MaxLength is carried as int64_t and narrowed by int(v), so its range ends at INT32_MAX:
  // 2147483648 would come out of the cast as -2147483648. The range starts at 0, which is also the
  // default. Text is listed before OnChange, so whoever applies the entries in this order sets the
  // text before the handler is attached.
  r.Register({"TEdit", "TControl", Factory<TEdit>(),
              Join({{Anchors(), Color(clWindow), Enabled()},
                    Font(),
                    {E::Integer(
                         "MaxLength", [](TEdit& e) { return e.MaxLength(); },
                         [](TEdit& e, int64_t v) { e.SetMaxLength(int(v)); }, {0, INT32_MAX}, 0),
                     ParentFont(), ParentShowHint(),
                     E::Boolean(
                         "ReadOnly", [](TEdit& e) { return e.ReadOnly(); },
                         [](TEdit& e, bool v) { e.SetReadOnly(v); }, false),
                     ShowHint(), TabOrder(),
                     E::String(
                         "Text", [](TEdit& e) { return e.Text(); },
                         [](TEdit& e, std::string v) { e.SetText(v); }, std::string()),
                     Visible(), E::Event("OnChange", [](TEdit& e, THandler h) { e.OnChange = h; }),
                     OnEnter(), OnExit()}})});
  using X = Published<TCheckBox>;
  // Checked stands before OnClick, so applied in list order the mark is set while no handler from
  // the description is attached yet.
  r.Register({"TCheckBox", "TControl", Factory<TCheckBox>(),
              Join({{Anchors(), Caption(),
                     X::Boolean(
                         "Checked", [](TCheckBox& b) { return b.Checked(); },
                         [](TCheckBox& b, bool v) { b.SetChecked(v); }, false),
                     Enabled()},
                    Font(),
                    {ParentFont(), ParentShowHint(), ShowHint(), TabOrder(), Visible(), OnClick(),
                     OnEnter(), OnExit()}})});
  using S = Published<TSpinEdit>;
  // Limits before the value, which they hold.
  r.Register(
      {"TSpinEdit", "TControl", Factory<TSpinEdit>(),
       Join(
           {{Anchors(), Color(clWindow), Enabled()},
            Font(),
            {S::Integer(
                 "Increment", [](TSpinEdit& e) { return e.Increment(); },
                 [](TSpinEdit& e, int64_t v) { e.SetIncrement(int(v)); }, {1, INT32_MAX}, 1),
             S::Integer(
                 "MaxValue", [](TSpinEdit& e) { return e.MaxValue(); },
                 [](TSpinEdit& e, int64_t v) { e.SetMaxValue(int(v)); }, {INT32_MIN, INT32_MAX}, 0),
             S::Integer(
                 "MinValue", [](TSpinEdit& e) { return e.MinValue(); },
                 [](TSpinEdit& e, int64_t v) { e.SetMinValue(int(v)); }, {INT32_MIN, INT32_MAX}, 0),
             ParentFont(), ParentShowHint(), ShowHint(), TabOrder(),
             S::Integer(
                 "Value", [](TSpinEdit& e) { return e.Value(); },
                 [](TSpinEdit& e, int64_t v) { e.SetValue(int(v)); }, {INT32_MIN, INT32_MAX}, 0),
             Visible(), S::Event("OnChange", [](TSpinEdit& e, THandler h) { e.OnChange = h; }),
             OnEnter(), OnExit()}})});
  using P = Published<TStatusPanel>;
  // Static, so that it is made once and outlives this function, whatever the registered Bevel
  // entry keeps of it.
  static const TEnumInfo kPanelBevel{"TStatusPanelBevel", Names(StatusPanelBevelNames)};
  // The panels are a collection, described by four things: how to list them, how to clear them,
  // how to add one, and the properties of a single panel. The nested accessors therefore take a
  // TStatusPanel&, not the bar. A panel added with nothing else said about it is described as
  // lowered, without text and 50 wide. Adding alone would append to the panels already there,
  // which is why clearing is a function of its own.
  r.Register(
      {"TStatusBar",
       "TControl",
       Factory<TStatusBar>(),
       {Align(alBottom), Anchors(),
        Published<TStatusBar>::Collection<TStatusPanel>(
            "Panels",
            [](TStatusBar& bar) {
              // Pointers into the bar, not copies, so that the nested properties read the real
              // panels. They are borrowed: use them before the bar's panels are cleared or
              // changed, and do not delete them.
              std::vector<TStatusPanel*> panels;
              // Runs in index order, so three panels give Panels(0), Panels(1), Panels(2), and
              // their place in the list is their place on the bar. A bar without panels gives an
              // empty list.
              for (int i = 0; i < bar.PanelCount(); ++i)
                panels.push_back(&bar.Panels(i));
              return panels;
            },
            [](TStatusBar& bar) { bar.ClearPanels(); },
            [](TStatusBar& bar) { return &bar.AddPanel(); },
            {P::Enum(
                 "Bevel", kPanelBevel, [](TStatusPanel& p) { return p.Bevel(); },
                 [](TStatusPanel& p, int64_t v) { p.SetBevel(TStatusPanelBevel(v)); }, pbLowered),
             P::String(
                 "Text", [](TStatusPanel& p) { return p.Text(); },
                 [](TStatusPanel& p, std::string v) { p.SetText(v); }, std::string()),
             P::Integer(
                 "Width", [](TStatusPanel& p) { return p.Width(); },
                 [](TStatusPanel& p, int64_t v) { p.SetWidth(int(v)); }, {0, MaxPixels}, 50)}),
        Visible()}});
}

// The same pattern for the scroll box, splitter, tree view, tool bar and tool button. Entries made
// only of single properties, such as the splitter's, are plain lists; those that take in Font() or
// another group go through Join.
void RegisterCommonControls(TClassRegistry& r) {
  using B = Published<TScrollBox>;
  // Makes the Increment entry of either scroll bar from a pointer to the member function that
  // gives the bar. For "HorzScrollBar.Increment" set to 12 the setter calls
  // b.HorzScrollBar().SetIncrement(12). The pointer is captured by value because the accessors are
  // called long after this lambda has returned. The range starts at 1, so a step of 0 is outside
  // it; the default is 8.
  auto increment = [](const char* name, TControlScrollBar& (TScrollBox::*bar)()) {
    return B::Integer(
        name, [bar](TScrollBox& b) { return (b.*bar)().Increment(); },
        [bar](TScrollBox& b, int64_t v) { (b.*bar)().SetIncrement(int(v)); }, {1, MaxPixels}, 8);
  };
  // Of the two scroll bars only Increment is published, as one dotted entry each, placed where its
  // name falls in the list. The bars themselves have no entry.
  r.Register(
      {"TScrollBox", "TControl", Factory<TScrollBox>(),
       Join({{Align(), Anchors(),
              B::Enum(
                  "BorderStyle", kBorderStyle, [](TScrollBox& b) { return b.BorderStyle(); },
                  [](TScrollBox& b, int64_t v) { b.SetBorderStyle(TBorderStyle(v)); }, bsSingle),
              Color(clBtnFace)},
             Constraints(),
             {Ctl3D(), Enabled()},
             Font(),
             {increment("HorzScrollBar.Increment", &TScrollBox::HorzScrollBar), ParentColor(true),
              ParentCtl3D(), ParentFont(), ParentShowHint(), ShowHint(), TabOrder(), TabStop(),
              increment("VertScrollBar.Increment", &TScrollBox::VertScrollBar), Visible(),
              OnClick(), OnDblClick(), OnEnter(), OnExit()},
             MouseEvents(),
             {OnResize()}})});
  using S = Published<TSplitter>;
  // Align has alLeft as its default here, while the panel and the scroll box call Align() bare.
  // MinSize may be 0 and is 30 by default.
  r.Register({"TSplitter",
              "TControl",
              Factory<TSplitter>(),
              {Align(alLeft), Color(clBtnFace),
               S::Integer(
                   "MinSize", [](TSplitter& s) { return s.MinSize(); },
                   [](TSplitter& s, int64_t v) { s.SetMinSize(int(v)); }, {0, MaxPixels}, 30),
               ParentColor(true), Visible(),
               S::Event("OnMoved", [](TSplitter& s, THandler h) { s.OnMoved = h; })}});
  using V = Published<TTreeView>;
  // OnChange, OnCollapsed and OnExpanded go through EventOf with the handler type of the field
  // they are stored in, because these fields do not take the THandler that Event passes.
  // OnCollapsed and OnExpanded share one type, so the compiler would not notice if the two fields
  // were swapped.
  r.Register(
      {"TTreeView", "TControl", Factory<TTreeView>(),
       Join({{Align(), Anchors(), Color(clWindow)},
             Constraints(),
             {Enabled()},
             Font(),
             {ParentColor(false), ParentFont(), ParentShowHint(), ShowHint(),
              V::Boolean(
                  "ShowRoot", [](TTreeView& t) { return t.ShowRoot(); },
                  [](TTreeView& t, bool v) { t.SetShowRoot(v); }, true),
              TabOrder(), Visible(),
              V::EventOf<TTVChangedEvent>("OnChange",
                                          [](TTreeView& t, TTVChangedEvent h) { t.OnChange = h; }),
              V::EventOf<TTVExpandedEvent>(
                  "OnCollapsed", [](TTreeView& t, TTVExpandedEvent h) { t.OnCollapsed = h; }),
              OnEnter(), OnExit(),
              V::EventOf<TTVExpandedEvent>(
                  "OnExpanded", [](TTreeView& t, TTVExpandedEvent h) { t.OnExpanded = h; })}})});
  using T = Published<TToolBar>;
  // The default button is 23 wide and 22 high; the two numbers differ, so take care not to
  // exchange them. Both ranges admit 0.
  r.Register(
      {"TToolBar", "TControl", Factory<TToolBar>(),
       Join({{Align(alTop), Anchors(),
              T::Integer(
                  "ButtonHeight", [](TToolBar& t) { return t.ButtonHeight(); },
                  [](TToolBar& t, int64_t v) { t.SetButtonHeight(int(v)); }, {0, MaxPixels}, 22),
              T::Integer(
                  "ButtonWidth", [](TToolBar& t) { return t.ButtonWidth(); },
                  [](TToolBar& t, int64_t v) { t.SetButtonWidth(int(v)); }, {0, MaxPixels}, 23),
              Caption(), Color(clBtnFace)},
             Constraints(),
             {Enabled()},
             Font(),
             {ParentColor(false), ParentFont(), ParentShowHint(),
              T::Boolean(
                  "ShowCaptions", [](TToolBar& t) { return t.ShowCaptions(); },
                  [](TToolBar& t, bool v) { t.SetShowCaptions(v); }, false),
              ShowHint(), TabOrder(), Visible(), OnClick(), OnDblClick(), OnResize()}})});
  using U = Published<TToolButton>;
  // AllowAllUp and Grouped also come before Down, so applied in list order the group's rules are
  // known when a button is pressed in. With Down first, a check button stored as down would still
  // have the default style tbsButton at that moment.
  r.Register({"TToolButton",
              "TControl",
              Factory<TToolButton>(),
              {U::Boolean(
                   "AllowAllUp", [](TToolButton& b) { return b.AllowAllUp(); },
                   [](TToolButton& b, bool v) { b.SetAllowAllUp(v); }, false),
               Caption(), Enabled(),
               U::Boolean(
                   "Grouped", [](TToolButton& b) { return b.Grouped(); },
                   [](TToolButton& b, bool v) { b.SetGrouped(v); }, false),
               ParentShowHint(), ShowHint(),
               // Before Down, which only a check button can be.
               U::Enum(
                   "Style", kToolButtonStyle, [](TToolButton& b) { return b.Style(); },
                   [](TToolButton& b, int64_t v) { b.SetStyle(TToolButtonStyle(v)); }, tbsButton),
               U::Boolean(
                   "Down", [](TToolButton& b) { return b.Down(); },
                   [](TToolButton& b, bool v) { b.SetDown(v); }, false),
               Visible(), OnClick()}});
}

// The dialogs descend from TComponent, not TControl, so position, size and Hint are not among
// their properties; Tag is.
void RegisterDialogs(TClassRegistry& r) {
  // Names the single options, while the Options property below carries a whole set of them in one
  // number, 0 being the empty set. Static, so that it outlives this function along with the
  // entries made from it.
  static const TEnumInfo kOpenOptions{"TOpenOption", Names(OpenOptionNames)};
  using O = Published<TOpenDialog>;
  // Saves writing the same pair of lambdas for each string property of the dialog: it takes the
  // getter and the setter as member pointers. It fits only members with exactly these signatures,
  // a const getter giving a const reference and a setter taking one.
  auto text = [](const char* name, const std::string& (TOpenDialog::*get)() const,
                 void (TOpenDialog::*set)(const std::string&)) {
    // Both pointers are captured by value, as the accessors outlive this call. The getter's return
    // type is deduced as a plain std::string, so the caller gets a copy that stays valid if the
    // dialog changes. The setter passes on a reference to its own parameter, which ends with the
    // call, so the dialog must not hold on to that reference.
    return O::String(
        name, [get](TOpenDialog& d) { return (d.*get)(); },
        [set](TOpenDialog& d, std::string v) { (d.*set)(v); }, std::string());
  };
  // FilterIndex is 1 by default, though its range begins at 0. It follows Filter, so applied in
  // list order the filters are there before one of them is chosen.
  const Props fileDialog = {
      text("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt),
      text("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName),
      text("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter),
      O::Integer(
          "FilterIndex", [](TOpenDialog& d) { return d.FilterIndex(); },
          [](TOpenDialog& d, int64_t v) { d.SetFilterIndex(int(v)); }, {0, INT32_MAX}, 1),
      text("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir),
      O::Set(
          "Options", kOpenOptions, [](TOpenDialog& d) { return d.Options(); },
          [](TOpenDialog& d, int64_t v) { d.SetOptions(TOpenOptions(v)); }, 0),
      text("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)};
  r.Register({"TOpenDialog", "TComponent", Factory<TOpenDialog>(), fileDialog});
  // Adds nothing and has the file properties through its parent's name. Those accessors take a
  // TOpenDialog&, so TSaveDialog has to stay derived from TOpenDialog in C++ as well as in this
  // entry.
  r.Register({"TSaveDialog", "TOpenDialog", Factory<TSaveDialog>(), {}});
  using K = Published<TColorDialog>;
  // The colour travels as int64_t like the other numbers and is cast back to TColor in the setter.
  // It is the dialog's own property, read through TColorDialog&, since the dialog is no TControl.
  r.Register({"TColorDialog",
              "TComponent",
              Factory<TColorDialog>(),
              {K::Color(
                  "Color", [](TColorDialog& d) { return d.Color(); },
                  [](TColorDialog& d, int64_t v) { d.SetColor(TColor(v)); }, clBlack)}});
}

// The two kinds of menu publish nothing beyond what TComponent does; captions, keys and handlers
// all belong to the items.
void RegisterMenus(TClassRegistry& r) {
  using I = Published<TMenuItem>;
  r.Register({"TMainMenu", "TComponent", Factory<TMainMenu>(), {}});
  r.Register({"TPopupMenu", "TComponent", Factory<TPopupMenu>(), {}});
  // Enabled and Visible default to true, Checked to false. ShortCut is stored as a plain number
  // from 0 to 65535, that is 16 bits, and is 0 by default; the setter casts it to TShortCut.
  r.Register({"TMenuItem",
              "TComponent",
              Factory<TMenuItem>(),
              {I::String(
                   "Caption", [](TMenuItem& m) { return m.Caption(); },
                   [](TMenuItem& m, std::string v) { m.SetCaption(v); }, std::string()),
               I::Boolean(
                   "Checked", [](TMenuItem& m) { return m.Checked(); },
                   [](TMenuItem& m, bool v) { m.SetChecked(v); }, false),
               I::Boolean(
                   "Enabled", [](TMenuItem& m) { return m.Enabled(); },
                   [](TMenuItem& m, bool v) { m.SetEnabled(v); }, true),
               I::Integer(
                   "ShortCut", [](TMenuItem& m) { return m.ShortCut(); },
                   [](TMenuItem& m, int64_t v) { m.SetShortCut(TShortCut(v)); }, {0, 0xFFFF}, 0),
               I::Boolean(
                   "Visible", [](TMenuItem& m) { return m.Visible(); },
                   [](TMenuItem& m, bool v) { m.SetVisible(v); }, true),
               I::Event("OnClick", [](TMenuItem& m, THandler h) { m.OnClick = h; })}});
}

} // namespace

// Fills the one class registry, bases before the classes that name them as parent. It may be
// called again at no cost: calls after the first return at once.
void RegisterPlatformClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call made while the classes are being registered returns instead of
  // starting over. It also stays set if registering ends early by an exception, so a later call
  // does not try again.
  done = true;
  TClassRegistry& r = TClassRegistry::Instance();
  // The root of the tree: what is listed here applies to controls, dialogs and menus alike. Tag is
  // held as intptr_t but its range is that of 32 bits, so a description means the same whatever
  // the pointer size; 5000000000 is outside it even where intptr_t could hold it.
  r.Register(
      {"TComponent",
       "",
       {},
       {Published<TComponent>::Integer(
           "Tag", [](TComponent& c) { return c.Tag(); },
           [](TComponent& c, int64_t v) { c.SetTag(intptr_t(v)); }, {INT32_MIN, INT32_MAX}, 0)}});
  // Place and size are listed once here for all controls, which is why the entries of the single
  // controls leave them out. Width and Height take no minimum here; the form's entry gives its
  // own. Like TComponent, TControl has an empty third field and so brings no factory.
  r.Register({"TControl",
              "TComponent",
              {},
              {Place("Left", &TControl::Left, &TControl::SetLeft),
               Place("Top", &TControl::Top, &TControl::SetTop),
               Size("Width", &TControl::Width, &TControl::SetWidth),
               Size("Height", &TControl::Height, &TControl::SetHeight),
               C::String(
                   "Hint", [](TControl& c) { return c.Hint(); },
                   [](TControl& c, std::string v) { c.SetHint(v); }, std::string())}});
  // These calls need TComponent and TControl registered first. Among themselves their order does
  // not matter for parents: the only other parent named is TOpenDialog, which RegisterDialogs
  // registers just before TSaveDialog.
  RegisterForm(r);
  RegisterStandardControls(r);
  RegisterCommonControls(r);
  RegisterDialogs(r);
  RegisterMenus(r);
}

} // namespace jumpersetup

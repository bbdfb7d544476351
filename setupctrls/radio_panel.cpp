#include "setupctrls/radio_panel.h"

#include <algorithm>
#include <string>

#include "platform/menus.h"
#include "platform/published.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/jumpers.h"

namespace jumpersetup {

TRadioPanel::TRadioPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // The platform's panel keeps the control defaults; a panel has the face colour of its own.
  SetColor(clBtnFace);
  SetAnchors(akLeft | akTop);
  FFinalAnchors = akLeft | akTop;
  FInPopup = false;
  // Never show the component name as a caption.
  SetControlStyle(ControlStyle() & ~unsigned(csSetCaption));
  FRadioEnabled = false;
  SetBevelOuter(bvNone);
  SetHeight(100);
  SetWidth(194);
  FLines = std::make_unique<TStringList>();
  FMemoHeight = 58;
  SetVisible(false);
  FDesignHidden = false;
}

TRadioPanel::~TRadioPanel() = default;

void TRadioPanel::SetFinalAnchors(TAnchors value) {
  if (FInPopup) SetAnchors(value);
  FFinalAnchors = value;
}

void TRadioPanel::MoveIntoPopup(TWinControl& Popup) {
  // Shown once it is in the popup: shown inside the main window first, it would show its window
  // there for a moment (Qt asks the server where the pointer is for it) and leave a hole to
  // paint again.
  SetParent(&Popup);
  SetVisible(true);
  SetAnchors(FFinalAnchors);
  FInPopup = true;
}

void TRadioPanel::ShowLinesIn(TMemo& Memo) {
  Memo.Lines().Assign(*FLines);
  FStatusMemo = &Memo;
  FreeNotification(&Memo);
}

void TRadioPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation == opRemove && component == FStatusMemo) FStatusMemo = nullptr;
}

void TRadioPanel::Paint() {
  // A designer's first paint switches Visible off, so the stored panel starts hidden; a later
  // change in the designer stays.
  if (IsDesigning() && !FDesignHidden) {
    SetVisible(false);
    FDesignHidden = true;
  }
  TCustomPanel::Paint();
}

std::string TRadioPanel::AccessibleName() const {
  std::string caption = PanelCaption(*this);
  return caption.empty() ? TCustomPanel::AccessibleName() : caption;
}

namespace {
bool IsDrawing(const TControl* c) {
  return dynamic_cast<const TTwoJumper*>(c) || dynamic_cast<const TThreeJumper*>(c);
}
} // namespace

std::string TRadioPanel::AccessibleNameOf(const TControl& child) const {
  const std::string option = PanelCaption(*this);
  if (dynamic_cast<const TComboBox*>(&child)) return option;
  if (!IsDrawing(&child)) return {};
  // The label nearest to the drawing names it: the one beside it, not the ones over its pins.
  const TRect at = child.BoundsRect();
  const TLabel* nearest = nullptr;
  long best = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const auto* label = dynamic_cast<const TLabel*>(Controls(i));
    if (!label || label->Caption().empty()) continue;
    const TRect r = label->BoundsRect();
    const long dx = std::max({0, r.Left - at.Right, at.Left - r.Right});
    const long dy = std::max({0, r.Top - at.Bottom, at.Top - r.Bottom});
    if (!nearest || dx * dx + dy * dy < best) {
      nearest = label;
      best = dx * dx + dy * dy;
    }
  }
  std::string name = option.empty() ? "jumper" : option + " jumper";
  if (nearest) name += " " + StripHotkey(nearest->Caption());
  return name + ", " + child.AccessibleValue();
}

std::string TRadioPanel::AccessibleDescriptionOf(const TControl& child) const {
  if (!dynamic_cast<const TComboBox*>(&child)) return {};
  std::string text;
  for (const TControl* drawing : Drawings())
    text += (text.empty() ? "" : "; ") + AccessibleNameOf(*drawing);
  return text;
}

void TRadioPanel::DrawingChanged(TControl& drawing) {
  drawing.NotifyAccessible(TAccessibleEvent::NameChange);
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TComboBox*>(Controls(i)))
      Controls(i)->NotifyAccessible(TAccessibleEvent::DescriptionChange);
  // Heard wherever the keyboard is: on the drawing, or on the list that moved it.
  drawing.Announce(drawing.AccessibleName());
}

// --- the keyboard ---

std::vector<TControl*> TRadioPanel::Drawings() const {
  std::vector<TControl*> drawings;
  for (int i = 0; i < ControlCount(); ++i)
    if (IsDrawing(Controls(i)) && Controls(i)->Visible()) drawings.push_back(Controls(i));
  return drawings;
}

bool TRadioPanel::TakesTab() const {
  if (TabStop()) return true;
  if (IsDesigning()) return false;
  for (int i = 0; i < ControlCount(); ++i)
    if (IsDrawing(Controls(i))) return true;
  return false;
}

bool TRadioPanel::ChildTakesFocus(const TControl& child) const {
  return child.Parent() == this && IsDrawing(&child) && child.Visible();
}

TControl* TRadioPanel::FocusedChild() const {
  const std::vector<TControl*> drawings = Drawings();
  if (drawings.empty()) return nullptr;
  const auto at = std::find(drawings.begin(), drawings.end(), FFocused);
  return at != drawings.end() ? *at : drawings.front();
}

void TRadioPanel::KeyDown(unsigned& Key, TShiftState Shift) {
  TCustomPanel::KeyDown(Key, Shift);
  // Keys the list leaves pass by here on their way to the popup: only the panel's own count.
  TControl* at = FocusedChild();
  if (Key == 0 || (Shift & (ssAlt | ssCtrl)) || !at || !Focused()) return;
  if (Key == VK_RETURN || Key == VK_SPACE) {
    Key = 0;
    at->PerformClick(); // nothing for a disabled drawing, as for the pointer
    return;
  }
  if (Key != VK_TAB) return;
  const std::vector<TControl*> drawings = Drawings();
  const auto i = std::find(drawings.begin(), drawings.end(), at) - drawings.begin();
  const auto next = i + ((Shift & ssShift) ? -1 : 1);
  if (next < 0 || next >= static_cast<long>(drawings.size())) return; // on to the next control
  Key = 0;
  InvalidateRect(FocusMarkRect(*at));
  FFocused = drawings[size_t(next)];
  InvalidateRect(FocusMarkRect(*FFocused));
  FFocused->NotifyAccessible(TAccessibleEvent::Focus);
}

void TRadioPanel::PaintOverChildren(TCanvas& canvas) {
  if (!Focused() || !FocusMarksShown() || IsDesigning()) return;
  if (TControl* at = FocusedChild()) PaintFocusMark(canvas, *at);
}

void TRadioPanel::SelectJumper(TTwoJumper* Jumper) {
  bool changed = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (!child->ClassNameIs(TTwoJumper::StaticClassName)) continue;
    auto* jumper = dynamic_cast<TTwoJumper*>(child);
    if (!jumper) continue; // a stranger that merely carries the name
    const bool closed = jumper == Jumper;
    if (jumper->Closed() != closed) changed = true;
    jumper->SetClosed(closed);
  }
  if (changed) Fire(OnRadioChange, Jumper);
}

void RegisterRadioPanel() {
  using namespace published;
  using P = Published<TRadioPanel>;
  TClassRegistry::Instance().Register(
      {"TRadioPanel", "TControl", Factory<TRadioPanel>(),
       Join({{P::Boolean(
                  "RadioEnabled", [](TRadioPanel& p) { return p.RadioEnabled(); },
                  [](TRadioPanel& p, bool v) { p.SetRadioEnabled(v); }, false),
              P::Strings(
                  "Lines.Strings", [](TRadioPanel& p) { return p.Lines().Items(); },
                  [](TRadioPanel& p, std::vector<std::string> v) {
                    TStringList lines;
                    lines.SetItems(std::move(v));
                    p.SetLines(lines);
                  }),
              P::Integer(
                  "MemoHeight", [](TRadioPanel& p) { return p.MemoHeight(); },
                  [](TRadioPanel& p, int64_t v) { p.SetMemoHeight(int(v)); }, {0, MaxPixels}, 58),
              Align(),
              P::Set(
                  "FinalAnchors", kAnchors, [](TRadioPanel& p) { return p.FinalAnchors(); },
                  [](TRadioPanel& p, int64_t v) { p.SetFinalAnchors(TAnchors(v)); },
                  akLeft | akTop)},
             // Declared bvRaised while the constructor sets bvNone: neither value may be left out.
             Bevels(std::nullopt),
             {BiDiMode()},
             PanelBorder(),
             {Color(clBtnFace)},
             Constraints(),
             {Ctl3D(),
              Enabled(),
              FullRepaint(),
              ParentBiDiMode(),
              ParentColor(false),
              ParentCtl3D(),
              ParentFont(),
              ParentShowHint(),
              PopupMenu(),
              ShowHint(),
              TabOrder(),
              TabStop(),
              Visible(false),
              P::Event("OnRadioChange", [](TRadioPanel& p, THandler h) { p.OnRadioChange = h; }),
              P::Event("OnActivate", [](TRadioPanel& p, THandler h) { p.OnActivate = h; }),
              P::Event("OnDeactivate", [](TRadioPanel& p, THandler h) { p.OnDeactivate = h; }),
              OnCanResize(),
              OnClick(),
              OnConstrainedResize(),
              OnDblClick(),
              OnEnter(),
              OnExit()},
             MouseEvents(),
             {OnResize()}})});
}

} // namespace jumpersetup

/*
 * Implements a label that paints itself and the button, edit, check box, spin edit, combo box and
 * memo, which are window controls. Their properties live in the control, not in the peer: setters
 * store a value and forward it if a peer exists, and InitializePeer replays the stored values to a
 * new peer. Input travels the other way through the User methods, which store what the peer
 * reports and then fire the events. The button differs in that it reports its default and cancel
 * roles to its form.
 */
#include "platform/stdctrls.h"

#include <algorithm>
#include <limits>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

// Both roles may be set at once; 0 means the button has neither.
TButtonRoles RolesOf(const TButton& button) {
  return (button.Default() ? brDefault : 0u) | (button.Cancel() ? brCancel : 0u);
}

} // namespace

// --- TLabel ---

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle |= csOpaque | csReplicatable;
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TLabel::CaptionChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

// CanAutoSize refuses while the label is loading, so the size is settled here, after the inherited
// step.
void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

// The label does not own the control. It registers for notice of the control's removal, and gives
// up the old registration first so that only the current control is watched.
void TLabel::SetFocusControl(TWinControl* value) {
  if (value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = value;
  if (value) value->FreeNotification(this);
}

const TControl* TLabel::NamedControl() const {
  return FFocusControl;
}

// Clears the pointer when the watched control goes, so NamedControl does not hand out a control
// that no longer exists.
void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// The text is measured once the label stands on a window that exists. Measuring looks the font
// up, and a label on a window not shown yet (a hidden panel, a window shown later) need not have
// its font looked up before the first picture: it is measured when that window is made.
bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
  if (IsLoading() || !TextBackend() || !Parent() || !Parent()->HandleAllocated()) return false;
  TCanvas measure;
  measure.Font().Assign(Font());
  // A blank stands in for an empty caption, so the label keeps the height of a line of text.
  const std::string& text = Caption().empty() ? std::string(" ") : Caption();
  int width = measure.TextWidth(text);
  newHeight = measure.TextHeight(text);
  // Aligned this way, the label takes only its height from the text; newWidth stays as the caller
  // passed it.
  if (Align() == alTop || Align() == alBottom || Align() == alClient) return true;
  // A right-aligned label grows to the left, keeping its right edge.
  if (FAlignment == taRightJustify) SetLeft(Left() + Width() - width);
  // For a right-justified label the left edge has just moved: at left 100 and width 65, a text 40
  // wide gives left 125, and the right edge stays at 165.
  newWidth = width;
  return true;
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect area = ClientRect();
  if (!FTransparent) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(area);
  }
  // The background is already filled by now, so a caption that became empty leaves no old text
  // behind.
  if (Caption().empty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  // Over a background of its own the text must read on it; a transparent label's background is
  // whatever lies beneath, so its colour stays as given.
  if (!FTransparent) canvas.Font().SetColor(ReadableTextColor(Font().Color(), Color()));
  // Measured after the font is assigned, since the offsets depend on it. In an area 100 wide, a
  // text 40 wide starts at 30 when centred and at 60 when right-justified; a text wider than the
  // area gets a negative start.
  int width = canvas.TextWidth(Caption());
  int height = canvas.TextHeight(Caption());
  int x = 0;
  if (FAlignment == taCenter) x = (area.Width() - width) / 2;
  if (FAlignment == taRightJustify) x = area.Width() - width;
  int y = 0;
  if (FLayout == tlCenter) y = (area.Height() - height) / 2;
  if (FLayout == tlBottom) y = area.Height() - height;
  canvas.TextOut(x, y, Caption());
}

// --- TButton ---

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  RolesChanged();
}

void TButton::SetCancel(bool value) {
  if (value == FCancel) return;
  FCancel = value;
  RolesChanged();
}

// Sends 0 as well, so the form learns when a button gives up its roles. Without a form nothing is
// sent, and the flags wait for PlacedOnForm.
void TButton::RolesChanged() {
  if (TForm* form = GetParentForm()) form->SetButtonRoles(this, RolesOf(*this));
}

// Reports flags that were set before the button had a form; a button without roles has nothing to
// report.
void TButton::PlacedOnForm(TForm& form) {
  if (TButtonRoles roles = RolesOf(*this)) form.SetButtonRoles(this, roles);
}

// --- TEdit ---

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
}

IEditPeer* TEdit::EditPeer() const {
  return dynamic_cast<IEditPeer*>(Peer());
}

void TEdit::InitializePeer() {
  TWinControl::InitializePeer();
  IEditPeer* peer = EditPeer();
  peer->SetReadOnly(FReadOnly);
  peer->SetMaxLength(FMaxLength);
  peer->SetEditText(FText);
}

void TEdit::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  if (IEditPeer* peer = EditPeer()) peer->SetEditText(value);
}

void TEdit::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  if (IEditPeer* peer = EditPeer()) peer->SetReadOnly(value);
}

// The limit goes to the peer only; FText is not shortened to fit it.
void TEdit::SetMaxLength(int value) {
  if (value < 0) throw EComponentError("a maximum length cannot be negative");
  if (value == FMaxLength) return;
  FMaxLength = value;
  if (IEditPeer* peer = EditPeer()) peer->SetMaxLength(value);
}

void TEdit::SelectAll() {
  if (IEditPeer* peer = EditPeer()) peer->SelectAll();
}

// The text comes from the peer, so it is not sent back. It is stored before the event, so a
// handler reading the text sees the new one.
void TEdit::UserEdited(const std::string& text) {
  FText = text;
  Fire(OnChange, this);
}

// --- TCheckBox ---

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::InitializePeer() {
  TWinControl::InitializePeer();
  dynamic_cast<ICheckBoxPeer*>(Peer())->SetChecked(FChecked);
}

void TCheckBox::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  if (auto* peer = dynamic_cast<ICheckBoxPeer*>(Peer())) peer->SetChecked(value);
}

// The new state is stored first, so whatever Click runs reads it. SetChecked, by contrast, does
// not call Click.
void TCheckBox::UserToggled(bool checked) {
  FChecked = checked;
  Click();
}

// --- TSpinEdit ---

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 22);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

ISpinEditPeer* TSpinEdit::SpinPeer() const {
  return dynamic_cast<ISpinEditPeer*>(Peer());
}

// Equal limits mean no limit at all. Otherwise the two are put in order first, because std::clamp
// requires low not to exceed high: with limits 10 and 0, 15 becomes 10 and -3 becomes 0.
int TSpinEdit::Limited(int value) const {
  if (FMinValue == FMaxValue) return value;
  return std::clamp(value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::InitializePeer() {
  TWinControl::InitializePeer();
  LimitsChanged();
  SpinPeer()->SetIncrement(FIncrement);
}

// Fits the value to the new limits at once, without firing OnChange. Limits set one by one each
// take effect: from 0 and 0 with value 15, setting the minimum to 10 gives the range 0 to 10 and
// the value 10, and a maximum of 20 set next does not bring 15 back. Set both limits before the
// value.
void TSpinEdit::LimitsChanged() {
  FValue = Limited(FValue);
  ISpinEditPeer* peer = SpinPeer();
  if (!peer) return;
  if (FMinValue == FMaxValue)
    peer->SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  else
    peer->SetRange(std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
  // Sent after the range, so the peer does not judge the value by its old limits.
  peer->SetValue(FValue);
}

void TSpinEdit::SetValue(int value) {
  // Limited before the comparison, so asking for 25 when the value already stands at a maximum of
  // 20 changes nothing.
  value = Limited(value);
  if (value == FValue) return;
  FValue = value;
  if (ISpinEditPeer* peer = SpinPeer()) peer->SetValue(value);
}

void TSpinEdit::SetMinValue(int value) {
  if (value == FMinValue) return;
  FMinValue = value;
  LimitsChanged();
}

void TSpinEdit::SetMaxValue(int value) {
  if (value == FMaxValue) return;
  FMaxValue = value;
  LimitsChanged();
}

void TSpinEdit::SetIncrement(int value) {
  if (value < 1) throw EComponentError("a spin edit's increment must be at least 1");
  if (value == FIncrement) return;
  FIncrement = value;
  if (ISpinEditPeer* peer = SpinPeer()) peer->SetIncrement(value);
}

void TSpinEdit::UserChanged(int value) {
  // Setters store FValue before they call the peer, so a peer that reports such a value back stops
  // here and no OnChange fires.
  if (value == FValue) return;
  FValue = value;
  Fire(OnChange, this);
}

// --- TComboBox ---

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
  // Runs when the item list changes. An index past the new end is dropped: index 3 in a list cut
  // to three items becomes -1. FText is kept, and with no item selected it is sent again after the
  // items.
  FItems.OnChange = [this](TObject*) {
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    if (auto* peer = ComboPeer()) {
      peer->SetItems(FItems.Items());
      peer->SetItemIndex(FItemIndex);
      if (FItemIndex < 0) peer->SetEditText(FText);
    }
  };
}

IComboBoxPeer* TComboBox::ComboPeer() const {
  return dynamic_cast<IComboBoxPeer*>(Peer());
}

void TComboBox::InitializePeer() {
  TWinControl::InitializePeer();
  auto* peer = ComboPeer();
  peer->SetEditable(FStyle != csDropDownList);
  peer->SetItems(FItems.Items());
  // The index counts into the items, so these must be there first. The text is sent only when no
  // item is selected to supply it.
  peer->SetItemIndex(FItemIndex);
  if (FItemIndex < 0) peer->SetEditText(FText);
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // A choice among the items only holds no other text.
  if (value == csDropDownList && FItemIndex < 0) FText.clear();
  if (auto* peer = ComboPeer()) {
    peer->SetEditable(value != csDropDownList);
    peer->SetItemIndex(FItemIndex);
    if (FItemIndex < 0) peer->SetEditText(FText);
  }
}

// Any index outside the list selects nothing and empties the text, so 5 in a list of five items
// acts as -1. No event fires from here.
void TComboBox::SetItemIndex(int value) {
  if (value < -1 || value >= FItems.Count()) value = -1;
  FItemIndex = value;
  FText = value >= 0 ? FItems[value] : std::string();
  if (auto* peer = ComboPeer()) peer->SetItemIndex(value);
}

// Text that names an item selects it. Other text is kept with index -1 when the box is editable,
// but becomes empty in csDropDownList style.
void TComboBox::SetText(const std::string& value) {
  FItemIndex = FItems.IndexOf(value);
  FText = FItemIndex < 0 && FStyle == csDropDownList ? std::string() : value;
  if (auto* peer = ComboPeer()) {
    peer->SetItemIndex(FItemIndex);
    peer->SetEditText(FText);
  }
}

// Index and text are compared together: with typed text and index -1, a report of -1 still counts
// as a change, because the text becomes empty. OnChange then fires without OnSelect.
void TComboBox::UserSelected(int index) {
  index = index >= 0 && index < FItems.Count() ? index : -1;
  std::string text = index >= 0 ? FItems[index] : std::string();
  // The item already shown, chosen again: an editable box reports the item its typed text names
  // once more as it loses the focus, even while its window goes.
  if (index == FItemIndex && text == FText) return;
  FItemIndex = index;
  FText = std::move(text);
  Fire(OnChange, this);
  // The index is read again after OnChange, so if a handler has cleared the selection, OnSelect
  // does not fire.
  if (FItemIndex >= 0) Fire(OnSelect, this);
}

void TComboBox::UserEdited(const std::string& text) {
  FText = text;
  // Only text that names an item exactly selects it.
  FItemIndex = -1;
  for (int i = 0; i < FItems.Count(); ++i)
    if (FItems[i] == text) FItemIndex = i;
  Fire(OnChange, this);
}

// --- TMemo ---

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
  // Passes changes made by the program on to the peer. While FFromUser is set the change came from
  // the peer itself, and sending it back would overwrite the text being edited.
  FLines.OnChange = [this](TObject*) {
    if (Peer() && !FFromUser) Peer()->SetText(FLines.Text());
  };
}

IMemoPeer* TMemo::MemoPeer() const {
  return dynamic_cast<IMemoPeer*>(Peer());
}

void TMemo::InitializePeer() {
  TWinControl::InitializePeer();
  MemoPeer()->SetReadOnly(FReadOnly);
  MemoPeer()->SetVerticalScrollBar(FScrollBars == ssVertical || FScrollBars == ssBoth);
  MemoPeer()->SetWantTabs(FWantTabs);
  Peer()->SetText(FLines.Text());
}

void TMemo::SetReadOnly(bool value) {
  FReadOnly = value;
  if (auto* peer = MemoPeer()) peer->SetReadOnly(value);
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  if (auto* peer = MemoPeer()) peer->SetVerticalScrollBar(value == ssVertical || value == ssBoth);
}

void TMemo::SetWantTabs(bool value) {
  if (value == FWantTabs) return;
  FWantTabs = value;
  if (auto* peer = MemoPeer()) peer->SetWantTabs(value);
}

void TMemo::UserEdited(const std::string& text) {
  FFromUser = true;
  FLines.SetText(text);
  // Reset before OnChange fires, so lines that a handler changes do reach the peer.
  FFromUser = false;
  Fire(OnChange, this);
}

} // namespace jumpersetup

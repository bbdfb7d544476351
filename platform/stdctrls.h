#pragma once
// Standard controls: label, button, edit, check box, spin edit, combo box and memo.
// The ones that take text or a choice tell OnChange (OnClick for a check box) of the user's own
// changes only, never of the program's.

#include <string>

#include "platform/controls.h"
#include "platform/enum_names.h"

namespace jumpersetup {

enum TTextLayout { tlTop, tlCenter, tlBottom };
inline constexpr TEnumName<TTextLayout> TextLayoutNames[] = {
    T_ENUM_NAME(tlTop), T_ENUM_NAME(tlCenter), T_ENUM_NAME(tlBottom)};
static_assert(NamesEveryValue(TextLayoutNames, tlBottom));

class TLabel : public TGraphicControl {
  T_CLASS(TLabel)
public:
  explicit TLabel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Loaded() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }
  // The control the label stands for: a screen reader calls it by the label's caption (an edit
  // has no caption of its own). Cleared when that control is freed.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);
  const TControl* NamedControl() const override;

protected:
  void CaptionChanged() override;
  void FontChanged() override;
  void ParentWindowCreated() override { AdjustSize(); }
  void Notification(TComponent* component, TOperation operation) override;

private:
  TWinControl* FFocusControl = nullptr;
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
  TTextLayout FLayout = tlTop;
};

class TButton : public TWinControl {
  T_CLASS(TButton)
public:
  explicit TButton(TComponent* AOwner);
  // The default button answers Enter, the cancel button Esc, anywhere in its form; a focused
  // button answers Enter itself.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value);
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Button; }
  bool ClicksOnEnter() const override { return true; }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Button; }
  void PlacedOnForm(TForm& form) override;

private:
  void RolesChanged();
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
};

// A single line of text the user types. OnChange comes at each change the user makes; Enter
// (VK_RETURN in OnKeyDown, which may take it from the form's default button) or leaving the edit
// (OnExit) tells a program when the user is done.
class TEdit : public TWinControl {
  T_CLASS(TEdit)
public:
  explicit TEdit(TComponent* AOwner);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  // The most characters the user may type; 0 for no limit. The program's own text is not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  // Selects the whole text, as for typing over it.
  void SelectAll();
  TNotifyEvent OnChange;

  // Called by the window system layer when the user edits the text.
  void UserEdited(const std::string& text);

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Edit; }
  void InitializePeer() override;

private:
  IEditPeer* EditPeer() const;
  std::string FText;
  bool FReadOnly = false;
  int FMaxLength = 0;
};

// A box the user ticks or clears, by a click or Space; OnClick tells of it.
class TCheckBox : public TWinControl {
  T_CLASS(TCheckBox)
public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);

  // Called by the window system layer when the user ticks or clears the box.
  void UserToggled(bool checked);

protected:
  TPeerKind PeerKind() const override { return TPeerKind::CheckBox; }
  void InitializePeer() override;

private:
  bool FChecked = false;
};

// A whole number the user types, or steps by Increment with the arrows beside it and the Up and
// Down keys. While MinValue and MaxValue differ, the value stays within them; equal (both 0 by
// default), they set no limit.
class TSpinEdit : public TWinControl {
  T_CLASS(TSpinEdit)
public:
  explicit TSpinEdit(TComponent* AOwner);
  int Value() const { return FValue; }
  void SetValue(int value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value);
  // Fires at each change the user makes, each digit typed included.
  TNotifyEvent OnChange;

  // Called by the window system layer when the user changes the number.
  void UserChanged(int value);

protected:
  TPeerKind PeerKind() const override { return TPeerKind::SpinEdit; }
  void InitializePeer() override;

private:
  ISpinEditPeer* SpinPeer() const;
  int Limited(int value) const;
  void LimitsChanged();
  int FValue = 0;
  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
};

// csDropDown: a list with a text the user may type in; csDropDownList: a choice among the items
// only; csSimple is kept for descriptions and shows as csDropDown.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
inline constexpr TEnumName<TComboBoxStyle> ComboBoxStyleNames[] = {
    T_ENUM_NAME(csDropDown), T_ENUM_NAME(csSimple), T_ENUM_NAME(csDropDownList)};
static_assert(NamesEveryValue(ComboBoxStyleNames, csDropDownList));

class TComboBox : public TWinControl {
  T_CLASS(TComboBox)
public:
  explicit TComboBox(TComponent* AOwner);
  TStrings& Items() { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  // Selects an item (-1 for none) without firing OnChange.
  void SetItemIndex(int value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }

  // Fires only for the user's own changes: a text typed, or another item chosen.
  TNotifyEvent OnChange;
  // Fires after OnChange when the user chose an item from the list, not when a text typed
  // happens to name one: a program may take a choice at once and a text when it is done.
  TNotifyEvent OnSelect;

  // Called by the window system layer when the user picks an item or edits the text.
  void UserSelected(int index);
  void UserEdited(const std::string& text);

protected:
  TPeerKind PeerKind() const override { return TPeerKind::ComboBox; }
  void InitializePeer() override;

private:
  IComboBoxPeer* ComboPeer() const;
  TStrings FItems;
  int FItemIndex = -1;
  std::string FText;
  TComboBoxStyle FStyle = csDropDown;
  int FItemHeight = 13;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
inline constexpr TEnumName<TScrollStyle> ScrollStyleNames[] = {
    T_ENUM_NAME(ssNone), T_ENUM_NAME(ssHorizontal), T_ENUM_NAME(ssVertical), T_ENUM_NAME(ssBoth)};
static_assert(NamesEveryValue(ScrollStyleNames, ssBoth));

class TMemo : public TWinControl {
  T_CLASS(TMemo)
public:
  explicit TMemo(TComponent* AOwner);
  TStrings& Lines() { return FLines; }
  std::string Text() const { return FLines.Text(); }
  void SetText(const std::string& value) { FLines.SetText(value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  // Whether Tab types a tab into the text; off, as by default, Tab moves the focus on.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value);
  // Fires at each change the user makes to the lines.
  TNotifyEvent OnChange;

  // Called by the window system layer when the user edits the text.
  void UserEdited(const std::string& text);
  std::string AccessibleName() const override { return NameOrFormCaption(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Memo; }
  void InitializePeer() override;
  IMemoPeer* MemoPeer() const;

private:
  TStrings FLines;
  bool FReadOnly = false;
  TScrollStyle FScrollBars = ssNone;
  bool FWantTabs = false;
  bool FFromUser = false;
};

} // namespace jumpersetup

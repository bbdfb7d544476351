#pragma once
// Standard controls: label, button, combo box, memo and status bar.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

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

protected:
  void CaptionChanged() override;
  void FontChanged() override;
  void ParentWindowCreated() override { AdjustSize(); }

private:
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
  void SetDefault(bool value) { FDefault = value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Button; }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Button; }

private:
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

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
  void SetStyle(TComboBoxStyle value) { FStyle = value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }

  // Fires only for the user's own changes.
  TNotifyEvent OnChange;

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
  bool FFromUser = false;
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One panel of a status bar: an item of its Panels collection.
class TStatusPanel : public TObject {
  T_CLASS(TStatusPanel)
public:
  std::string Text;
  int Width = 50;
  TStatusPanelBevel Bevel = pbLowered;
};

class TStatusBar : public TWinControl {
  T_CLASS(TStatusBar)
public:
  explicit TStatusBar(TComponent* AOwner);
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel& Panels(int index) { return *FPanels.at(index); }
  TStatusPanel& AddPanel();
  void ClearPanels();
  void SetPanelText(int index, const std::string& text);
  std::string AccessibleName() const override { return NameOrFormCaption(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::StatusBar; }
  void InitializePeer() override;

private:
  void PanelsChanged();
  std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

#pragma once
// The container of one configuration option: its controls, the lines that explain it, and a
// radio operation that makes its two-pin jumpers a group with exactly one closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/custom_panel.h"

namespace jumpersetup {

class TMemo;
class TTwoJumper;

using TRadioPanelChangeEvent = std::function<void(TObject* Sender)>;

class TRadioPanel : public TCustomPanel {
  T_CLASS(TRadioPanel)
public:
  explicit TRadioPanel(TComponent* AOwner);
  ~TRadioPanel() override;

  bool RadioEnabled() const { return FRadioEnabled; }
  void SetRadioEnabled(bool value) { FRadioEnabled = value; }
  TStrings& Lines() { return *FLines; }
  const TStrings& Lines() const { return *FLines; }
  // The panel keeps its own copy.
  void SetLines(const TStrings& value) { FLines->Assign(value); }
  // Height of the status memo the popup puts under the panel.
  int MemoHeight() const { return FMemoHeight; }
  void SetMemoHeight(int value) { FMemoHeight = value; }
  // The anchors the panel takes inside its popup; until then they are only kept.
  TAnchors FinalAnchors() const { return FFinalAnchors; }
  void SetFinalAnchors(TAnchors value);

  void Paint() override;
  // Closes Jumper and opens every other two-pin jumper on the panel; OnRadioChange fires once,
  // with Jumper as Sender, when any of them changed.
  void SelectJumper(TTwoJumper* Jumper);

  // A screen reader knows the panel, and its list, by the option's caption, and a jumper drawing
  // by the option, the label nearest to it and its setting ("Clock Rate jumper COM, left
  // pair"); the list is described by the drawings it sets.
  std::string AccessibleName() const override;
  std::string AccessibleNameOf(const TControl& child) const override;
  std::string AccessibleDescriptionOf(const TControl& child) const override;
  // A drawing's setting changed: its name and the lists' descriptions say the new one, and a
  // reader hears it as news, wherever the keyboard is.
  void DrawingChanged(TControl& drawing);

  // The keyboard reaches the jumper drawings after the list: Tab stops at the panel, which holds
  // the focus for its first drawing (Tab and shift+Tab step to the others), shows a focus mark
  // outside it, and clicks it on Space or Enter as the pointer does.
  bool TakesTab() const override;
  bool ChildrenTabFirst() const override { return true; }
  bool ChildTakesFocus(const TControl& child) const override;
  TControl* FocusedChild() const override;

  TRadioPanelChangeEvent OnRadioChange;
  // Never fired by the panel: the popup that takes the panel adopts them as its own.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // The popup takes the panel: the panel stands in it, shown, with its final anchors, for the
  // rest of the run. The owner stays.
  void MoveIntoPopup(TWinControl& Popup);
  bool InPopup() const { return FInPopup; }
  // The popup's memo under the panel shows the panel's lines; the popup owns it.
  void ShowLinesIn(TMemo& Memo);
  TMemo* StatusMemo() const { return FStatusMemo; }

protected:
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(unsigned& Key, TShiftState Shift) override;
  void PaintOverChildren(TCanvas& canvas) override;

private:
  // The jumper drawings shown on the panel, in child order.
  std::vector<TControl*> Drawings() const;

  TControl* FFocused = nullptr; // the drawing the keyboard is on; checked against the children
  bool FRadioEnabled = false;
  std::unique_ptr<TStringList> FLines;
  TMemo* FStatusMemo = nullptr; // cleared when the memo goes
  int FMemoHeight = 58;
  bool FDesignHidden = false;
  TAnchors FFinalAnchors = akLeft | akTop;
  bool FInPopup = false;
};

// Registers TRadioPanel with the description registry.
void RegisterRadioPanel();

} // namespace jumpersetup

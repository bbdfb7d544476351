#pragma once
// The container of one configuration option: its controls, the lines that explain it, and a
// radio operation that makes its two-pin jumpers a group with exactly one closed.

#include <functional>
#include <memory>

#include "platform/classes.h"
#include "platform/controls.h"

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
  // by the option and the label nearest to it ("Clock Rate jumper COM").
  std::string AccessibleName() const override;
  std::string AccessibleNameOf(const TControl& child) const override;

  TRadioPanelChangeEvent OnRadioChange;
  // Never fired by the panel: the popup that takes the panel adopts them as its own.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // The status memo of the popup holding the panel; the popup owns it.
  TMemo* FStatusMemo = nullptr;
  // Set by the popup once it has taken the panel.
  bool FInPopup = false;

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  bool FRadioEnabled = false;
  std::unique_ptr<TStringList> FLines;
  int FMemoHeight = 58;
  bool FDesignHidden = false;
  TAnchors FFinalAnchors = akLeft | akTop;
};

// Registers TRadioPanel with the description registry.
void RegisterRadioPanel();

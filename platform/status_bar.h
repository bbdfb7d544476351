#pragma once
// A status bar: a band at the foot of a window showing texts in panels side by side.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace jumpersetup {

class TStatusBar;

// One panel of a status bar: an item of its Panels collection. Its Width holds for every panel
// but the last, which takes the rest of the bar.
class TStatusPanel : public TObject {
  T_CLASS(TStatusPanel)
public:
  explicit TStatusPanel(TStatusBar* bar) : FBar(bar) {}
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel value);

private:
  TStatusBar* FBar;
  std::string FText;
  int FWidth = 50;
  TStatusPanelBevel FBevel = pbLowered;
};

class TStatusBar : public TWinControl {
  T_CLASS(TStatusBar)
public:
  explicit TStatusBar(TComponent* AOwner);
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel& Panels(int index) { return *FPanels.at(index); }
  TStatusPanel& AddPanel();
  void ClearPanels();
  void SetPanelText(int index, const std::string& text) { FPanels.at(index)->SetText(text); }
  std::string AccessibleName() const override { return NameOrFormCaption(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::StatusBar; }
  void InitializePeer() override;

private:
  friend class TStatusPanel;
  void PanelsChanged();
  std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

} // namespace jumpersetup

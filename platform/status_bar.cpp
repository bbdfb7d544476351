/*
 * Holds a status bar's panels and mirrors them to its peer. Every panel change ends in
 * PanelsChanged, which sends the whole list afresh; without a peer it does nothing, and
 * InitializePeer calls it again once there is one.
 */
#include "platform/status_bar.h"

#include "platform/backend.h"
#include "platform/sysutils.h"

namespace jumpersetup {

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
}

void TStatusPanel::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  FBar->PanelsChanged();
}

void TStatusPanel::SetWidth(int value) {
  if (value < 0) throw EComponentError("a status panel's width cannot be negative");
  if (value == FWidth) return;
  FWidth = value;
  FBar->PanelsChanged();
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  if (value == FBevel) return;
  FBevel = value;
  FBar->PanelsChanged();
}

// Each panel is allocated on its own, so the returned reference outlives later additions to the
// list; ClearPanels ends it.
TStatusPanel& TStatusBar::AddPanel() {
  FPanels.push_back(std::make_unique<TStatusPanel>(this));
  PanelsChanged();
  return *FPanels.back();
}

void TStatusBar::ClearPanels() {
  FPanels.clear();
  PanelsChanged();
}

void TStatusBar::InitializePeer() {
  TWinControl::InitializePeer();
  PanelsChanged();
}

void TStatusBar::PanelsChanged() {
  auto* peer = dynamic_cast<IStatusBarPeer*>(Peer());
  if (!peer) return;
  std::vector<TStatusPanelShown> panels;
  for (const auto& panel : FPanels)
    panels.push_back({panel->Text(), panel->Width(), panel->Bevel()});
  // An empty list is sent too, which is how ClearPanels reaches the peer.
  peer->SetPanels(panels);
}

} // namespace jumpersetup

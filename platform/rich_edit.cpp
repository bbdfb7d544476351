/*
 * Keeps a rich-text control's read-only flag, scroll bar choice and parsed runs in the control
 * itself, so they can be set before any peer exists. Setters store the value, then pass it on if a
 * peer is there. InitializePeer later hands a new peer everything stored so far.
 */
#include "platform/rich_edit.h"

#include "platform/backend.h"

namespace jumpersetup {

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
}

IRichEditPeer* TRichEdit::RichPeer() const {
  return dynamic_cast<IRichEditPeer*>(Peer());
}

void TRichEdit::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  if (auto* peer = RichPeer()) peer->SetReadOnly(value);
}

void TRichEdit::SetScrollBars(TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  // The peer hears only of a vertical bar, so any other style gives false.
  if (auto* peer = RichPeer()) peer->SetVerticalScrollBar(value == ssVertical || value == ssBoth);
}

void TRichEdit::LoadRichText(const std::string& rtf) {
  FRuns = ReadRichText(rtf);
  if (auto* peer = RichPeer()) peer->SetRuns(FRuns);
}

void TRichEdit::InitializePeer() {
  TWinControl::InitializePeer();
  auto* peer = RichPeer();
  peer->SetReadOnly(FReadOnly);
  peer->SetVerticalScrollBar(FScrollBars == ssVertical || FScrollBars == ssBoth);
  peer->SetRuns(FRuns);
}

} // namespace jumpersetup

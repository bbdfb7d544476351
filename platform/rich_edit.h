#pragma once
// A rich-text control: shows text in runs, each with its own font, size, weight, slant, underline
// and colour, as read from RTF by the reader in rich_text.h.

#include <string>
#include <vector>

#include "platform/rich_text.h"
#include "platform/stdctrls.h"

namespace jumpersetup {

class TRichEdit : public TWinControl {
  T_CLASS(TRichEdit)
public:
  explicit TRichEdit(TComponent* AOwner);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  // Replaces the content with what `rtf` holds; bad RTF shows what could be read of it.
  void LoadRichText(const std::string& rtf);
  const std::vector<TRichRun>& Runs() const { return FRuns; }
  std::string Text() const { return RichPlainText(FRuns); }
  std::string AccessibleName() const override { return NameOrFormCaption(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::RichEdit; }
  void InitializePeer() override;

private:
  IRichEditPeer* RichPeer() const;
  std::vector<TRichRun> FRuns;
  bool FReadOnly = false;
  TScrollStyle FScrollBars = ssNone;
};

} // namespace jumpersetup

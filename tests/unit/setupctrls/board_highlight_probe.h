/*
 * Static accessors that let tests set a highlight's two display flags directly and read its
 * private fields, and a popup's, without copying the images or strings.
 */
#pragma once
// What the tests read of a highlight's and a popup's private state.

#include <string>

#include "setupctrls/board_highlight.h"

namespace jumpersetup {

struct TBoardHighlightProbe {
  // Writes the fields only, so a test must paint the board afterwards to see the image chosen:
  // neither flag gives plain, either one lit, both hot.
  static void SetState(TBoardHighlight& h, bool lit, bool popupActive) {
    h.FLit = lit;
    h.FPopupActive = popupActive;
  }
  static bool Lit(const TBoardHighlight& h) { return h.FLit; }
  static bool PopupActive(const TBoardHighlight& h) { return h.FPopupActive; }
  static bool Pinned(const TBoardHighlight& h) { return h.FPinned; }
  static TPopupForm* Popup(const TBoardHighlight& h) { return h.FPopup; }
  static bool CloseOnLeave(const TPopupForm& p) { return p.FCloseOnLeave; }
  // The pointer is dereferenced unchecked, so the bitmap must exist; the tests paint the board
  // first.
  static const TBitmap& Plain(const TBoardHighlight& h) { return *h.FPlainBitmap; }
  static const TBitmap& LitImage(const TBoardHighlight& h) { return *h.FLitBitmap; }
  static const TBitmap& Hot(const TBoardHighlight& h) { return *h.FHotBitmap; }
  static TMainMenu* BoardMenu(const TBoardHighlight& h) { return h.FBoardMenu; }
  static bool Prepared(const TBoardHighlight& h) { return h.FPrepared; }
  static const std::string& PopupCaption(const TBoardHighlight& h) { return h.FPopupCaption; }
  static const std::string& TitleIdent(const TBoardHighlight& h) { return h.FTitleIdent; }
};

} // namespace jumpersetup

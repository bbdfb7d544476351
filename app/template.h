#pragma once
// The program's one main window. Everything on it comes from its stored description.

#include "platform/forms.h"
#include "platform/menus.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"

class TMainForm : public TForm {
  T_CLASS(TMainForm)
public:
  // Builds the window from its embedded description.
  explicit TMainForm(TComponent* AOwner);

  // The components of the description, in declaration order; the description reader sets them.
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TMenuItem* Howtousethisprogram1 = nullptr;
  TMenuItem* Exit2 = nullptr;
  TMenuItem* TechnicalSupport1 = nullptr;
  TBoardImage* BoardImage1 = nullptr;
  TBoardHighlight* TermoutHighlight1 = nullptr;
  TBoardHighlight* TerminHighlight1 = nullptr;
  TBoardHighlight* ClockHighlight = nullptr;
  TBoardHighlight* TermoutHighlight0 = nullptr;
  TBoardHighlight* TerminHighlight0 = nullptr;
  TBoardHighlight* BoardHighlight1 = nullptr;
  TBoardHighlight* BoardHighlight2 = nullptr;
  TBoardHighlight* BoardHighlight3 = nullptr;
  TBoardHighlight* BoardHighlight4 = nullptr;
  TBoardHighlight* BoardHighlight5 = nullptr;
  TBoardHighlight* BoardHighlight6 = nullptr;
  TBoardHighlight* BoardHighlight7 = nullptr;

  // Published handlers.
  void Exit2Click(TObject* Sender);
};

extern TMainForm* MainForm;

// Registers the main window's class, its component references and its handlers with the
// description reader.
void RegisterMainForm();

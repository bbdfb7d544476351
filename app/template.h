#pragma once
// The program's one main window. Everything on it comes from its stored description; the
// handlers keep each option's list and jumper drawing in step.

#include <string>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

class TMainForm : public TForm {
  T_CLASS(TMainForm)
public:
  // Builds the window from its embedded description.
  explicit TMainForm(TComponent* AOwner);
  // Builds the window from the given description of it.
  TMainForm(TComponent* AOwner, const std::string& Description);

  // The components of the description, in declaration order; the description reader sets them.
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TMenuItem* Howtousethisprogram1 = nullptr;
  TMenuItem* Exit2 = nullptr;
  TMenuItem* TechnicalSupport1 = nullptr;
  TBoardImage* BoardImage1 = nullptr;
  TRadioPanel* ClockPanel = nullptr;
  TThreeJumper* ClockJumper = nullptr;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  TComboBox* ClockBox = nullptr;
  TBoardHighlight* TermoutHighlight1 = nullptr;
  TBoardHighlight* TerminHighlight1 = nullptr;
  TBoardHighlight* ClockHighlight = nullptr;
  TLabel* Label1 = nullptr;
  TRadioPanel* TerminateInPanel = nullptr;
  TTwoJumper* TerminateInJumper = nullptr;
  TLabel* Label22 = nullptr;
  TComboBox* TerminateInBox = nullptr;
  TRadioPanel* TermoutPanel = nullptr;
  TTwoJumper* TermoutJumper = nullptr;
  TLabel* Label21 = nullptr;
  TComboBox* TermoutBox = nullptr;
  TSetupSupporter* SetSup = nullptr;
  TBoardHighlight* TermoutHighlight0 = nullptr;
  TBoardHighlight* TerminHighlight0 = nullptr;
  TBoardHighlight* BoardHighlight1 = nullptr;
  TBoardHighlight* BoardHighlight2 = nullptr;
  TBoardHighlight* BoardHighlight3 = nullptr;
  TBoardHighlight* BoardHighlight4 = nullptr;
  TBoardHighlight* BoardHighlight5 = nullptr;
  TBoardHighlight* BoardHighlight6 = nullptr;
  TBoardHighlight* BoardHighlight7 = nullptr;

  // Published handlers. Setting a list's item or a jumper's state from code fires nothing, so
  // no handler sets off another.
  void Howtousethisprogram1Click(TObject* Sender);
  // Shows the installed-cards window; no event of the description is bound to it.
  void DisplayClick(TObject* Sender);
  void Exit2Click(TObject* Sender);
  void TechnicalSupport1Click(TObject* Sender);
  void ClockBoxChange(TObject* Sender);
  void ClockJumperClick(TObject* Sender);
  void ClockPanelEnter(TObject* Sender);
  void TermoutBoxChange(TObject* Sender);
  void TerminateInBoxChange(TObject* Sender);
  void TermoutJumperClick(TObject* Sender);
  void TerminateInJumperClick(TObject* Sender);
  void TerminateInPanelEnter(TObject* Sender);
  void TermoutPanelEnter(TObject* Sender);
  // Hands the first idle moment to the setup supporter.
  void FormCreate(TObject* Sender);

private:
  // Each list shows the item that matches its jumper.
  void ShowClockJumper();
  static void ShowTermination(TComboBox& Box, const TTwoJumper& Jumper);
};

extern TMainForm* MainForm;

// Registers the main window's class, its component references and its handlers with the
// description reader.
void RegisterMainForm();

} // namespace jumpersetup

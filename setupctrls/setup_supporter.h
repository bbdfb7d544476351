#pragma once
// The setup supporter: a non-visual component that a host window places in its description. At
// the first idle moment it puts a bold title over the host, builds the help and
// technical-support windows and, for a host that can name its installed cards, the
// installed-cards window with its File-menu command. A hidden window's 100 ms timer shows the
// help window once and then drives the calibration runs that a host starts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/rich_edit.h"
#include "platform/stdctrls.h"

namespace jumpersetup {

// Gives the text line for installed card number CardIndex.
using TPCIEvent = std::function<std::string(TObject* Sender, int CardIndex)>;
// Gives one channel's calibration status; clearing ItsAllBad in any call of a tick spares the
// user the failure prompt of that tick.
using TCalibEvent = std::function<std::string(TObject* Sender, uint8_t Channel, bool& ItsAllBad)>;

// One entry of the calibration table. Each pointer is the address of a variable that holds a
// control (a field of the host form, say): the control is fetched anew whenever it is used, and a
// variable that holds none is passed over.
struct TCalibControls {
  TComboBox** StatusList = nullptr; // one status line per channel
  TButton** RunButton = nullptr;    // gets "Start" and OnStartButtonClick back when a run ends
  TControl** HideOnRun = nullptr;   // hidden at every tick of a run
  uint32_t Data = 0;                // the host's own; never read here
};

// The instructions: a heading, the rich text, and Start, which hides the window and opens the
// first option's popup.
class THelpForm : public TForm {
  T_CLASS(THelpForm)
public:
  using TForm::TForm;
  TRichEdit* HelpRich = nullptr;
  TLabel* HelpLabel = nullptr;
  TButton* CloseButton = nullptr; // never made: the help window has no Close button
  TButton* StartButton = nullptr;
  void StartButtonClick(TObject* Sender);
  // Keeps the open window on a screen whose size changed, as popups are kept.
  void WndProc(TMessage& message) override;
};

class TTechForm : public TForm {
  T_CLASS(TTechForm)
public:
  using TForm::TForm;
  TMemo* TechMemo = nullptr;
  TButton* CloseButton = nullptr;
};

class TPCIForm : public TForm {
  T_CLASS(TPCIForm)
public:
  using TForm::TForm;
  TMemo* PCIMemo = nullptr;
  TButton* CloseButton = nullptr;
};

class TSetupSupporter : public TComponent {
  T_CLASS(TSetupSupporter)
public:
  explicit TSetupSupporter(TComponent* AOwner);
  ~TSetupSupporter() override;

  // The most cards the listing asks the host about: a PCI segment holds at most 256 buses of 32
  // devices, so any larger count is a driver's error, not a machine.
  static constexpr int MaxListedCards = 256 * 32;
  // The calibration table is walked with an 8-bit index.
  static constexpr size_t MaxCalibEntries = 256;

  const std::string& CompanyName() const { return FCompanyName; }
  void SetCompanyName(const std::string& Value) { FCompanyName = Value; }
  const std::string& CardNameA() const { return FCardNameA; }
  void SetCardNameA(const std::string& Value) { FCardNameA = Value; }
  const std::string& CardNameB() const { return FCardNameB; }
  void SetCardNameB(const std::string& Value) { FCardNameB = Value; }
  bool UseCardNameB() const { return FUseCardNameB; }
  void SetUseCardNameB(bool Value) { FUseCardNameB = Value; }
  const std::string& CallHow() const { return FCallHow; }
  void SetCallHow(const std::string& Value) { FCallHow = Value; }
  bool MultiPort() const { return FMultiPort; }
  void SetMultiPort(bool Value) { FMultiPort = Value; }
  uint8_t Channels() const { return FChannels; }
  void SetChannels(uint8_t Value) { FChannels = Value; }
  bool ChangeButtons() const { return FChangeButtons; }
  void SetChangeButtons(bool Value) { FChangeButtons = Value; }
  bool bSeries() const { return FbSeries; }
  void SetbSeries(bool Value) { FbSeries = Value; }
  const TNotifyEvent& OnBeginCalib() const { return FOnBeginCalib; }
  // Restarts the timer's period when it runs.
  void SetOnBeginCalib(TNotifyEvent Value);

  TPCIEvent OnGetCardString;
  TCalibEvent OnGetCalibString;
  TNotifyEvent OnStopButtonClick; // kept for the host; nothing here calls it
  TNotifyEvent OnStartButtonClick;
  // Fired when the one-time set-up has run to its end: the title has its text, the windows exist
  // and the timer runs. Assigned in code, never stored.
  TNotifyEvent OnReady;
  // Whether the first tick after the set-up shows the help window: a page read anew in place of
  // one the user has seen leaves it to the user. Set in code, never stored.
  bool HelpAtStart() const { return FHelpAtStart; }
  void SetHelpAtStart(bool Value) { FHelpAtStart = Value; }

  // The card name all texts use.
  const std::string& CardName() const { return FUseCardNameB ? FCardNameB : FCardNameA; }
  // The card's name as the title shows it: a series is named so.
  std::string CardTitle() const { return CardName() + (FbSeries ? " Series" : ""); }
  // The help window's rich text as the current property values make it.
  std::string HelpRichText() const;

  // With the signature of the application's idle event: unhooks itself from the application that
  // calls it, then runs the one-time set-up.
  void AppIdle(TObject* Sender, bool& Done);
  // AppIdle as the application's idle handler; should the supporter go first, it takes the
  // handler back with it. Called as the host is made, it asks ahead for the frames of the
  // windows that stand over the host.
  TIdleEvent AppIdleHandler();
  void InitSupport();
  void TimerTick();
  // Stops timer 1 on the hidden window, and starts it again at 100 ms while a run is in progress
  // or the help window is still to be shown. Raises EOutOfResources when the system refuses.
  void UpdateTimer();
  bool Calibrating() const { return FCalibrating; }
  void SetCalibrating(bool Value);
  bool StartupPending() const { return FStartupPending; }
  HWND TimerWindow() const { return FTimerWindow; }

  // Starts a run over the given table (at most MaxCalibEntries entries): every tick then asks the
  // host for each channel's status and writes it into the table's status lists.
  void StartCalibration(std::vector<TCalibControls> Controls);
  // Ends a run: gives the run buttons back their start state (when ChangeButtons is set) and
  // stops the timer. A host's Stop button calls this.
  void RestoreButtons();
  // Writes "Channel N<tab>Text" into item N of every status list; a list that is too short is
  // first filled up with empty items, so nothing is written outside it.
  void ShowChannelStatus(uint8_t Channel, const std::string& Text);

  // Handlers of the windows' Close buttons and of the File-menu command.
  void CloseButtonClick(TObject* Sender);
  void DisplayPCIClick(TObject* Sender);

  TPCIForm* FPCIForm = nullptr;
  THelpForm* FHelpForm = nullptr;
  TTechForm* FTechForm = nullptr;

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  void TimerWindowProc(TMessage& Message);
  void CalibrationTick();
  void AskFramesAhead();
  void BuildHelpForm(TForm& Host);
  void BuildTechForm(TForm& Host);
  // Builds the command, the window and the listing; tells whether any card was found.
  bool BuildPCIForm(TForm& Host);
  bool ListCards(TMemo& Memo);
  // Keeps a pointer to a window or label that the host owns until it goes.
  template <class T> void Keep(T*& field, T* value);

  std::string FCompanyName;
  std::string FCardNameA;
  std::string FCardNameB;
  bool FUseCardNameB = false;
  std::string FCallHow;
  bool FMultiPort = false;
  uint8_t FChannels = 8;
  bool FChangeButtons = true;
  bool FbSeries = true;
  bool FStartupPending = false;
  bool FHelpAtStart = true;
  bool FCalibrating = false;
  HWND FTimerWindow = nullptr;
  TNotifyEvent FOnBeginCalib;
  TLabel* FHeaderLabel = nullptr;
  std::vector<TCalibControls> FCalibControls;
};

void RegisterSetupSupporter();

} // namespace jumpersetup

#include "setupctrls/setup_supporter.h"

#include <algorithm>

#include "driver/llvmrwdm.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/rich_text.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"

namespace jumpersetup {

namespace {

constexpr uintptr_t kTimerId = 1;
constexpr unsigned kTimerPeriod = 100;

// The idle handler AppIdleHandler makes; the supporter recognises its own by this type.
struct TSupporterIdle {
  TSetupSupporter* Supporter;
  void operator()(TObject* Sender, bool& Done) const { Supporter->AppIdle(Sender, Done); }
};

// One change of the control's font: an auto-sized label then measures its text once, in the
// font it ends with, rather than in each font on the way (every new font is a font look-up).
void SetFont(TControl& control, const char* name, int points, bool bold,
             TColor color = clWindowText) {
  TFont font;
  font.Assign(control.Font());
  font.SetName(name);
  font.SetSize(points);
  font.SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
  font.SetColor(color);
  control.Font().Assign(font);
}

// Auto-size switched on and at once off: the window's client area becomes the bounding box of
// its visible controls, which move to its top left corner.
void FitToControls(TForm& form) {
  form.SetAutoSize(true);
  form.SetAutoSize(false);
}

void CentreHorizontally(TForm& form, TControl& control) {
  control.SetLeft((form.ClientWidth() - control.Width()) / 2);
}

constexpr TAnchors kAllSides = akLeft | akTop | akRight | akBottom;

// A stay-on-top window of the host's, built in code.
template <class TWindow>
TWindow* NewWindow(TForm& Host, const char* name, const std::string& caption, TPosition position) {
  auto* window = new TWindow(&Host);
  window->SetName(name);
  window->SetCaption(caption);
  window->SetFormStyle(fsStayOnTop);
  window->SetPosition(position);
  return window;
}

// The text area of the support and installed-cards windows.
TMemo* NewMemo(TForm& window, const char* name) {
  auto* memo = new TMemo(&window);
  memo->SetName(name);
  memo->SetBounds(8, 8, 305, 89);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  memo->SetParent(&window);
  return memo;
}

// Close, which Esc clicks too, first in the Tab order.
TButton* NewCloseButton(TForm& window, int left, TNotifyEvent onClick) {
  auto* close = new TButton(&window);
  close->SetName("CloseButton");
  close->SetBounds(left, 105, 73, 25);
  close->SetCancel(true);
  close->SetCaption("Close");
  close->OnClick = std::move(onClick);
  close->SetParent(&window);
  close->SetTabOrder(0);
  return close;
}

} // namespace

// --- the windows ---

void THelpForm::WndProc(TMessage& message) {
  if (message.Msg == WM_DISPLAYCHANGE && Visible()) KeepOnScreen(*this);
  TForm::WndProc(message);
}

void THelpForm::StartButtonClick(TObject*) {
  Hide();
  TForm* host = Application ? Application->MainForm() : nullptr;
  if (!host) return;
  for (int i = 0; i < host->ControlCount(); ++i)
    if (auto* board = dynamic_cast<TBoardImage*>(host->Controls(i))) {
      board->Perform(WM_STARTTOUR, 0, 0);
      return;
    }
}

// --- the supporter ---

TSetupSupporter::TSetupSupporter(TComponent* AOwner) : TComponent(AOwner) {
  FCalibrating = false;
  FStartupPending = false;
  FTimerWindow = AllocateHWnd([this](TMessage& Message) { TimerWindowProc(Message); });
  FUseCardNameB = false;
  FMultiPort = false;
  FChannels = 8;
  FChangeButtons = true;
  FbSeries = true;
}

TSetupSupporter::~TSetupSupporter() {
  // Both flags cleared, the timer rule only stops the timer: nothing here may throw.
  FCalibrating = false;
  FStartupPending = false;
  UpdateTimer();
  DeallocateHWnd(FTimerWindow);
  if (Application)
    if (auto* idle = Application->OnIdle.target<TSupporterIdle>(); idle && idle->Supporter == this)
      Application->OnIdle = nullptr;
}

void TSetupSupporter::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // The host owns the label and the windows and may free them before us.
  if (component == FHeaderLabel) FHeaderLabel = nullptr;
  if (component == FHelpForm) FHelpForm = nullptr;
  if (component == FTechForm) FTechForm = nullptr;
  if (component == FPCIForm) FPCIForm = nullptr;
}

template <class T> void TSetupSupporter::Keep(T*& field, T* value) {
  field = value;
  FreeNotification(value);
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent Value) {
  FOnBeginCalib = std::move(Value);
  UpdateTimer();
}

void TSetupSupporter::TimerWindowProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FTimerWindow, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    TimerTick();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TSetupSupporter::UpdateTimer() {
  KillTimer(FTimerWindow, kTimerId);
  if (!FCalibrating && !FStartupPending) return;
  if (SetTimer(FTimerWindow, kTimerId, kTimerPeriod) == 0)
    throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::SetCalibrating(bool Value) {
  if (Value == FCalibrating) return;
  FCalibrating = Value;
  UpdateTimer();
}

void TSetupSupporter::TimerTick() {
  if (!FStartupPending) {
    CalibrationTick();
    return;
  }
  if (FHelpForm) FHelpForm->Show();
  FStartupPending = false;
  UpdateTimer();
}

void TSetupSupporter::AppIdle(TObject* Sender, bool&) {
  if (auto* application = dynamic_cast<TApplication*>(Sender)) application->OnIdle = nullptr;
  InitSupport();
}

TIdleEvent TSetupSupporter::AppIdleHandler() {
  if (!IsDesigning()) AskFramesAhead();
  return TSupporterIdle{this};
}

// The host is being made, and its window not yet shown: the window manager has time now to tell
// the frames of the windows that will stand over it, the supporter's own made at the idle moment
// and the circles' popups, so that neither waits for the answer; asked by a circle after its first
// picture, the popups' question would hold up the rest of that picture.
void TSetupSupporter::AskFramesAhead() {
  TForm::AskFrameNow(bsSizeable);
  TComponent* host = Owner();
  for (int i = 0; host && i < host->ComponentCount(); ++i)
    if (auto* highlight = dynamic_cast<TBoardHighlight*>(host->Components(i));
        highlight && highlight->CreatePopup()) {
      TBoardHighlight::AskPopupFrameNow();
      return;
    }
}

void TSetupSupporter::InitSupport() {
  if (IsDesigning()) return;
  TForm* host = Application ? Application->MainForm() : nullptr;
  if (!host) throw EComponentError("The setup supporter needs the application's main window");

  auto* header = new TLabel(host);
  header->SetName("HeaderLabel");
  header->SetAlign(alTop);
  header->SetAlignment(taCenter);
  SetFont(*header, "Tahoma", 18, true, clBlack);
  Keep(FHeaderLabel, header);
  header->SetParent(host);

  BuildHelpForm(*host);
  BuildTechForm(*host);
  bool found = true;
  if (OnGetCardString)
    found = BuildPCIForm(*host);
  else
    FPCIForm = nullptr;

  const std::string& card = CardName();
  header->SetCaption(found ? CardTitle() + " Settings Program"
                           : "No " + card + (FbSeries ? " Series Card" : "") + " Found");
  FStartupPending = FHelpAtStart;
  UpdateTimer();
  if (const TNotifyEvent ready = OnReady) ready(this);
}

std::string TSetupSupporter::HelpRichText() const {
  // The names are the host's data, not markup: braces and backslashes in them show as they are,
  // and so does every letter beyond ASCII, whatever code page the text declares.
  const std::string card = RichTextEscape(CardName());
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
      "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
  rtf += RichTextEscape(FCompanyName) + " " + RichTextEscape(CardTitle());
  rtf += " Settings Program}\\par\\par\\fs24\r\n"
         "This program will help you configure the option jumpers and settings associated with "
         "this product. You should have the product in-hand when first using this "
         "program.\\par\\par\r\n"
         "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
         "switches.\\par\\par\r\n"
         "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
         "standard and optional features of the product family.\\par\\par\r\n"
         "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that "
         "require actually controlling the hardware device. Run this settings program again "
         "once the card is installed. "
         "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
         "then perform the {\\cf3 calibration circles}.\\par\\par\r\n"
         "Mouse over the highlight circles to see configuration or information popups for "
         "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to "
         "make its popup remain on-screen. "
         "You can have all or as many of these popups onscreen at the same time as you "
         "desire.\\par\\par\r\n";
  if (FMultiPort)
    rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
           "configuration options for each port are handled identically; "
           "this program only shows the setup once, but you need to perform this setup for each "
           "group of options on your device.\\par\\par\r\n";
  if (OnGetCardString)
    rtf += "To see a list of " + card + " cards installed, click \"Display " + card +
           " Cards Installed\" under the File menu.\\par\\par\r\n";
  return rtf + "}";
}

void TSetupSupporter::BuildHelpForm(TForm& Host) {
  auto* help =
      NewWindow<THelpForm>(Host, "HelpForm", "Instructions for Settings utility", poMainFormCenter);
  Keep(FHelpForm, help);

  auto* label = new TLabel(help);
  help->HelpLabel = label;
  label->SetName("HelpLabel");
  label->SetAlign(alTop);
  label->SetAlignment(taCenter);
  label->SetCaption("How to use this program");
  SetFont(*label, "Verdana", 12, true);
  label->SetParent(help);

  auto* rich = new TRichEdit(help);
  help->HelpRich = rich;
  rich->SetName("HelpRich");
  rich->SetBounds(0, 24, 305, 73);
  rich->SetReadOnly(true);
  rich->SetScrollBars(ssVertical);
  rich->SetColor(TColor(14540253));
  rich->SetParent(help);
  rich->LoadRichText(HelpRichText());

  auto* start = new TButton(help);
  help->StartButton = start;
  start->SetName("StartButton");
  start->SetDefault(true);
  start->SetCancel(true);
  start->SetBounds(start->Left(), 105, 173, 25);
  start->SetCaption("Start");
  start->OnClick = [help](TObject* Sender) { help->StartButtonClick(Sender); };
  start->SetParent(help);
  start->SetTabOrder(0);

  help->SetClientWidth(rich->Width());
  FitToControls(*help);
  help->SetClientHeight(help->ClientHeight() + 8);
  rich->SetAnchors(kAllSides);
  // Anchored at the bottom only, the button keeps its distance to the bottom edge and its place
  // in the middle as the window grows.
  CentreHorizontally(*help, *start);
  start->SetAnchors(akBottom);

  // Larger screens get a proportionally larger window, never a smaller one.
  const double factor =
      std::max(1.0, std::min(double(Screen->Height()) / 450.0, double(Screen->Width()) / 800.0));
  help->SetClientWidth(Round(help->ClientWidth() * factor));
  help->SetClientHeight(Round(help->ClientHeight() * factor));
}

void TSetupSupporter::BuildTechForm(TForm& Host) {
  auto* tech = NewWindow<TTechForm>(Host, "TechForm", "Technical Support", poDefaultPosOnly);
  Keep(FTechForm, tech);
  TMemo* memo = tech->TechMemo = NewMemo(*tech, "TechMemo");
  memo->SetText("There are several ways to get technical support. First and fastest is to skim "
                "the relevant sections of the manual. However, some questions require personal "
                "assistance, and " +
                FCompanyName + " stands ready to provide that help. You can call us " + FCallHow +
                " for any of your product questions.\r\n\r\nIn order to provide the best and "
                "fastest support possible, we ask that you be at your computer when you call, "
                "and have the " +
                FCompanyName + " product manual and Software Master CD at hand.");
  TButton* close = tech->CloseButton =
      NewCloseButton(*tech, 165, [this](TObject* Sender) { CloseButtonClick(Sender); });

  FitToControls(*tech);
  memo->SetAnchors(kAllSides);
  CentreHorizontally(*tech, *close);
  close->SetAnchors(akBottom);
}

bool TSetupSupporter::BuildPCIForm(TForm& Host) {
  const std::string& card = CardName();
  if (TMainMenu* menu = Host.Menu()) {
    TMenuItem* bar = menu->Items();
    for (int i = 0; i < bar->Count(); ++i) {
      TMenuItem* file = bar->Items(i);
      if (file->Caption() != "&File") continue;
      auto* item = new TMenuItem(file);
      item->SetName("DisplayPCI");
      item->SetCaption("Display " + card + " Cards Installed");
      item->OnClick = [this](TObject* Sender) { DisplayPCIClick(Sender); };
      file->Insert(0, item);
      break;
    }
  }

  auto* pci = NewWindow<TPCIForm>(Host, "PCIForm", card + " Cards installed", poDefaultPosOnly);
  Keep(FPCIForm, pci);
  pci->SetVisible(true); // at once, before its controls exist
  TMemo* memo = pci->PCIMemo = NewMemo(*pci, "PCIMemo");
  SetFont(*memo, "Tahoma", 10, true);
  // Placed from the new window's width, and not centred again after the fit.
  TButton* close = pci->CloseButton = NewCloseButton(
      *pci, (pci->Width() - 73) / 2, [this](TObject* Sender) { CloseButtonClick(Sender); });

  FitToControls(*pci);
  memo->SetAnchors(kAllSides);
  close->SetAnchors(akBottom);
  return ListCards(*memo);
}

bool TSetupSupporter::ListCards(TMemo& Memo) {
  const int count = std::min<int>(LLVMRWDM::InstalledCardCount(), MaxListedCards);
  // A copy: the host may change its handler while it answers.
  const TPCIEvent cardString = OnGetCardString;
  std::vector<std::string> lines;
  try {
    for (int index = 0; index < count; ++index)
      if (std::string line = cardString(this, index); !line.empty()) lines.push_back(line);
  } catch (...) {
    // The cards found before the host's error stay listed.
    Memo.Lines().SetItems(lines);
    throw;
  }
  // One change of the memo, however many cards: the window shows already.
  if (lines.empty())
    Memo.SetText("No Card Found");
  else
    Memo.Lines().SetItems(lines);
  return !lines.empty();
}

void TSetupSupporter::CloseButtonClick(TObject* Sender) {
  auto* control = dynamic_cast<TControl*>(Sender);
  if (control && control->Parent()) control->Parent()->Hide();
}

void TSetupSupporter::DisplayPCIClick(TObject*) {
  if (FPCIForm) FPCIForm->Show();
}

// --- the calibration run ---

namespace {

template <class T> T* Fetch(T** variable) {
  return variable ? *variable : nullptr;
}

} // namespace

void TSetupSupporter::StartCalibration(std::vector<TCalibControls> Controls) {
  if (Controls.size() > MaxCalibEntries)
    throw EComponentError("A calibration table holds at most " + std::to_string(MaxCalibEntries) +
                          " entries");
  FCalibControls = std::move(Controls);
  SetCalibrating(true);
}

// The table is walked by index throughout: a host event may replace it while a tick runs.
void TSetupSupporter::CalibrationTick() {
  if (const TNotifyEvent beginCalib = FOnBeginCalib) beginCalib(this);
  const TCalibEvent calibString = OnGetCalibString;
  if (!calibString) {
    // The timer stops before any box opens, so that no tick runs inside the box's own loop.
    SetCalibrating(false);
    Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                            "OnGetCalibString Not Assigned",
                            MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
    RestoreButtons();
    return;
  }
  for (size_t i = 0; i < FCalibControls.size(); ++i)
    if (TControl* control = Fetch(FCalibControls[i].HideOnRun)) control->Hide();
  bool itsAllBad = true;
  for (int channel = 0; channel < FChannels; ++channel)
    ShowChannelStatus(uint8_t(channel), calibString(this, uint8_t(channel), itsAllBad));
  if (!itsAllBad) return;
  SetCalibrating(false);
  const int answer = Application->MessageBox(
      "Total A/D failure. The card may not be installed, or it may be installed at a different "
      "base address.",
      "Total A/D failure",
      MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST);
  if (answer == IDRETRY)
    SetCalibrating(true);
  else
    RestoreButtons();
}

void TSetupSupporter::ShowChannelStatus(uint8_t Channel, const std::string& Text) {
  const std::string line = "Channel " + std::to_string(Channel) + "\t" + Text;
  for (size_t i = 0; i < FCalibControls.size(); ++i) {
    TComboBox* list = Fetch(FCalibControls[i].StatusList);
    if (!list) continue;
    TStrings& items = list->Items();
    while (items.Count() <= Channel)
      items.Add("");
    items.SetStrings(Channel, line);
  }
}

void TSetupSupporter::RestoreButtons() {
  if (FChangeButtons)
    for (size_t i = 0; i < FCalibControls.size(); ++i)
      if (TButton* button = Fetch(FCalibControls[i].RunButton)) {
        button->OnClick = OnStartButtonClick;
        button->SetCaption("Start");
      }
  SetCalibrating(false);
}

// --- the description ---

void RegisterSetupSupporter() {
  using S = Published<TSetupSupporter>;
  auto text = [](const char* name, const std::string& (TSetupSupporter::*get)() const,
                 void (TSetupSupporter::*set)(const std::string&)) {
    return S::String(
        name, [get](TSetupSupporter& s) { return (s.*get)(); },
        [set](TSetupSupporter& s, std::string v) { (s.*set)(v); }, std::string());
  };
  auto flag = [](const char* name, bool (TSetupSupporter::*get)() const,
                 void (TSetupSupporter::*set)(bool), std::optional<bool> def) {
    return S::Boolean(
        name, [get](TSetupSupporter& s) { return (s.*get)(); },
        [set](TSetupSupporter& s, bool v) { (s.*set)(v); }, def);
  };
  TClassRegistry::Instance().Register(
      {"TSetupSupporter",
       "TComponent",
       published::Factory<TSetupSupporter>(),
       {text("CompanyName", &TSetupSupporter::CompanyName, &TSetupSupporter::SetCompanyName),
        text("CardNameA", &TSetupSupporter::CardNameA, &TSetupSupporter::SetCardNameA),
        text("CardNameB", &TSetupSupporter::CardNameB, &TSetupSupporter::SetCardNameB),
        flag("UseCardNameB", &TSetupSupporter::UseCardNameB, &TSetupSupporter::SetUseCardNameB,
             false),
        text("CallHow", &TSetupSupporter::CallHow, &TSetupSupporter::SetCallHow),
        flag("MultiPort", &TSetupSupporter::MultiPort, &TSetupSupporter::SetMultiPort, false),
        S::Integer(
            "Channels", [](TSetupSupporter& s) { return s.Channels(); },
            [](TSetupSupporter& s, int64_t v) { s.SetChannels(uint8_t(v)); }, {0, 255}, 8),
        // Declared False while the constructor sets True: neither value may be left out.
        flag("ChangeButtons", &TSetupSupporter::ChangeButtons, &TSetupSupporter::SetChangeButtons,
             std::nullopt),
        flag("bSeries", &TSetupSupporter::bSeries, &TSetupSupporter::SetbSeries, true),
        S::Event("OnBeginCalib",
                 [](TSetupSupporter& s, THandler h) { s.SetOnBeginCalib(std::move(h)); }),
        S::EventOf<TPCIEvent>("OnGetCardString",
                              [](TSetupSupporter& s, TPCIEvent h) { s.OnGetCardString = h; }),
        S::EventOf<TCalibEvent>("OnGetCalibString",
                                [](TSetupSupporter& s, TCalibEvent h) { s.OnGetCalibString = h; }),
        S::Event("OnStopButtonClick",
                 [](TSetupSupporter& s, THandler h) { s.OnStopButtonClick = h; }),
        S::Event("OnStartButtonClick",
                 [](TSetupSupporter& s, THandler h) { s.OnStartButtonClick = h; })}});
}

} // namespace jumpersetup

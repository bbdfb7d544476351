#include "designer/design_window.h"

#include <algorithm>
#include <filesystem>

#include "designer/design_session.h"
#include "designer/property_pane.h"
#include "designer/structure_view.h"
#include "platform/application.h"
#include "platform/comctrls.h"
#include "platform/custom_panel.h"
#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/menus.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

constexpr const char* WindowName = "Card Designer";

TPanel* MakeDock(TDesignWindow* window, TAlign align, int width) {
  auto* dock = new TPanel(window);
  dock->SetBevelOuter(bvNone);
  dock->SetWidth(width);
  dock->SetAlign(align);
  dock->SetParent(window);
  return dock;
}

TSplitter* MakeSplitter(TDesignWindow* window, TAlign align) {
  auto* splitter = new TSplitter(window);
  splitter->SetAlign(align);
  splitter->SetParent(window);
  return splitter;
}

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const std::string& caption,
                   TShortCut key = 0, std::function<void()> click = {}) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  item->SetShortCut(key);
  if (click) item->OnClick = [click = std::move(click)](TObject*) { click(); };
  parent->Add(item);
  return item;
}

// A control that paints with a function of its owner's.
class TPaintedPanel : public TCustomControl {
  T_CLASS(TPaintedPanel)
public:
  using TCustomControl::TCustomControl;
  std::function<void(TCanvas&)> OnPaint;
  void Paint() override {
    if (OnPaint) OnPaint(Canvas());
  }
};

// Room left around the board and its popups on the host.
constexpr int HostMargin = 16;

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

} // namespace

TDesignWindow::TDesignWindow(TComponent* AOwner, std::unique_ptr<TDesignSession> session)
    : TForm(AOwner), FSession(std::move(session)) {
  SetPosition(poDefaultPosOnly);
  SetClientWidth(1100);
  SetClientHeight(700);
  BuildMenu();
  BuildPalette();
  FStatus = new TStatusBar(this);
  FStatus->SetAlign(alBottom);
  FStatus->SetParent(this);
  FStatus->AddPanel().SetWidth(140);
  FStatus->AddPanel();
  // The docks and their splitters first, so that the board's box takes the room between them.
  FStructureDock = MakeDock(this, alLeft, 220);
  FStructureSplitter = MakeSplitter(this, alLeft);
  FInspectorDock = MakeDock(this, alRight, 300);
  FInspectorSplitter = MakeSplitter(this, alRight);
  FBoardBox = new TScrollBox(this);
  FBoardBox->SetAlign(alClient);
  FBoardBox->SetParent(this);
  auto* host = new TPaintedPanel(this);
  host->SetColor(clAppWorkSpace);
  host->OnPaint = [this](TCanvas& canvas) { PaintHost(canvas); };
  host->SetParent(FBoardBox);
  FBoardHost = host;
  // The window a panel's popup is shown in, made as a circle makes its popup, and laid out by
  // the popup's own steps; its buttons lead nowhere while designed.
  FPanelPopup = new TForm(this);
  FPanelPopup->SetAutoScroll(false);
  FPanelPopup->SetBorderStyle(bsSizeToolWin);
  FPanelPopup->SetFormStyle(fsStayOnTop);
  FPanelPopup->SetPosition(poDesigned);
  // Not the popup of any group: a tried page's circle, which looks for its group's popup by
  // caption and tag, makes its own.
  FPanelPopup->SetTag(-1);
  FPanelPopup->SetDesigner(this);
  // Shown at a selection on the board, in the tree or in the inspector, it leaves the keys there:
  // it is the pointer's to edit in.
  FPanelPopup->SetActivatesOnShow(false);
  FPanelClip = new TPanel(this);
  FPanelClip->SetBevelOuter(bvNone);
  FPanelClip->SetParent(FPanelPopup);
  FPanelHost = new TPanel(this);
  FPanelHost->SetBevelOuter(bvNone);
  FPanelHost->SetParent(FPanelClip);
  FPanelControls = AddPopupControls(*FPanelPopup, SizePopupClient(*FPanelPopup, nullptr));
  SetDesigner(this);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  FWatcher.OnChange = [this](const std::vector<std::string>&) { CheckDisk(); };
  FSession->OnChange = [this] { SessionChanged(); };
  SessionChanged();
  FStructure = std::make_unique<TStructureView>(*FSession, *FStructureDock);
  FInspector = std::make_unique<TPropertyPane>(*FSession, *FInspectorDock);
  AddView(*FStructure);
  AddView(*FInspector);
  // The panes within the keyboard's reach, by the keys form designers give them.
  auto* view = AddItem(this, Menu()->Items(), "&View");
  AddItem(this, view, "&Structure", ShortCut(VK_F11, ssShift),
          [this] { FStructure->Tree().SetFocus(); });
  AddItem(this, view, "&Properties", ShortCut(VK_F11, 0),
          [this] { FInspector->NameField().SetFocus(); });
}

TDesignWindow::~TDesignWindow() {
  FWatcher.OnChange = nullptr;
  delete FTrial; // it reads the session's pictures
  FSession->OnChange = nullptr;
  // The panes go before their docks and the session they show.
  RemoveView(*FInspector);
  RemoveView(*FStructure);
  FInspector.reset();
  FStructure.reset();
  FBoardSurface.reset();
  ReleasePanel();
  FPanelPopup->SetDesigner(nullptr);
  // The page goes with the session, its board out of the box it stood in.
  FSession.reset();
  SetDesigner(nullptr);
}

void TDesignWindow::BuildMenu() {
  auto* menu = new TMainMenu(this);
  auto* file = AddItem(this, menu->Items(), "&File");
  AddItem(this, file, "&Save", ShortCut('S', ssCtrl), [this] { Save(); });
  AddItem(this, file, "Save &As...", 0, [this] { SaveAs(); });
  AddItem(this, file, "&Try It", ShortCut(VK_F9, 0), [this] { TryIt(); });
  AddItem(this, file, "&Close", 0, [this] { Close(); });
  auto* edit = AddItem(this, menu->Items(), "&Edit");
  FUndoItem = AddItem(this, edit, "&Undo", ShortCut('Z', ssCtrl),
                      [this] { Run([this] { FSession->Undo(); }); });
  FRedoItem = AddItem(this, edit, "&Redo", ShortCut('Z', ssCtrl | ssShift),
                      [this] { Run([this] { FSession->Redo(); }); });
  AddItem(this, edit, "D&uplicate", ShortCut('D', ssCtrl),
          [this] { Run([this] { FSession->DuplicateSelection(); }); });
  AddItem(this, edit, "&Delete", ShortCut(VK_DELETE, 0),
          [this] { Run([this] { FSession->DeleteSelection(); }); });
  AddItem(this, edit, "Select &All", ShortCut('A', ssCtrl), [this] {
    // The board's circles: what a rectangle over the whole photograph would take.
    std::vector<TComponent*> all;
    if (TBoardImage* board = FSession->Board())
      for (int i = 0; i < board->ControlCount(); ++i)
        if (FSession->IndexOf(board->Controls(i)) != TDesignSession::npos)
          all.push_back(board->Controls(i));
    Run([&] { FSession->SelectAll(all); });
  });
  SetMenu(menu);
}

void TDesignWindow::BuildPalette() {
  FPalette = new TToolBar(this);
  FPalette->SetShowCaptions(true);
  FPalette->SetAlign(alTop);
  FPalette->SetParent(this);
  const char* tools[] = {"Select", "Settings Circle", "Information Circle", "Calibration Circle"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new TToolButton(this);
    button->SetCaption(tools[i]);
    button->SetStyle(tbsCheck);
    button->SetGrouped(true);
    button->SetDown(i == 0);
    button->SetParent(FPalette);
    button->OnClick = [this, i](TObject*) { SetTool(TDesignTool(i)); };
    FToolButtons.push_back(button);
  }
  auto* gap = new TToolButton(this);
  gap->SetStyle(tbsSeparator);
  gap->SetParent(FPalette);
  const char* panels[] = {"Two-Pin Panel", "Three-Pin Panel"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new TToolButton(this);
    button->SetCaption(panels[i]);
    button->SetParent(FPalette);
    button->OnClick = [this, i](TObject*) { AddPanel(i); };
  }
}

TWinControl& TDesignWindow::BoardHost() const {
  return *FBoardHost;
}

TWinControl& TDesignWindow::StructureDock() const {
  return *FStructureDock;
}

TWinControl& TDesignWindow::InspectorDock() const {
  return *FInspectorDock;
}

void TDesignWindow::AddView(IDesignView& view) {
  if (std::find(FViews.begin(), FViews.end(), &view) != FViews.end()) return;
  FViews.push_back(&view);
  view.SessionChanged();
}

void TDesignWindow::RemoveView(IDesignView& view) {
  std::erase(FViews, &view);
}

void TDesignWindow::SetTool(TDesignTool tool) {
  if (FBoardSurface) FBoardSurface->SetTool(tool);
  FToolButtons.at(size_t(tool))->SetDown(true);
}

void TDesignWindow::SessionChanged() {
  ShowBoard();
  if (FBoardSurface) FBoardSurface->Invalidate();
  UpdateHost();
  ShowPanel();
  UpdateCaption();
  UpdateMenu();
  UpdateStatus();
  if (FWatcher.Files() != FSession->WatchedFiles()) FWatcher.SetFiles(FSession->WatchedFiles());
  // A copy: a pane may take itself away while it is told.
  for (IDesignView* view : std::vector<IDesignView*>(FViews))
    view->SessionChanged();
}

void TDesignWindow::ShowBoard() {
  TBoardImage* board = FSession->Board();
  if (board == FBoard && (!board || board->Parent() == FBoardHost)) return;
  // A reload freed the board shown with its page: the surface over it goes unasked.
  const TDesignTool tool = FBoardSurface ? FBoardSurface->Tool() : TDesignTool::Select;
  FBoardSurface.reset();
  FBoard = board;
  if (!board) return;
  board->SetParent(FBoardHost);
  FBoardSurface = std::make_unique<TDesignSurface>(*FSession, *board);
  FBoardSurface->SetTool(tool);
  FBoardSurface->OnStatus = [this] {
    UpdateHost();
    UpdateStatus();
  };
}

TRect TDesignWindow::PopupOnHost() const {
  const auto& selection = FSession->Selection();
  auto* circle =
      selection.size() == 1 ? dynamic_cast<TBoardHighlight*>(selection.front()) : nullptr;
  if (!circle || !FBoard || circle->Parent() != FBoard) return {};
  const TRect r = PopupOutline(*circle).Rect;
  return Rect(r.Left + FBoard->Left(), r.Top + FBoard->Top(), r.Right + FBoard->Left(),
              r.Bottom + FBoard->Top());
}

void TDesignWindow::UpdateHost() {
  const TRect popup = PopupOnHost();
  TRect room = UnionRect(FBoard ? FBoard->BoundsRect() : TRect{}, popup);
  const int width = std::max(room.Right + HostMargin, FBoardHost->Width());
  const int height = std::max(room.Bottom + HostMargin, FBoardHost->Height());
  if (width != FBoardHost->Width() || height != FBoardHost->Height())
    FBoardHost->SetBounds(0, 0, width, height);
  if (popup == FHostPopup) return;
  const TRect old = FHostPopup;
  FHostPopup = popup;
  const std::vector<TRect> was = OutlineEdges(old), now = OutlineEdges(popup);
  for (size_t i = 0; i < std::max(was.size(), now.size()); ++i)
    FBoardHost->InvalidateRect(
        UnionRect(i < was.size() ? was[i] : TRect{}, i < now.size() ? now[i] : TRect{}));
}

void TDesignWindow::PaintHost(TCanvas& canvas) {
  DrawDashedOutline(canvas, FHostPopup, clNavy);
}

TRadioPanel* TDesignWindow::SelectedPanel(TBoardHighlight*& circle) const {
  // The panel of the one thing selected: a circle's, the panel itself, or what stands on it;
  // its popup opens where it would for that circle, or else for the panel's first circle.
  circle = nullptr;
  const auto& selection = FSession->Selection();
  if (selection.size() != 1) return nullptr;
  TRadioPanel* panel = nullptr;
  if (auto* h = dynamic_cast<TBoardHighlight*>(selection.front())) {
    panel = h->RadioPanel();
    circle = h;
  }
  for (auto* c = dynamic_cast<TControl*>(selection.front()); c && !panel; c = c->Parent())
    panel = dynamic_cast<TRadioPanel*>(c);
  if (!panel || FSession->IndexOf(panel) == TDesignSession::npos) return nullptr;
  if (!circle && FBoard)
    for (int i = 0; i < FBoard->ControlCount() && !circle; ++i)
      if (auto* h = dynamic_cast<TBoardHighlight*>(FBoard->Controls(i));
          h && h->RadioPanel() == panel)
        circle = h;
  return panel;
}

void TDesignWindow::ShowPanel() {
  TBoardHighlight* circle = nullptr;
  TRadioPanel* panel = SelectedPanel(circle);
  if (panel != FPanel) {
    ReleasePanel();
    if (!panel) return;
    FPanel = panel;
    panel->FreeNotification(this);
    panel->SetParent(FPanelHost);
    FPanelSurface = std::make_unique<TDesignSurface>(*FSession, *panel);
    FPanelSurface->OnStatus = [this] { UpdateStatus(); };
    // Its first designed paint hides it, as on the page; shown here, it stays.
    panel->Show();
    TBitmap scratch(std::max(panel->Width(), 1), std::max(panel->Height(), 1));
    panel->PaintWindow(scratch.Surface(), panel->ClientRect());
    panel->Show();
  }
  if (!FPanel) return;
  // The panel at the popup's top left, where its Left and Top, as the description has them,
  // would put it on the page.
  FPanelHost->SetBounds(-FPanel->Left(), -FPanel->Top(), FPanel->Left() + FPanel->Width(),
                        FPanel->Top() + FPanel->Height());
  FPanelControls.Memo->Lines().Assign(FPanel->Lines());
  const std::string caption = PanelCaption(*FPanel);
  FPanelPopup->SetCaption(caption.empty() ? FPanel->Name() : caption);
  LayOutPanelPopup(circle);
  FPanelSurface->Invalidate();
  // Shown once: showing a shown window again would make it the active one at each change.
  if (!FPanelPopup->Visible()) FPanelPopup->Show();
}

void TDesignWindow::LayOutPanelPopup(const TBoardHighlight* circle) {
  // Where the popup opens for the circle, on what the board stands on: its outline's place.
  TPoint at{FPanel->Left(), FPanel->Top()};
  if (circle && FBoard && circle->Parent() == FBoard) {
    const TRect outline = PopupOutline(*circle).Rect;
    at = {outline.Left + FBoard->Left(), outline.Top + FBoard->Top()};
  }
  const TPanelLayout layout{FPanel->Width(), FPanel->Height(), FPanel->MemoHeight(),
                            FBoardHost->ClientToScreen(at)};
  // Laid out again only when what it is laid out from changed: the user may have sized or
  // moved it.
  if (layout == FPanelLayout) return;
  FPanelLayout = layout;
  TForm& popup = *FPanelPopup;
  popup.Constraints().SetMinWidth(0);
  popup.Constraints().SetMinHeight(0);
  const int memoHeight = SizePopupClient(popup, FPanel);
  FPanelClip->SetBounds(0, 0, FPanel->Width(), FPanel->Height());
  SetPopupMinimumSize(popup);
  LayOutPopupControls(FPanelControls, popup, memoHeight);
  popup.SetLeft(layout.Place.X);
  popup.SetTop(layout.Place.Y);
  KeepOnScreen(popup);
}

void TDesignWindow::ReleasePanel() {
  FPanelSurface.reset();
  if (!FPanel) return;
  TRadioPanel* panel = FPanel;
  FPanel = nullptr;
  panel->RemoveFreeNotification(this);
  // Back on its page, hidden as a designed panel stands there.
  panel->Hide();
  panel->SetParent(&FSession->Page());
  FPanelPopup->Hide();
  FPanelLayout = {};
}

TDesignSurface* TDesignWindow::SurfaceOf(const TControl* control) const {
  if (FPanelSurface && FPanelSurface->Holds(control)) return FPanelSurface.get();
  if (FBoardSurface && FBoardSurface->Holds(control)) return FBoardSurface.get();
  return nullptr;
}

void TDesignWindow::UpdateCaption() {
  std::string caption = FSession->Modified() ? "*" : "";
  caption += FileNameOf(FSession->Path());
  caption += " \u2014 ";
  caption += WindowName;
  SetCaption(caption);
}

void TDesignWindow::UpdateMenu() {
  FUndoItem->SetEnabled(FSession->CanUndo());
  FUndoItem->SetCaption(FSession->CanUndo() ? "&Undo " + FSession->UndoName() : "&Undo");
  FRedoItem->SetEnabled(FSession->CanRedo());
  FRedoItem->SetCaption(FSession->CanRedo() ? "&Redo " + FSession->RedoName() : "&Redo");
}

std::string TDesignWindow::PointerText() const {
  if (!FBoardSurface || !FBoardSurface->Pointer()) return {};
  const TPoint p = *FBoardSurface->Pointer();
  return std::to_string(p.X) + ", " + std::to_string(p.Y);
}

std::string TDesignWindow::SelectionText() const {
  const auto& selection = FSession->Selection();
  if (selection.empty()) return {};
  if (selection.size() > 1) return std::to_string(selection.size()) + " selected";
  std::string text = selection.front()->Name();
  if (auto* control = dynamic_cast<TControl*>(selection.front()))
    text += "  at " + std::to_string(control->Left()) + ", " + std::to_string(control->Top()) +
            "  size " + std::to_string(control->Width()) + " \u00d7 " +
            std::to_string(control->Height());
  return text;
}

void TDesignWindow::UpdateStatus() {
  FStatus->SetPanelText(0, PointerText());
  FStatus->SetPanelText(1, SelectionText());
}

void TDesignWindow::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TDesignWindow::ShowError(const std::string& message) {
  Application->MessageBox(message, WindowName, MB_OK | MB_ICONERROR);
}

void TDesignWindow::Save() {
  Run([this] { FSession->Save(); });
}

void TDesignWindow::SaveAs() {
  TSaveDialog dialog(nullptr);
  dialog.SetTitle("Save Card Description As");
  dialog.SetFilter("Card descriptions|*.desc|All files|*");
  dialog.SetDefaultExt("desc");
  dialog.SetOptions(ofOverwritePrompt);
  dialog.SetFileName(FSession->Path());
  if (!dialog.Execute()) return;
  Run([&] { FSession->SaveAs(dialog.FileName()); });
}

void TDesignWindow::TryIt() {
  if (FTrial) {
    FTrial->Show();
    return;
  }
  Run([this] {
    auto trial =
        std::make_unique<TCardForm>(nullptr, FSession->Document().Text(), FSession->Pictures());
    trial->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    trial->FreeNotification(this);
    FOwnedBeforeTrial.clear();
    for (int i = 0; i < ComponentCount(); ++i)
      FOwnedBeforeTrial.push_back(Components(i));
    for (int i = 0; i < trial->ComponentCount(); ++i)
      if (auto* supporter = dynamic_cast<TSetupSupporter*>(trial->Components(i)))
        supporter->OnReady = [this](TObject*) { TrialReady(); };
    trial->AfterConstruction();
    FTrial = trial.release();
    FTrial->Show();
  });
}

std::vector<TComponent*> TDesignWindow::TrialsLeftovers() const {
  std::vector<TComponent*> made;
  for (int i = 0; i < ComponentCount(); ++i)
    if (std::find(FOwnedBeforeTrial.begin(), FOwnedBeforeTrial.end(), Components(i)) ==
        FOwnedBeforeTrial.end())
      made.push_back(Components(i));
  return made;
}

void TDesignWindow::TrialReady() {
  if (!FTrial) return;
  for (TComponent* c : TrialsLeftovers())
    if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent() == this)
      control->SetParent(FTrial);
}

void TDesignWindow::TrialGone() {
  FTrial = nullptr;
  // Newest first: a window made last may refer to one made before it.
  const std::vector<TComponent*> made = TrialsLeftovers();
  FOwnedBeforeTrial.clear();
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    delete *it;
}

void TDesignWindow::AddPanel(int kind) {
  Run([this, kind] {
    FSession->AddPanel(kind == 0 ? TPanelKind::TwoPinOnOff : TPanelKind::ThreePinLeftRight);
  });
}

void TDesignWindow::CheckDisk() {
  if (FAsking) return;
  FAsking = true;
  struct Done {
    bool& asking;
    ~Done() { asking = false; }
  } done{FAsking};
  Run([this] {
    switch (FSession->CheckDisk()) {
    case TDiskChange::Conflict:
      if (Application->MessageBox(FileNameOf(FSession->Path()) +
                                      " changed on disk. Read it again and lose your changes?",
                                  WindowName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == mrYes)
        FSession->Reload();
      else
        FSession->KeepMine();
      break;
    case TDiskChange::Unreadable:
      ShowError(FSession->DiskFault());
      break;
    default:
      break;
    }
  });
}

void TDesignWindow::FormClose(TObject*, TCloseAction& action) {
  if (!FSession->Modified()) return;
  switch (Application->MessageBox("Save changes to " + FileNameOf(FSession->Path()) + "?",
                                  WindowName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
  case mrYes:
    try {
      FSession->Save();
    } catch (const std::exception& e) {
      ShowError(e.what());
      action = caNone;
    }
    break;
  case mrNo:
    break;
  default:
    action = caNone;
  }
}

void TDesignWindow::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation == opRemove && component == FTrial) TrialGone();
  if (operation == opRemove && component == FPanel) {
    // Freed by a command: nothing of it to put back.
    FPanelSurface.reset();
    FPanel = nullptr;
    FPanelPopup->Hide();
    FPanelLayout = {};
  }
}

bool TDesignWindow::IsDesignMsg(TControl* Sender, TMessage& Message) {
  TDesignSurface* surface = SurfaceOf(Sender);
  if (!surface) return false;
  const unsigned msg = Message.Msg;
  if (msg == WM_KEYDOWN) {
    bool used = false;
    Run([&] { used = surface->KeyDown(unsigned(Message.WParam), TShiftState(Message.LParam)); });
    return used;
  }
  // Designed, a circle opens no popup when the pointer comes over it.
  if (msg == CM_MOUSEENTER || msg == CM_MOUSELEAVE) return true;
  if (msg < WM_MOUSEMOVE || msg > WM_MBUTTONUP) return false;
  const TShiftState shift = TShiftState(Message.WParam);
  const TPoint point = surface->ToContainer(Sender, LParamToPoint(Message.LParam));
  switch (msg) {
  case WM_LBUTTONDOWN:
    if (surface->Container().CanFocus()) surface->Container().SetFocus();
    Run([&] { surface->MouseDown(point, shift); });
    break;
  case WM_MOUSEMOVE:
    Run([&] { surface->MouseMove(point, shift); });
    // On what the container stands on, which is ours: the container is the page's.
    if (TWinControl* stand = surface->Container().Parent())
      stand->SetCursor(surface->CursorAt(point));
    break;
  case WM_LBUTTONUP:
    Run([&] { surface->MouseUp(point, shift); });
    // The circle tools draw one circle, then the palette is back at selecting.
    if (surface->Tool() != TDesignTool::Select) SetTool(TDesignTool::Select);
    break;
  default:
    break;
  }
  return true;
}

void TDesignWindow::PaintOver(TWinControl* Sender, TCanvas& Canvas) {
  if (FBoardSurface && Sender == &FBoardSurface->Container()) FBoardSurface->Paint(Canvas);
  if (FPanelSurface && Sender == &FPanelSurface->Container()) FPanelSurface->Paint(Canvas);
}

} // namespace jumpersetup

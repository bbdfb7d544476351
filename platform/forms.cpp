/*
 * Implements top-level windows as state kept on the form and mirrored to a window-system peer that
 * may not exist yet. Setters record a value and pass it on if the peer is there; InitializePeer
 * replays frame, placement, menu and minimum size once it is made. Sizes asked for earlier rest on
 * a guessed frame, corrected at that point. Showing makes the peer, frames it, places it, then
 * shows it. Events from the window system come in through the Window... methods, and focus changes
 * from either side meet in FocusControl, with FFocusing telling the two sides apart.
 */
#include "platform/forms.h"

#include <algorithm>
#include <utility>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/guard.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

TWindowFrame FrameOf(TFormBorderStyle style) {
  switch (style) {
  case bsNone:
    return TWindowFrame::None;
  case bsSingle:
    return TWindowFrame::Single;
  case bsDialog:
    return TWindowFrame::Dialog;
  case bsToolWindow:
    return TWindowFrame::ToolWindow;
  case bsSizeToolWin:
    return TWindowFrame::SizeToolWindow;
  default:
    return TWindowFrame::Sizeable;
  }
}

// The chain from `control` up to its form, nearest first.
std::vector<TWinControl*> ParentChain(TWinControl* control) {
  // A null control gives an empty chain, so FocusControl(nullptr) leaves the whole old chain and
  // enters nothing.
  std::vector<TWinControl*> chain;
  for (TWinControl* c = control; c; c = c->Parent())
    chain.push_back(c);
  return chain;
}

// Whether `control` is `outer` or stands inside it.
bool Within(const TControl* control, const TControl* outer) {
  // A control counts as within itself, and a null control is within nothing, so ControlRemoved can
  // pass an empty FActiveControl.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == outer) return true;
  return false;
}

// Where a control stands on its form: its index among its siblings, and each parent's among
// theirs, from the form down. The lesser place comes first in child order, a parent before the
// controls inside it.
std::vector<int> PlaceOnForm(const TControl* control) {
  // The second child of a panel that is the form's third child gets {2, 1}. Vectors compare
  // element by element, so {2}, the panel, sorts before {2, 1}, and both before {3}.
  std::vector<int> place;
  for (const TControl* c = control; c->Parent(); c = c->Parent())
    place.push_back(c->Parent()->IndexOfControl(c));
  // Indexes were gathered from the control upwards; the outermost must be compared first.
  std::reverse(place.begin(), place.end());
  return place;
}

bool gFocusMarksShown = false;

} // namespace

bool FocusMarksShown() {
  return gFocusMarksShown;
}

void SetFocusMarksShown(bool value) {
  if (gFocusMarksShown == value) return;
  gFocusMarksShown = value;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TWinControl* focused = Screen->Forms(i)->ActiveControl()) focused->Invalidate();
}

// --- TForm ---

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle =
      csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false); // a window's font is its own, and its description holds it
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

void TForm::BeforeDestruction() {
  TCustomControl::BeforeDestruction();
  Guarded(this, [&] { Fire(OnDestroy, this); });
}

TForm::~TForm() {
  // SetMenu gave the menu a pointer to this form, which must not outlive it.
  if (FMenu) FMenu->SetWindow(nullptr);
  if (Screen) Screen->RemoveForm(this);
}

IFormPeer* TForm::FormPeer() const {
  return dynamic_cast<IFormPeer*>(Peer());
}

void TForm::DoCreate() {
  Guarded(this, [&] { Fire(OnCreate, this); });
}

TRect TForm::Margins() const {
  // Once a window exists its real frame counts and the guess is no longer consulted.
  if (IFormPeer* peer = FormPeer()) return peer->FrameMargins();
  // No window yet: the frame its kind will get, so that outer and client sizes agree from the
  // start; the same guess until the window is made, so that they keep agreeing.
  if (!FExpectedMargins) FExpectedMargins = backend::ExpectedFrame(FrameOf(FBorderStyle), Role());
  return *FExpectedMargins;
}

int TForm::ClientWidth() const {
  TRect m = Margins();
  // A window narrower than its frame has a client width of 0, not a negative one.
  return std::max(0, Width() - m.Left - m.Right);
}

int TForm::ClientHeight() const {
  TRect m = Margins();
  return std::max(0, Height() - m.Top - m.Bottom);
}

void TForm::SetClientWidth(int value) {
  TRect m = Margins();
  SetWidth(value + m.Left + m.Right);
}

void TForm::SetClientHeight(int value) {
  TRect m = Margins();
  SetHeight(value + m.Top + m.Bottom);
}

TPoint TForm::ClientOrigin() const {
  TRect m = Margins();
  return {Left() + m.Left, Top() + m.Top};
}

void TForm::SetAutoSize(bool value) {
  TControl::SetAutoSize(value);
  if (!value) return;
  // Fit once: the visible children's bounding box becomes the client area.
  bool any = false;
  TRect box;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    TRect r = c->BoundsRect();
    // The first visible child starts the box. Starting from the empty rectangle would stretch it
    // to the origin and keep the gap above and left of the children.
    box = any ? TRect{std::min(box.Left, r.Left), std::min(box.Top, r.Top),
                      std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)}
              : r;
    any = true;
  }
  if (!any) return;
  // Children move so that the box starts at 0, 0. With children at (10, 20)-(110, 50) and (30,
  // 60)-(90, 80) the box is (10, 20)-(110, 80): they move to (0, 0) and (20, 40), and the client
  // area becomes 100 by 60.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Visible())
      c->SetBounds(c->Left() - box.Left, c->Top() - box.Top, c->Width(), c->Height());
  }
  SetClientWidth(box.Width());
  SetClientHeight(box.Height());
}

void TForm::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  if (FMenu) {
    FMenu->SetWindow(nullptr);
    FMenu->RemoveFreeNotification(this);
  }
  FMenu = value;
  if (FMenu) {
    FMenu->SetWindow(this);
    // Lets Notification clear FMenu if the menu is destroyed before the form.
    FMenu->FreeNotification(this);
  }
  if (IFormPeer* peer = FormPeer()) peer->SetMenu(FMenu ? FMenu->Items() : nullptr);
}

void TForm::MenuChanged() {
  if (IFormPeer* peer = FormPeer()) peer->MenuChanged();
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMenu) {
    FMenu = nullptr;
    if (IFormPeer* peer = FormPeer()) peer->SetMenu(nullptr);
  }
  // The control is going away, so the pointer is dropped without DoExit.
  if (component == FActiveControl) FActiveControl = nullptr;
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  FFormStyle = value;
  ApplyFrame();
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The guess was for the old style; the next call to Margins asks afresh.
  FExpectedMargins.reset();
  ApplyFrame();
}

TForm* TForm::OwnerWindow() const {
  TForm* main = Application ? Application->MainForm() : nullptr;
  return main != this ? main : nullptr;
}

TWindowRole TForm::Role() const {
  // While the application has no main form, a form reports itself as Main, which also decides the
  // frame guessed for it.
  return OwnerWindow() ? TWindowRole::Secondary : TWindowRole::Main;
}

void TForm::ApplyFrame() {
  IFormPeer* peer = FormPeer();
  if (!peer) return;
  TForm* owner = OwnerWindow();
  // The owner's window has to exist first, since its peer is what SetOwner is given.
  if (owner) owner->HandleNeeded();
  peer->SetOwner(owner ? owner->FormPeer() : nullptr);
  peer->SetFrame(FrameOf(FBorderStyle), FFormStyle == fsStayOnTop);
  peer->SetActivateOnShow(FActivatesOnShow);
}

void TForm::AskFrameAhead(TFormBorderStyle style) {
  // The style is captured by value because the task runs after this call has returned.
  backend::PostTask([style] { AskFrameNow(style); });
}

void TForm::AskFrameNow(TFormBorderStyle style) {
  backend::AskFrameAhead(FrameOf(style), TWindowRole::Secondary);
}

void TForm::ApplyMinimumSize() {
  if (IFormPeer* peer = FormPeer())
    peer->SetMinimumSize(Constraints().MinWidth(), Constraints().MinHeight());
}

void TForm::SetPosition(TPosition value) {
  if (value == FPosition) return;
  FPosition = value;
  IFormPeer* peer = FormPeer();
  if (!peer) return;
  peer->SetSystemPlacement(SystemPlacement());
  // Bounds are sent only when the form places itself; otherwise they would override the place the
  // system picks.
  if (!SystemPlacement()) peer->SetBounds(BoundsRect());
}

void TForm::SetWindowState(TWindowState value) {
  if (value == FWindowState) return;
  FWindowState = value;
  if (Visible() && FormPeer()) FormPeer()->ShowWindow(value == wsMaximized);
}

void TForm::InitializePeer() {
  // The frame style goes to the peer before FrameMargins is read below, as the margins depend on
  // it.
  ApplyFrame();
  FormPeer()->SetSystemPlacement(SystemPlacement());
  // Sized before its window was made, by a frame guessed then: the window system may know the
  // frame better by now (a window manager that cannot tell it beforehand has since framed another
  // window of the kind). What was built is the client area, so the frame goes around it.
  if (const std::optional<TRect> guessed = std::exchange(FExpectedMargins, std::nullopt)) {
    const TRect now = FormPeer()->FrameMargins();
    // With 8 guessed and 10 found on both left and right, an outer width of 320 becomes 324, and
    // the client width stays 304. The exchange above emptied the guess, so this correction is made
    // once.
    SetBounds(Left(), Top(), Width() + now.Left + now.Right - guessed->Left - guessed->Right,
              Height() + now.Top + now.Bottom - guessed->Top - guessed->Bottom);
  }
  TCustomControl::InitializePeer();
  if (FMenu) FormPeer()->SetMenu(FMenu->Items());
  ApplyMinimumSize();
}

void TForm::Resize() {
  ApplyMinimumSize();
  TCustomControl::Resize();
  // Redrawn whole at a change of size, the frame's alone included: controls may place themselves
  // by the window's outer size.
  Invalidate();
}

void TForm::ConstraintsChanged() {
  TCustomControl::ConstraintsChanged();
  ApplyMinimumSize();
}

void TForm::PlaceForShow() {
  // Placement happens at the first show only, so a window hidden and shown again stays where it
  // was moved.
  if (FPlaced) return;
  FPlaced = true;
  TRect area = Screen->WorkAreaRect();
  auto centreOver = [&](const TRect& r) {
    // A 320 by 240 form over a 1920 by 1040 area at the origin lands at 800, 400.
    SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(),
              Height());
  };
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (FPosition == poMainFormCenter && main && main != this)
    centreOver(main->BoundsRect());
  else if (FPosition == poScreenCenter || FPosition == poMainFormCenter)
    centreOver(area);
  // Comes last because filling the work area overrides centring.
  if (Align() == alClient) SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TForm::VisibleChanged() {
  if (Visible()) {
    // The order matters: the peer must exist before the calls below use it, and the window is
    // placed before it is shown so that it does not appear in one spot and jump to another.
    HandleNeeded();
    ApplyFrame(); // the main window may have come after this window was made
    PlaceForShow();
    FormPeer()->ShowWindow(FWindowState == wsMaximized);
    if (FActivatesOnShow) FormPeer()->Activate();
    Guarded(this, [&] { Fire(OnShow, this); });
  } else if (FormPeer()) {
    FormPeer()->HideWindow();
    Guarded(this, [&] { Fire(OnHide, this); });
  }
}

void TForm::Show() {
  if (Visible() && FormPeer()) {
    FormPeer()->Activate();
    return;
  }
  SetVisible(true);
}

void TForm::Hide() {
  SetVisible(false);
}

void TForm::Close() {
  TCloseAction action = caHide;
  Fire(OnClose, this, action);
  if (action == caNone) return;
  // Closing the main form ends the application whatever the action, unless the handler chose
  // caNone.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (action == caFree) {
    // Deletion waits for a posted task, because Close may be running inside one of the form's own
    // handlers. The form is hidden meanwhile, and the IsWindow test covers a form destroyed before
    // the task runs.
    HWND self = this;
    backend::PostTask([self] {
      if (IsWindow(self)) delete static_cast<TForm*>(self);
    });
  }
  Hide();
}

void TForm::SetFocus() {
  if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
  HandleNeeded();
  FormPeer()->Activate();
  if (FActiveControl && FActiveControl->Peer()) FActiveControl->Peer()->SetFocus();
}

void TForm::UpdateTabChain() {
  IFormPeer* peer = FormPeer();
  if (!peer) return;
  std::vector<IWindowPeer*> chain;
  // Depth-first walk; the lambda receives itself as an argument in order to recurse. A panel P
  // holding A and B yields P, A, B, or A, B, P when its children tab first. A control without a
  // peer is left out, but its children are still visited.
  auto walk = [&](auto& self, const TWinControl* parent) -> void {
    for (TWinControl* c : parent->TabList()) {
      const bool after = c->ChildrenTabFirst();
      if (c->Peer() && !after) chain.push_back(c->Peer());
      self(self, c);
      if (c->Peer() && after) chain.push_back(c->Peer());
    }
  };
  walk(walk, this);
  peer->SetTabChain(chain);
}

void TForm::SetActiveControl(TWinControl* control) {
  FocusControl(control);
}

void TForm::FocusControl(TWinControl* control) {
  if (control == FActiveControl) {
    if (control && control->Peer() && !FFocusing) control->Peer()->SetFocus();
    return;
  }
  if (control && control->GetParentForm() != this) return;
  // Leave up to the common parent, then enter down from it.
  std::vector<TWinControl*> oldChain = ParentChain(FActiveControl);
  std::vector<TWinControl*> newChain = ParentChain(control);
  // Set before the events fire, so handlers see the new focus, and one that moves it again is
  // noticed by the comparison at the end.
  FActiveControl = control;
  if (control) control->FreeNotification(this);
  // Going from edit E1 in panel A to E2 in panel B exits E1, then A, and stops at the form, which
  // both chains share. B is then entered before E2.
  for (TWinControl* c : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), c) != newChain.end()) break;
    c->DoExit();
  }
  std::vector<TWinControl*> entering;
  for (TWinControl* c : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), c) != oldChain.end()) break;
    entering.push_back(c);
  }
  for (auto it = entering.rbegin(); it != entering.rend(); ++it)
    (*it)->DoEnter();
  // Skipped when a handler moved the focus elsewhere, or when FFocusing says the window system
  // itself reported the change and need not be told.
  if (FActiveControl == control && control && control->Peer() && !FFocusing)
    control->Peer()->SetFocus();
}

void TForm::WindowFocusChanged(TWinControl* control) {
  FFocusing = true;
  Guarded(this, [&] { FocusControl(control); });
  FFocusing = false;
}

void TForm::ControlRemoved(TControl* control) {
  // The removed control may be a parent of the focused one or of a registered button, so whole
  // subtrees are checked.
  if (Within(FActiveControl, control)) FActiveControl = nullptr;
  std::erase_if(FButtons, [control](const auto& told) { return Within(told.first, control); });
}

void TForm::SetButtonRoles(TWinControl* button, TButtonRoles roles) {
  // Kept for a control on the form only, which the form forgets as it leaves: none it keeps can
  // be freed without its knowing.
  if (!button || button->GetParentForm() != this) return;
  auto told = std::find_if(FButtons.begin(), FButtons.end(),
                           [button](const auto& entry) { return entry.first == button; });
  if (told == FButtons.end()) {
    if (roles) FButtons.emplace_back(button, roles);
  } else if (roles) {
    told->second = roles;
  } else {
    FButtons.erase(told);
  }
}

TWinControl* TForm::ButtonFor(TButtonRole role) const {
  TWinControl* first = nullptr;
  std::vector<int> firstPlace;
  for (const auto& [button, roles] : FButtons) {
    if (!(roles & role) || !button->CanFocus()) continue;
    std::vector<int> place = PlaceOnForm(button);
    // The test for null is needed: firstPlace starts empty, and no place compares less than an
    // empty one.
    if (!first || place < firstPlace) {
      first = button;
      firstPlace = std::move(place);
    }
  }
  return first;
}

void TForm::WindowActivated(bool active) {
  FActive = active;
  Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
  if (active) Screen->SetActiveForm(this);
}

void TForm::WindowMoved(const TRect& frame) {
  SetBoundsRaw(frame.Left, frame.Top, frame.Width(), frame.Height());
}

void TForm::WindowReframed(const TRect& frame) {
  // Both differences are taken before WindowMoved overwrites the old size.
  const int dw = frame.Width() - Width(), dh = frame.Height() - Height();
  // A limit of 0 means none and stays so. A real limit is held at 1 or more, so that shrinking it
  // cannot turn it into no limit: 300 shifted by 4 gives 304, while 3 shifted by -5 gives 1.
  auto shift = [](int limit, int by) { return limit > 0 ? std::max(1, limit + by) : limit; };
  TSizeConstraints& limits = Constraints();
  limits.SetMinWidth(shift(limits.MinWidth(), dw));
  limits.SetMinHeight(shift(limits.MinHeight(), dh));
  limits.SetMaxWidth(shift(limits.MaxWidth(), dw));
  limits.SetMaxHeight(shift(limits.MaxHeight(), dh));
  WindowMoved(frame);
}

void TForm::WindowKey(int key) {
  constexpr int kEnter = 13, kEscape = 27;
  TWinControl* button = nullptr;
  // Enter on a button clicks the button the user is on; elsewhere it is the default button's.
  if (key == kEnter && FActiveControl && FActiveControl->ClicksOnEnter()) button = FActiveControl;
  // ButtonFor may find nothing, in which case the key clicks no button.
  if (key == kEnter && !button) button = ButtonFor(brDefault);
  if (key == kEscape) button = ButtonFor(brCancel);
  if (button) button->Click();
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
  case CM_ACTIVATE:
    Fire(OnActivate, this);
    return;
  case CM_DEACTIVATE:
    Fire(OnDeactivate, this);
    return;
  case WM_CLOSE:
    Close();
    return;
  default:
    TCustomControl::WndProc(message);
  }
}

} // namespace jumpersetup

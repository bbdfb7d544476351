#include "setupctrls/board_image.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/classes.h"
#include "platform/forms.h"
#include "platform/jpeg.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

TBoardImage::TBoardImage(TComponent* AOwner)
    : TCustomPanel(AOwner), FPicture(std::make_unique<TPicture>()),
      FPicture2x(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this](TObject* sender) { HandlePictureChange(sender); };
  FPicture2x->OnChange = [this](TObject*) { Invalidate(); };
  SetHeight(105);
  SetWidth(105);
  FAspect = 1.0;
  SetAutoSize(true);
  FScale = true;
  FMenu = nullptr;
  FCenterOnForm = true;
  FPainted = false;
  SetTabStop(true);
}

TBoardImage::~TBoardImage() {
  // The menu outlives us: its items must not call a freed board.
  for (TMenuItem* item : {FZoomInItem, FZoomOutItem, FActualSizeItem, FFitItem})
    if (item) item->OnClick = nullptr;
  FPicture.reset();
}

void TBoardImage::SetPicture(const TPicture* value) {
  FPicture2x->SetGraphic(nullptr); // it showed the picture that goes
  FPicture->Assign(value);
}

void TBoardImage::SetPicture2x(const TPicture* value) {
  const TGraphic* graphic = value ? value->Graphic() : nullptr;
  if (graphic && !graphic->Empty() &&
      (graphic->Width() != 2 * FPicture->Width() || graphic->Height() != 2 * FPicture->Height()))
    throw EInvalidGraphic(
        "at twice the resolution the picture must be " + std::to_string(2 * FPicture->Width()) +
        " x " + std::to_string(2 * FPicture->Height()) + " pixels, not " +
        std::to_string(graphic->Width()) + " x " + std::to_string(graphic->Height()));
  FPicture2x->Assign(value);
  if (TGraphic* sharp = FPicture2x->Graphic()) sharp->SetTransparent(FTransparent);
}

void TBoardImage::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  if (FMenu) RemoveFreeNotification(FMenu);
  FMenu = value;
  FreeNotification(value);
}

void TBoardImage::SetFirst(TBoardHighlight* value) {
  if (value == FFirst) return;
  if (FFirst) RemoveFreeNotification(FFirst);
  FFirst = value;
  FreeNotification(value);
}

void TBoardImage::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMenu) FMenu = nullptr;
  if (component == FFirst) FFirst = nullptr;
  FActualBounds.erase(component);
  for (TMenuItem** item : {&FZoomInItem, &FZoomOutItem, &FActualSizeItem, &FFitItem})
    if (component == *item) *item = nullptr;
}

void TBoardImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  HandlePictureChange(this);
}

void TBoardImage::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  HandlePictureChange(this);
}

void TBoardImage::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  HandlePictureChange(this);
}

void TBoardImage::SetScale(bool value) {
  if (value == FScale) return;
  FScale = value;
  HandlePictureChange(this);
}

HPALETTE TBoardImage::GetPalette() const {
  TGraphic* graphic = FPicture->Graphic();
  return graphic ? graphic->Palette() : 0;
}

bool TBoardImage::CanAutoSize(int& newWidth, int& newHeight) {
  int pw = FPicture->Width(), ph = FPicture->Height();
  if (IsDesigning() && (pw <= 0 || ph <= 0)) return true;
  // The picture's size as shown.
  if (Align() == alNone || Align() == alLeft || Align() == alRight) newWidth = Zoomed(pw);
  if (Align() == alNone || Align() == alTop || Align() == alBottom) newHeight = Zoomed(ph);
  return true;
}

TRect TBoardImage::PictureRect() const {
  int pw = Zoomed(FPicture->Width()), ph = Zoomed(FPicture->Height());
  if (FStretch) return Rect(0, 0, ClientWidth(), ClientHeight());
  if (FCenter) return Bounds((Width() - pw) / 2, (Height() - ph) / 2, pw, ph);
  return Rect(0, 0, pw, ph);
}

const TGraphic* TBoardImage::ShownGraphic(int scale) const {
  const TGraphic* graphic = FPicture->Graphic();
  const TGraphic* sharp = FPicture2x->Graphic();
  // Above actual size the finer photograph has pixels of its own to show.
  if (graphic && sharp && FZoom * scale > 1 && sharp->Width() == 2 * graphic->Width() &&
      sharp->Height() == 2 * graphic->Height())
    return sharp;
  return graphic;
}

void TBoardImage::PaintPicture(TCanvas& canvas, TPoint at) const {
  const TGraphic* graphic = ShownGraphic(canvas.Scale());
  if (!graphic) return;
  TRect r = PictureRect();
  r = {r.Left + at.X, r.Top + at.Y, r.Right + at.X, r.Bottom + at.Y};
  // At actual size the picture is drawn as it always was; at any other zoom, or on a screen of
  // another density, smoothly, as a photograph is shown larger or smaller.
  const TStretchFilter filter = canvas.StretchFilter();
  if (FZoom != 1 || canvas.Scale() != 1) canvas.SetStretchFilter(sfSmooth);
  struct Restore {
    TCanvas& canvas;
    TStretchFilter filter;
    ~Restore() { canvas.SetStretchFilter(filter); }
  } restore{canvas, filter};
  canvas.StretchDraw(r, *graphic);
}

void TBoardImage::HandlePictureChange(TObject*) {
  int pw = 0, ph = 0;
  try {
    pw = FPicture->Width();
    ph = FPicture->Height();
    if (pw > 0 && ph > 0) FAspect = double(ph) / double(pw);
  } catch (...) {
    FAspect = 1.0; // a picture that cannot tell its size is drawn square
  }
  if (AutoSize() && pw > 0 && ph > 0) {
    if (FZoom != 1) {
      FActualWidth = pw;
      FActualHeight = ph;
    }
    SetBounds(Left(), Top(), Zoomed(pw), Zoomed(ph));
  }
  if (TGraphic* sharp = FPicture2x->Graphic()) sharp->SetTransparent(FTransparent);
  if (TGraphic* graphic = FPicture->Graphic()) {
    graphic->SetTransparent(FTransparent);
    bool covers = !graphic->Transparent() &&
                  (FStretch || (graphic->Width() >= Width() && graphic->Height() >= Height()));
    SetControlStyle(covers ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
    if (UpdatePalette() && FPainting) Update();
  } else {
    SetControlStyle(ControlStyle() & ~csOpaque);
  }
  if (!FPainting) Invalidate();
}

bool TBoardImage::UpdatePalette() {
  TGraphic* graphic = FPicture->Graphic();
  if (!Visible() || IsLoading() || !graphic || !graphic->PaletteModified()) return false;
  if (graphic->Palette() == 0) {
    graphic->SetPaletteModified(false);
    return false;
  }
  TForm* form = GetParentForm();
  if (!form || !form->Active() || !form->HandleAllocated()) return false;
  if (FPainting)
    form->Perform(WM_QUERYNEWPALETTE, 0, 0);
  else
    PostMessage(form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
  graphic->SetPaletteModified(false);
  return true;
}

void TBoardImage::Paint() {
  if (!FPainted) {
    FDesignLeft = Left();
    FDesignTop = Top();
    FPainted = true;
    if (!IsDesigning()) AddViewMenu();
  }
  // The room may have changed since the board last looked; a fitting board takes its size
  // before it centres.
  FollowRoom();
  CenterOnParent();
  if (IsDesigning()) {
    if (FScale) SetHeight(Round(Width() * FAspect));
    Canvas().Pen().SetStyle(psDash);
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Rectangle(0, 0, Width(), Height());
  }
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic) return;
  bool saved = FPainting;
  FPainting = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{FPainting, saved};
  PaintPicture(Canvas(), {0, 0});
}

void TBoardImage::CenterOnParent() {
  if (FCenterOnForm && !IsDesigning() && Parent())
    SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(),
              Height());
}

// --- the zoom ---

const std::vector<double>& TBoardImage::ZoomSteps() {
  // Halving and doubling with a step between. A quarter shows whole a photograph four times as
  // large as the window; eight takes the program's 600-pixel photograph past the 3840 pixels of
  // a 4K screen, where it fits at 6.4, so a user can still go closer than fitted.
  static const std::vector<double> steps = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8};
  return steps;
}

double TBoardImage::MaxZoom() const {
  const int side = std::max(ActualWidth(), ActualHeight());
  const double most = ZoomSteps().back();
  return side > 0 ? std::max(1.0, std::min(most, double(MaxShownSide) / side)) : most;
}

int TBoardImage::Zoomed(int length) const {
  return FZoom == 1 ? length : Round(length * FZoom);
}

TRect TBoardImage::ActualBounds(const TControl& child) const {
  const auto known = FActualBounds.find(&child);
  return known != FActualBounds.end() ? known->second : child.BoundsRect();
}

double TBoardImage::FitZoom() const {
  const int width = ActualWidth(), height = ActualHeight();
  TWinControl* parent = Parent();
  if (!parent || width <= 0 || height <= 0) return 1;
  // The parent's client area, less what its aligned children take (the title across the top).
  TRect room = parent->ClientRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* c = parent->Controls(i);
    if (c == this || !c->Visible()) continue;
    const TRect r = c->BoundsRect();
    switch (c->Align()) {
    case alTop:
      room.Top = std::max(room.Top, r.Bottom);
      break;
    case alBottom:
      room.Bottom = std::min(room.Bottom, r.Top);
      break;
    case alLeft:
      room.Left = std::max(room.Left, r.Right);
      break;
    case alRight:
      room.Right = std::min(room.Right, r.Left);
      break;
    default:
      break;
    }
  }
  // Centred on the form's outer size, the board reaches as far to each side of that centre: the
  // nearer edge of the room bounds it. Otherwise it grows from where it stands.
  auto span = [&](int outer, int from, int to, int at) {
    if (!FCenterOnForm) return to - at;
    int most = std::min(outer - 2 * from, 2 * to - outer);
    while (most > 0 && ((outer - most) / 2 < from || (outer - most) / 2 + most > to))
      --most;
    return most;
  };
  const int wide = span(parent->Width(), room.Left, room.Right, Left());
  const int high = span(parent->Height(), room.Top, room.Bottom, Top());
  if (wide <= 0 || high <= 0) return MinZoom;
  const double zoom = std::min(double(wide) / width, double(high) / height);
  return std::clamp(zoom, MinZoom, MaxZoom());
}

double TBoardImage::WantedZoom() const {
  switch (FZoomMode) {
  case zmFitToWindow:
    return FitZoom();
  // Only a photograph that has one shrinks: an empty board keeps its size.
  case zmShrinkToFit:
    return FPicture->Graphic() ? std::min(1.0, FitZoom()) : 1.0;
  default:
    return FZoom;
  }
}

void TBoardImage::FollowRoom() {
  // Not before the first paint has taken the stored place, which popups are placed from.
  if (FZoomMode == zmFixed || !FPainted || IsDesigning() || IsLoading()) return;
  ApplyZoom(WantedZoom());
}

void TBoardImage::ParentRealigned() {
  FollowRoom();
}

void TBoardImage::SetZoom(double value) {
  if (IsDesigning()) return;
  const bool wasFitting = FZoomMode == zmFitToWindow;
  FZoomMode = zmFixed;
  ApplyZoom(std::clamp(value, MinZoom, MaxZoom()));
  if (wasFitting) UpdateViewMenu();
}

void TBoardImage::SetZoomMode(TZoomMode value) {
  if (IsDesigning() || value == FZoomMode) return;
  FZoomMode = value;
  FollowRoom();
  UpdateViewMenu();
}

void TBoardImage::ZoomIn() {
  // Near enough to a step counts as on it: a fitted zoom a hair below one goes past it.
  for (double step : ZoomSteps())
    if (step > FZoom * (1 + 1e-9)) return SetZoom(std::min(step, MaxZoom()));
}

void TBoardImage::ZoomOut() {
  const std::vector<double>& steps = ZoomSteps();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (*step < FZoom * (1 - 1e-9)) return SetZoom(*step);
}

void TBoardImage::ApplyZoom(double value) {
  if (value == FZoom || IsDesigning()) return;
  if (FZoom == 1) {
    // Leaving actual size: the stored sizes and places are what every zoom is taken from.
    FActualWidth = Width();
    FActualHeight = Height();
    for (int i = 0; i < ControlCount(); ++i) {
      FActualBounds[Controls(i)] = Controls(i)->BoundsRect();
      FreeNotification(Controls(i));
    }
  }
  FZoom = value;
  const TRect board = Bounds(Left(), Top(), Zoomed(FActualWidth), Zoomed(FActualHeight));
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i)
    children.push_back(Controls(i));
  SetBounds(board.Left, board.Top, board.Width(), board.Height());
  for (TControl* child : children) {
    if (!FActualBounds.count(child)) { // came while zoomed: where it stands is its stored place
      FActualBounds[child] = child->BoundsRect();
      FreeNotification(child);
    }
    const TRect r = FActualBounds[child];
    child->SetBounds(Zoomed(r.Left), Zoomed(r.Top), Zoomed(r.Width()), Zoomed(r.Height()));
  }
  if (FZoom == 1) {
    for (TControl* child : children)
      RemoveFreeNotification(child);
    FActualBounds.clear();
  }
  // Before the first paint the board keeps its stored place, which that paint records.
  if (FPainted) CenterOnParent();
  Invalidate();
  // The circles render their rings at the new size and put their popups back beside them.
  for (TControl* child : children)
    if (auto* circle = dynamic_cast<TBoardHighlight*>(child)) circle->ZoomChanged();
  UpdateViewMenu();
}

// --- the View menu ---

void TBoardImage::AddViewMenu() {
  if (!FMenu) return;
  TComponent* owner = FMenu->Owner();
  TMenuItem* root = FMenu->Items();
  // Where desktops have it: after File and Edit, or first.
  int place = 0;
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Caption() == "&File" || root->Items(i)->Caption() == "&Edit") place = i + 1;
  auto* view = new TMenuItem(owner);
  view->SetCaption("&View");
  view->SetName(FreeComponentName(owner, "View"));
  const struct {
    const char* caption;
    const char* stem;
    TShortCut key;
    std::vector<TShortCut> moreKeys;
    void (TBoardImage::*command)();
    TMenuItem** item;
  } items[] = {
      // As image viewers have them; Ctrl+= is the same key as Ctrl++ without Shift.
      {"Zoom &In",
       "ZoomIn",
       ShortCut(VK_OEM_PLUS, ssCtrl),
       {ShortCut('=', ssCtrl), ShortCut(VK_ADD, ssCtrl)},
       &TBoardImage::ZoomIn,
       &FZoomInItem},
      {"Zoom &Out",
       "ZoomOut",
       ShortCut(VK_OEM_MINUS, ssCtrl),
       {ShortCut(VK_SUBTRACT, ssCtrl)},
       &TBoardImage::ZoomOut,
       &FZoomOutItem},
      {"&Actual Size",
       "ActualSize",
       ShortCut('0', ssCtrl),
       {ShortCut(VK_NUMPAD0, ssCtrl)},
       &TBoardImage::ActualSize,
       &FActualSizeItem},
      {"&Fit to Window", "FitToWindow", ShortCut('F', 0), {}, nullptr, &FFitItem},
  };
  for (const auto& entry : items) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(entry.caption);
    item->SetName(FreeComponentName(owner, entry.stem));
    item->SetShortCut(entry.key);
    item->SetSecondaryShortCuts(entry.moreKeys);
    if (entry.command)
      item->OnClick = [this, command = entry.command](TObject*) { (this->*command)(); };
    else // a mode: chosen again while it shows its check mark, the board stays at the zoom it has
      item->OnClick = [this](TObject*) {
        SetZoomMode(FZoomMode == zmFitToWindow ? zmFixed : zmFitToWindow);
      };
    view->Add(item);
    *entry.item = item;
    FreeNotification(item);
  }
  root->Insert(place, view);
  UpdateViewMenu();
}

void TBoardImage::UpdateViewMenu() {
  if (FZoomInItem) FZoomInItem->SetEnabled(FZoom < MaxZoom() * (1 - 1e-9));
  if (FZoomOutItem) FZoomOutItem->SetEnabled(FZoom > MinZoom * (1 + 1e-9));
  if (FFitItem) FFitItem->SetChecked(FZoomMode == zmFitToWindow);
}

void TBoardImage::WndProc(TMessage& message) {
  if (message.Msg == WM_STARTTOUR) return WMStartTour(message);
  TCustomPanel::WndProc(message);
}

void TBoardImage::WMStartTour(TMessage& message) {
  if (!FFirst) return;
  // WParam 0: the first highlight takes enter and leave as its own and passes them to its group.
  FFirst->HandleMouseEnter(message);
  FFirst->Click();
  FFirst->HandleMouseLeave(message);
}

// --- the keyboard ---

std::vector<TBoardHighlight*> TBoardImage::MenuOrder(bool reached) const {
  struct Entry {
    int top, item;
    unsigned long long made;
    TBoardHighlight* circle;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* circle = dynamic_cast<TBoardHighlight*>(Controls(i));
    if (!circle || (reached && (!circle->Visible() || !circle->Enabled()))) continue;
    int top = INT_MAX, item = INT_MAX;
    if (!circle->MenuPlace(top, item)) top = item = INT_MAX;
    entries.push_back({top, item, circle->CreationIndex(), circle});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.top, a.item, a.made) < std::tie(b.top, b.item, b.made);
  });
  std::vector<TBoardHighlight*> order;
  for (const Entry& e : entries)
    order.push_back(e.circle);
  return order;
}

std::vector<TBoardHighlight*> TBoardImage::KeyboardOrder() const {
  return MenuOrder(true);
}

TBoardHighlight* TBoardImage::FocusedHighlight() const {
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i) == FFocused) return FFocused;
  return nullptr;
}

std::string TBoardImage::AccessibleName() const {
  // The card as the supporter's title names it.
  if (const TForm* form = GetParentForm())
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* sup = dynamic_cast<const TSetupSupporter*>(form->Components(i)))
        if (!sup->CardName().empty()) return sup->CardTitle() + " card";
  return TCustomPanel::AccessibleName();
}

std::vector<TControl*> TBoardImage::AccessibleOrder() const {
  std::vector<TControl*> order;
  for (TBoardHighlight* circle : MenuOrder(false))
    order.push_back(circle);
  for (int i = 0; i < ControlCount(); ++i)
    if (!dynamic_cast<TBoardHighlight*>(Controls(i))) order.push_back(Controls(i));
  return order;
}

TControl* TBoardImage::FocusedChild() const {
  TBoardHighlight* circle = FocusedHighlight();
  return circle && ChildTakesFocus(*circle) ? circle : nullptr;
}

bool TBoardImage::ChildTakesFocus(const TControl& child) const {
  const auto* circle = dynamic_cast<const TBoardHighlight*>(&child);
  return circle && circle->Parent() == this && circle->Visible() && circle->Enabled();
}

void TBoardImage::FocusHighlight(TBoardHighlight* circle) {
  if (TBoardHighlight* old = FocusedHighlight()) InvalidateRect(FocusMarkRect(*old));
  FFocused = circle;
  if (!circle) return;
  InvalidateRect(FocusMarkRect(*circle));
  if (Focused()) circle->NotifyAccessible(TAccessibleEvent::Focus);
}

bool TBoardImage::OnlyTabStopOfForm() const {
  TForm* form = GetParentForm();
  if (!form) return true;
  auto other = [this](auto& self, const TWinControl* parent) -> bool {
    for (TWinControl* c : parent->TabList()) {
      if (c == this || !c->Visible() || !c->Enabled()) continue;
      if (c->TakesTab() || self(self, c)) return true;
    }
    return false;
  };
  return !other(other, form);
}

void TBoardImage::KeyDown(unsigned& Key, TShiftState Shift) {
  TCustomPanel::KeyDown(Key, Shift);
  if (Key == 0 || (Shift & (ssAlt | ssCtrl))) return;
  const std::vector<TBoardHighlight*> order = KeyboardOrder();
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), FocusedHighlight());
  const int n = static_cast<int>(order.size());
  const int i = at == order.end() ? -1 : static_cast<int>(at - order.begin());
  int step = 0;
  switch (Key) {
  case VK_TAB: {
    step = (Shift & ssShift) ? -1 : 1;
    // Past either end the focus goes on to the form's next control, if it has another.
    const bool pastEnd = i >= 0 && (i + step < 0 || i + step >= n);
    if (pastEnd && !OnlyTabStopOfForm()) return;
    break;
  }
  case VK_RIGHT:
  case VK_DOWN:
    step = 1;
    break;
  case VK_LEFT:
  case VK_UP:
    step = -1;
    break;
  case VK_RETURN:
  case VK_SPACE:
    if (i < 0) return; // no circle chosen yet: the key is the form's
    Key = 0;
    order[size_t(i)]->PerformClick();
    return;
  default:
    return;
  }
  Key = 0;
  const int next = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
  FocusHighlight(order[size_t(next)]);
}

void TBoardImage::DoEnter() {
  // Entered by the keyboard, the board starts at its first circle. Given the focus otherwise (its
  // window activated), it waits for the keyboard's first step, which goes to the first or last.
  if (!FocusedHighlight() && FocusMarksShown()) {
    const std::vector<TBoardHighlight*> order = KeyboardOrder();
    FFocused = order.empty() ? nullptr : order.front();
  }
  if (TBoardHighlight* circle = FocusedHighlight()) InvalidateRect(FocusMarkRect(*circle));
  TCustomPanel::DoEnter();
}

void TBoardImage::DoExit() {
  if (TBoardHighlight* circle = FocusedHighlight()) InvalidateRect(FocusMarkRect(*circle));
  TCustomPanel::DoExit();
}

void TBoardImage::PaintOverChildren(TCanvas& canvas) {
  TBoardHighlight* circle = FocusedHighlight();
  if (circle && Focused() && FocusMarksShown() && !IsDesigning()) PaintFocusMark(canvas, *circle);
}

namespace {

std::unique_ptr<TJPEGImage> JpegOf(const std::vector<uint8_t>& data) {
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromBytes(data.data(), data.size());
  return jpeg;
}

// Where a picture at twice the resolution stands, as desktops name it: "board@2x.jpg" beside
// "board.jpg".
std::string TwiceName(const std::string& name) {
  const size_t slash = name.rfind('/'), dot = name.rfind('.');
  const bool inFolderName = dot != std::string::npos && slash != std::string::npos && dot < slash;
  const size_t at = dot == std::string::npos || inFolderName ? name.size() : dot;
  return name.substr(0, at) + "@2x" + name.substr(at);
}

} // namespace

void RegisterBoardImage() {
  using namespace published;
  using B = Published<TBoardImage>;
  TClassRegistry::Instance().Register(
      {"TBoardImage", "TControl", Factory<TBoardImage>(),
       Join({{B::Reference<TBoardHighlight>(
                  "First", [](TBoardImage& b) { return b.First(); },
                  [](TBoardImage& b, TBoardHighlight* h) { b.SetFirst(h); }),
              B::Reference<TMainMenu>(
                  "Menu", [](TBoardImage& b) { return b.Menu(); },
                  [](TBoardImage& b, TMainMenu* m) { b.SetMenu(m); }),
              B::Boolean(
                  "CenterOnForm", [](TBoardImage& b) { return b.CenterOnForm(); },
                  [](TBoardImage& b, bool v) { b.SetCenterOnForm(v); }, true),
              B::Boolean(
                  "Scale", [](TBoardImage& b) { return b.Scale(); },
                  [](TBoardImage& b, bool v) { b.SetScale(v); }, true),
              Align(), Anchors(),
              C::Boolean(
                  "AutoSize", [](TControl& c) { return c.AutoSize(); },
                  [](TControl& c, bool v) { c.SetAutoSize(v); }, true),
              B::Boolean(
                  "Center", [](TBoardImage& b) { return b.Center(); },
                  [](TBoardImage& b, bool v) { b.SetCenter(v); }, false)},
             Constraints(),
             {Enabled(), ParentShowHint(),
              B::Resource(
                  "Picture",
                  [](TBoardImage& b, const std::vector<uint8_t>& data) {
                    b.Picture2x()->SetGraphic(nullptr); // the one beside the last picture
                    b.Picture()->SetGraphic(JpegOf(data));
                  },
                  TwiceName,
                  [](TBoardImage& b, const std::vector<uint8_t>& data) {
                    TPicture twice;
                    twice.SetGraphic(JpegOf(data));
                    b.SetPicture2x(&twice);
                  }),
              PopupMenu(), ShowHint(),
              B::Boolean(
                  "Stretch", [](TBoardImage& b) { return b.Stretch(); },
                  [](TBoardImage& b, bool v) { b.SetStretch(v); }, false),
              B::Boolean(
                  "Transparent", [](TBoardImage& b) { return b.Transparent(); },
                  [](TBoardImage& b, bool v) { b.SetTransparent(v); }, false),
              Visible(), OnClick(), OnDblClick(), OnMouseDown(), OnMouseUp(), OnMouseMove()}})});
}

} // namespace jumpersetup

#include "setupctrls/board_highlight.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "setupctrls/board_image.h"
#include "setupctrls/pointer_corridor.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

namespace {

// A popup is a tool window that can be sized.
constexpr TFormBorderStyle kPopupBorderStyle = bsSizeToolWin;

bool IdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IdentChar(char c) {
  return IdentStart(c) || (c >= '0' && c <= '9');
}

// The ring's coordinate of each pixel along one axis, -1 at the first pixel to +1 at the last.
// A single pixel has no step: it lies on the ring's axis, so the ring collapses to its centre line.
std::vector<float> AxisCoordinates(int last, int count) {
  std::vector<float> coords(size_t(std::max(count, 0)), 0.0f);
  if (last <= 0) return coords;
  const float step = float(2.0 / last);
  for (int i = 0; i < count; ++i)
    coords[size_t(i)] = float(double(i) * step - 1.0);
  return coords;
}

// An image of the ring: 32 bits a pixel, a clear brush and a solid pen three pixels wide.
std::unique_ptr<TBitmap> NewImage() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(3);
  return bitmap;
}

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}
bool Intersects(const TRect& a, const TRect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Where a popup stands along one axis beside circles that span from .. to at actual size and
// shownFrom .. shownTo now: as far before them or after them as it stood, or, overlapping them
// along this axis, as far from their start.
int Beside(int at, int size, int from, int to, int shownFrom, int shownTo) {
  if (at + size <= from) return shownFrom - (from - at);
  if (at >= to) return shownTo + (at - to);
  return shownFrom + (at - from);
}

} // namespace

TBoardHighlight::TBoardHighlight(TComponent* AOwner) : TGraphicControl(AOwner) {
  static unsigned long long made = 0;
  FCreationIndex = ++made;
  // Not opaque: the parent draws the photograph under the ring first.
  SetControlStyle(ControlStyle() | csReplicatable);
  SetWidth(65);
  SetHeight(65);
  FLit = false;
  FPrepared = false;
  FPopup = nullptr;
  FBoardMenu = nullptr;
  FCreatePopup = true;
  for (auto* bitmap : {&FPlainBitmap, &FHotBitmap, &FLitBitmap})
    *bitmap = NewImage();
  // The stored type starts as htOptions, so this applies the settings look.
  SetHighlightType(htSettings);
}

// The bitmaps go with the members; the inherited destructor then frees the popup we own.
TBoardHighlight::~TBoardHighlight() {
  // The menu outlives us: its item must not call a freed highlight.
  if (FTitleItem) FTitleItem->OnClick = nullptr;
  if (FAwaitWindow) DeallocateHWnd(FAwaitWindow);
  if (FRadioPanel) SetPanel(nullptr);
}

namespace {
// Each kind's ring colour and its strengths in the plain, lit and hot images.
struct TLook {
  TColor Color;
  float Plain, Lit, Hot;
};
constexpr TLook kLooks[] = {
    {TColor(0x00FF0000), 0.25f, 0.5f, 1.0f}, // htOptions: blue
    {TColor(0x0000FFFF), 0.5f, 0.75f, 1.0f}, // htSettings: yellow
    {TColor(0x000000FF), 0.5f, 0.75f, 1.0f}, // htCalibration: red
};
} // namespace

void TBoardHighlight::SetHighlightType(THighlightType value) {
  if (value == FHighlightType) return;
  Recount([&] { FHighlightType = value; });
  const TLook& look = kLooks[value];
  FGlowColor = look.Color;
  FPlainAlpha = look.Plain;
  FLitAlpha = look.Lit;
  FHotAlpha = look.Hot;
  // The images stay as rendered at the first paint; only the designer renders them again.
  Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& value) {
  if (value == FTitle) return;
  Recount([&] { FTitle = value; });
  FPopupCaption = TitleToCaption(value);
  FTitleIdent = TitleToIdent(value);
}

void TBoardHighlight::ShadeImages(const TCanvas& under, const TRect& area, int width, int height) {
  const struct {
    TBitmap& bitmap;
    float alpha;
    bool hot;
  } images[] = {{*FPlainBitmap, FPlainAlpha, false},
                {*FHotBitmap, FHotAlpha, true},
                {*FLitBitmap, FLitAlpha, false}};
  for (const auto& image : images) {
    image.bitmap.SetSize(width, height);
    image.bitmap.Canvas().CopyRect(Rect(0, 0, width, height), under, area);
    ShadeGlow(image.bitmap, width - 1, height - 1, image.alpha, FGlowColor, image.hot);
  }
}

void TBoardHighlight::PrepareImages() {
  // Our canvas is the parent's back buffer: this takes the photograph (and any earlier
  // overlapping sibling) as it lies under us.
  ShadeImages(Canvas(), Rect(0, 0, Width(), Height()), Width(), Height());
  FImagesZoom = 1;
  FImagesScale = 1;
}

void TBoardHighlight::RenderImages(int scale) {
  auto* board = dynamic_cast<TBoardImage*>(Parent());
  if (!board) return PrepareImages();
  // What lies under us as the board shows it, at `scale` pixels to each of ours.
  const TRect area = Rect(0, 0, Width(), Height());
  TBitmap under(Width() * scale, Height() * scale);
  TCanvas canvas;
  canvas.Attach(under.Surface(), {0, 0}, Rect(0, 0, under.Width(), under.Height()), scale);
  if (!board->HasStyle(csOpaque)) { // as the window fills under a board that leaves gaps
    canvas.Brush().SetColor(board->Color());
    canvas.FillRect(area);
  }
  board->PaintPicture(canvas, {-Left(), -Top()});
  for (int i = 0; i < board->ControlCount() && board->Controls(i) != this; ++i) {
    auto* below = dynamic_cast<TBoardHighlight*>(board->Controls(i));
    if (!below || !below->Visible()) continue;
    const TRect overlap =
        Bounds(below->Left() - Left(), below->Top() - Top(), below->Width(), below->Height());
    if (!Intersects(overlap, area)) continue;
    below->ImagesFor(board->Zoom(), scale);
    const TBitmap& plain = *below->FPlainBitmap;
    canvas.CopyRect(overlap, plain.Canvas(), Rect(0, 0, plain.Width(), plain.Height()));
  }
  const TRect pixels = Rect(0, 0, under.Width(), under.Height());
  ShadeImages(under.Canvas(), pixels, pixels.Width(), pixels.Height());
  FImagesZoom = board->Zoom();
  FImagesScale = scale;
}

void TBoardHighlight::ImagesFor(double zoom, int scale) {
  if (zoom == FImagesZoom && scale == FImagesScale) return;
  std::unique_ptr<TBitmap>* shown[] = {&FPlainBitmap, &FHotBitmap, &FLitBitmap};
  if (zoom == 1 && scale == 1 && FActualImages[0]) {
    // Back at actual size: the rings of the first paint, exactly as they were.
    for (int i = 0; i < 3; ++i)
      *shown[i] = std::move(FActualImages[i]);
    FImagesZoom = 1;
    FImagesScale = 1;
    return;
  }
  if (FImagesZoom == 1 && FImagesScale == 1 && !FActualImages[0])
    for (int i = 0; i < 3; ++i) {
      FActualImages[i] = std::move(*shown[i]);
      *shown[i] = NewImage();
    }
  RenderImages(scale);
}

void TBoardHighlight::ZoomChanged() {
  Invalidate();
  if (FPopup) {
    PlacePopup();
    KeepOnScreen(*FPopup);
  }
}

void TBoardHighlight::SetupOnFirstPaint() {
  // A board that starts zoomed, or on a screen of twice the density, shows another photograph
  // under us than the one of actual size.
  auto* zoomed = dynamic_cast<TBoardImage*>(Parent());
  if (zoomed && (zoomed->Zoom() != 1 || Canvas().Scale() != 1))
    RenderImages(Canvas().Scale());
  else
    PrepareImages();
  TWinControl* parent = Parent();
  auto* board =
      parent && parent->ClassNameIs("TBoardImage") ? dynamic_cast<TBoardImage*>(parent) : nullptr;
  FBoardMenu = board ? board->Menu() : nullptr;
  if (FBoardMenu) FreeNotification(FBoardMenu);
  AddToMenu();
  // The popup's frame is asked for after this first picture, so the first hover need not wait
  // for the window manager's answer.
  if (FCreatePopup && board) TForm::AskFrameAhead(kPopupBorderStyle);
}

void TBoardHighlight::AskPopupFrameNow() {
  TForm::AskFrameNow(kPopupBorderStyle);
}

const TBitmap& TBoardHighlight::ShownImage() const {
  if (FLit && FPopupActive) return *FHotBitmap;
  if (FLit || FPopupActive) return *FLitBitmap;
  return *FPlainBitmap;
}

void TBoardHighlight::Paint() {
  if (IsDesigning()) {
    PrepareImages(); // a type change in the designer shows at once
  } else if (!FPrepared) {
    SetupOnFirstPaint();
    FPrepared = true;
  } else if (auto* board = dynamic_cast<TBoardImage*>(Parent())) {
    // Rendered anew when the board's zoom or the screen's density has changed since.
    ImagesFor(board->Zoom(), Canvas().Scale());
  }
  // The image covers our pixels on the surface, one to one when it was rendered at its scale.
  const TBitmap& image = ShownImage();
  Canvas().CopyRect(Rect(0, 0, Width(), Height()), image.Canvas(),
                    Rect(0, 0, image.Width(), image.Height()));
}

// --- groups and popups ---

namespace {

// Each type's top-level menu: its caption, the stem of its name, and the captions it goes before.
struct TTypeMenu {
  const char* Caption;
  const char* Prefix;
  std::vector<std::string> Before;
};
const TTypeMenu kTypeMenus[] = {
    {"&Options", "Options", {"&Help"}},                               // htOptions
    {"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}}, // htSettings
    {"&Calibration", "Calibration", {"&Options", "&Help"}},           // htCalibration
};

bool IsHighlight(const TControl* c) {
  return c->ClassNameIs(TBoardHighlight::StaticClassName);
}

} // namespace

TPoint PopupPlace(const TBoardHighlight& Highlight, TPoint BoardDesignPlace, int Width,
                  int Height) {
  // The parent's place in its own parent's client area serves as the place on the screen.
  const TWinControl* board = Highlight.Parent();
  if (!board) return {};
  const std::optional<TPoint> panel = Highlight.PanelPlace();
  if (!panel) return {board->Left(), board->Top() + board->Height() + 38};
  const auto* image =
      board->ClassNameIs("TBoardImage") ? dynamic_cast<const TBoardImage*>(board) : nullptr;
  if (!image) return {board->Left(), board->Top()};
  TRect actual = image->ActualBounds(Highlight), shown = Highlight.BoundsRect();
  for (const TBoardHighlight* member : Highlight.Group()) {
    actual = Union(actual, image->ActualBounds(*member));
    shown = Union(shown, member->BoundsRect());
  }
  const int x = panel->X - BoardDesignPlace.X, y = panel->Y - BoardDesignPlace.Y;
  return {image->Left() + Beside(x, Width, actual.Left, actual.Right, shown.Left, shown.Right),
          image->Top() + Beside(y, Height, actual.Top, actual.Bottom, shown.Top, shown.Bottom)};
}

void KeepOnScreen(TForm& Form) {
  const int screenWidth = Screen->Width(), screenHeight = Screen->Height();
  if (Form.Left() < 0)
    Form.SetLeft(0);
  else if (Form.Left() + Form.Width() > screenWidth)
    Form.SetLeft(screenWidth - Form.Width());
  if (Form.Top() < 0)
    Form.SetTop(0);
  else if (Form.Top() + Form.Height() > screenHeight)
    Form.SetTop(screenHeight - Form.Height());
}

void TPopupForm::WndProc(TMessage& message) {
  if (message.Msg == WM_ACTIVATE) return HandleActivate(message);
  if (message.Msg == WM_DISPLAYCHANGE && Visible()) KeepOnScreen(*this);
  if (message.Msg == CM_MOUSELEAVE) return HandleMouseLeave(message);
  TForm::WndProc(message);
}

std::string TPopupForm::AccessibleDescription() const {
  // The memo's lines as one text: a reader speaks it whole as the popup opens.
  std::string text;
  if (auto* memo = dynamic_cast<TMemo*>(FindComponent("StatusMemo")))
    for (int i = 0; i < memo->Lines().Count(); ++i) {
      const std::string& line = memo->Lines().Strings(i);
      if (line.empty()) continue;
      if (!text.empty()) text += " ";
      text += line;
    }
  return text.empty() ? TForm::AccessibleDescription() : text;
}

void TPopupForm::HandleActivate(TMessage& message) {
  if (FHighlight) FHighlight->SetPopupActive(message.WParam != WA_INACTIVE);
  message.Result = 0;
}

void TPopupForm::HandleMouseLeave(TMessage& message) {
  TPoint p;
  GetCursorPos(p);
  const bool outside = !Rect(0, 0, Width(), Height()).Contains({p.X - Left(), p.Y - Top()});
  if (outside && FCloseOnLeave)
    Close();
  else
    TForm::WndProc(message);
}

bool TBoardHighlight::InBoardImage() const {
  return Parent() && Parent()->ClassNameIs("TBoardImage");
}

std::vector<TBoardHighlight*> TBoardHighlight::Group() const {
  std::vector<TBoardHighlight*> members;
  if (!InBoardImage()) return members;
  // Asked at every enter and leave, over every circle of the board. A circle of this very class,
  // as nearly every child is, is told by where its class name is kept, without comparing it.
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    auto* h = c->ClassName() == StaticClassName ? static_cast<TBoardHighlight*>(c)
              : IsHighlight(c)                  ? dynamic_cast<TBoardHighlight*>(c)
                                                : nullptr;
    if (h && h->FHighlightType == FHighlightType && h->FTitle == FTitle) members.push_back(h);
  }
  return members;
}

void TBoardHighlight::WndProc(TMessage& message) {
  // Consumed here: the board image under us hears nothing of them.
  if (message.Msg == CM_MOUSEENTER) return HandleMouseEnter(message);
  if (message.Msg == CM_MOUSELEAVE) return HandleMouseLeave(message);
  TGraphicControl::WndProc(message);
}

std::string TBoardHighlight::AccessibleName() const {
  static const char* const kinds[] = {"feature", "setting", "calibration"};
  const std::string caption = TitleToCaption(FTitle);
  const char* kind = FHighlightType <= htCalibration ? kinds[FHighlightType] : "";
  std::string name = caption.empty() ? kind : caption + " " + kind;
  // Circles of one group sound alike but for their place among those the keyboard reaches.
  std::vector<TBoardHighlight*> reached;
  for (TBoardHighlight* member : Group())
    if (member->Visible() && member->Enabled()) reached.push_back(member);
  const auto at = std::find(reached.begin(), reached.end(), this);
  if (reached.size() < 2 || at == reached.end()) return name;
  const auto place = 1 + std::count_if(reached.begin(), reached.end(), [this](TBoardHighlight* m) {
                       return m->FCreationIndex < FCreationIndex;
                     });
  return name + ", " + std::to_string(place) + " of " + std::to_string(reached.size());
}

void TBoardHighlight::DoAccessibleAction() {
  // As the help window's Start button does it: enter, click and leave, each passed to the group.
  TMessage message{CM_MOUSEENTER, 0, 0, 0};
  HandleMouseEnter(message);
  PerformClick();
  message.Msg = CM_MOUSELEAVE;
  HandleMouseLeave(message);
}

void TBoardHighlight::HandleMouseEnter(TMessage& message) {
  // Back on a member before reaching the popup: hovered as before.
  if (message.WParam == 0) {
    StopAwaiting();
    for (TBoardHighlight* member : Group())
      member->StopAwaiting();
  }
  if (FLit) return;
  FLit = true;
  Invalidate();
  if (FCreatePopup) ShowPopup();
  if (message.WParam == 1) return;
  for (TBoardHighlight* member : Group())
    member->Perform(CM_MOUSEENTER, 1, 0);
}

void TBoardHighlight::HandleMouseLeave(TMessage& message) {
  if (!FLit) return;
  if (FPopup && !FPinned) {
    TPoint p;
    GetCursorPos(p);
    if (Rect(0, 0, FPopup->Width(), FPopup->Height())
            .Contains({p.X - FPopup->Left(), p.Y - FPopup->Top()})) {
      // Gone into the popup: it stays until the pointer leaves it.
      FPopup->FCloseOnLeave = true;
      Pin();
    } else if (!AwaitPointer(p)) {
      FPopup->Close();
    }
  }
  if (message.WParam == 1) return;
  for (TBoardHighlight* member : Group())
    member->Perform(CM_MOUSELEAVE, 1, 0);
}

bool TBoardHighlight::AwaitPointer(TPoint p) {
  if (FCorridor) return true; // the group's copy of the same leave
  if (!FPopup->Visible()) return false;
  const TRect popup = Bounds(FPopup->Left(), FPopup->Top(), FPopup->Width(), FPopup->Height());
  // The member just left is the one the pointer is nearest to.
  const TBoardHighlight* left = this;
  long long nearest = -1;
  for (const TBoardHighlight* member : Group()) {
    const TPoint origin = member->ClientToScreen({0, 0});
    const long long dx = std::max({origin.X - p.X, 0, p.X - (origin.X + member->Width() - 1)});
    const long long dy = std::max({origin.Y - p.Y, 0, p.Y - (origin.Y + member->Height() - 1)});
    if (nearest < 0 || dx * dx + dy * dy < nearest) {
      nearest = dx * dx + dy * dy;
      left = member;
    }
  }
  const TPoint origin = left->ClientToScreen({0, 0});
  auto corridor = std::make_unique<TPointerCorridor>(
      Bounds(origin.X, origin.Y, left->Width(), left->Height()), popup);
  if (!corridor->Contains(p)) return false;
  corridor->Start(p, GetTickCount());
  FCorridor = std::move(corridor);
  if (!FAwaitWindow)
    FAwaitWindow = AllocateHWnd([this](TMessage& message) {
      if (message.Msg == WM_TIMER) AwaitTick();
    });
  // Refused, the popup closes as it would have without waiting.
  if (!SetTimer(FAwaitWindow, 1, 20)) {
    FCorridor.reset();
    return false;
  }
  return true;
}

void TBoardHighlight::AwaitTick() {
  if (!FCorridor) return;
  TPoint p;
  GetCursorPos(p);
  const TPointerCorridor::TVerdict verdict = FCorridor->Step(p, GetTickCount());
  if (verdict == TPointerCorridor::pvWait) return;
  StopAwaiting();
  if (!FPopup || FPinned) return;
  if (verdict == TPointerCorridor::pvArrived) {
    // As if it had gone straight in.
    FPopup->FCloseOnLeave = true;
    Pin();
  } else {
    FPopup->Close();
  }
}

void TBoardHighlight::StopAwaiting() {
  if (!FCorridor) return;
  FCorridor.reset();
  KillTimer(FAwaitWindow, 1);
}

void TBoardHighlight::Click() {
  TGraphicControl::Click();
  // A click pins what the user sees. A popup closed while the pointer stayed on the circle (from
  // the keyboard, say) is shown again first, as the pointer's coming would show it; a pin alone
  // would check its menu item over a window that is not there.
  if (!FLit) {
    Perform(CM_MOUSEENTER, 0, 0);
  } else {
    std::vector<TBoardHighlight*> group = Group();
    if (group.empty()) group.push_back(this);
    for (TBoardHighlight* member : group)
      if (member->FPopup && !member->FPopup->Visible()) member->ShowPopup();
  }
  Pin();
}

void TBoardHighlight::Pin() {
  if (FPopup) {
    FPinned = true;
    SetMenuCheck(true);
  }
  for (TBoardHighlight* member : Group())
    member->PinPopup();
}

void TBoardHighlight::PinPopup() {
  if (!FPopup) return;
  FPinned = true;
  SetMenuCheck(true);
  // A hidden window cannot take the focus; it gets it when it is shown.
  if (FPopup->Visible()) FPopup->SetFocus();
}

TMenuItem* TBoardHighlight::FindTitleItem(TMenuItem** topLevel, int* index) const {
  if (!FBoardMenu) return nullptr;
  const std::string caption = kTypeMenus[FHighlightType].Caption;
  TMenuItem* root = FBoardMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* top = root->Items(i);
    if (top->Caption() != caption) continue;
    for (int j = 0; j < top->Count(); ++j) {
      if (top->Items(j)->Caption() != FTitle) continue;
      if (topLevel) *topLevel = top;
      if (index) *index = j;
      return top->Items(j);
    }
  }
  return nullptr;
}

bool TBoardHighlight::MenuPlace(int& top, int& item) const {
  TMenuItem* topLevel = nullptr;
  if (!FindTitleItem(&topLevel, &item)) return false;
  top = FBoardMenu->Items()->IndexOf(topLevel);
  return true;
}

void TBoardHighlight::SetMenuCheck(bool Value) {
  if (TMenuItem* item = FindTitleItem()) item->SetChecked(Value);
}

void TBoardHighlight::ShowPopup() {
  if (FPopup) return ShowPopupAgain();
  if (GroupHasPopup()) return;
  TPopupForm* popup = NewPopup();
  TRadioPanel* panel = FRadioPanel;
  // The panel's stored place, kept before the panel moves into the popup: the popup is placed
  // from it at every zoom.
  FPanelPlace.reset();
  if (panel) {
    FPanelPlace = TPoint{panel->Left(), panel->Top()};
    popup->OnActivate = panel->OnActivate;
    popup->OnDeactivate = panel->OnDeactivate;
    panel->SetLeft(0);
    panel->SetTop(0);
  }
  const int MH = SizePopupClient(*popup, panel);
  // The panel changes its parent only: the main window stays its owner. It is in before the
  // popup grows to its least size, so that a panel anchored to the right grows with it.
  if (panel) panel->MoveIntoPopup(*popup);
  popup->SetCaption(FPopupCaption);
  SetPopupMinimumSize(*popup);
  popup->SetTag(FHighlightType);
  popup->SetPosition(poDesigned);

  PlacePopup();
  popup->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClose(sender, action); };

  const TPopupControls controls = AddPopupControls(*popup, MH);
  popup->PopupStatus = controls.Status;
  BindButtons(controls);
  if (panel) panel->ShowLinesIn(*controls.Memo);

  KeepOnScreen(*popup);
  popup->Show();
  FocusFirstControl();
}

void TBoardHighlight::ShowPopupAgain() {
  // Shown again after a close: it starts unpinned, on its list as at its first opening.
  const bool opening = !FPopup->Visible();
  if (opening) FPinned = false;
  FPopup->Show();
  if (opening) FocusFirstControl();
}

bool TBoardHighlight::GroupHasPopup() const {
  // Another member of the group (or a group with the same caption) made it already.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    const TForm* form = Screen->Forms(i);
    if (form->Caption() == FPopupCaption && form->Tag() == FHighlightType) return true;
  }
  return false;
}

TPopupForm* TBoardHighlight::NewPopup() {
  auto* popup = new TPopupForm(this);
  FPopup = popup;
  popup->FHighlight = this;
  popup->SetAutoScroll(false);
  popup->SetBorderStyle(kPopupBorderStyle);
  popup->SetFormStyle(fsStayOnTop);
  FPinned = false;
  return popup;
}

void TBoardHighlight::BindButtons(const TPopupControls& controls) {
  const std::pair<TButton*, void (TBoardHighlight::*)(TObject*)> buttons[] = {
      {controls.Previous, &TBoardHighlight::PreviousClick},
      {controls.Next, &TBoardHighlight::NextClick},
      {controls.Done, &TBoardHighlight::DoneClick},
  };
  for (const auto& [button, handler] : buttons)
    button->OnClick = [this, h = handler](TObject* sender) { (this->*h)(sender); };
}

TPopupLayout PopupLayout(int ClientWidth, int ClientHeight, int MemoHeight) {
  const int CW = ClientWidth, CH = ClientHeight;
  return {.Status = Bounds(0, CH - 19, CW, 19),
          .Previous = Bounds(6, CH - 44, 58, 25),
          .Next = Bounds((CW - 58) / 2, CH - 44, 58, 25),
          .Done = Bounds(CW - 64, CH - 44, 58, 25),
          .Memo = Bounds(6, CH - 44 - 6 - MemoHeight, CW - 12, MemoHeight)};
}

int SizePopupClient(TForm& Popup, const TRadioPanel* Panel) {
  if (!Panel) {
    Popup.SetWidth(194);
    Popup.SetHeight(141);
    return 58;
  }
  Popup.SetClientWidth(Panel->Width());
  // A popup no taller than the screen, where it is kept: a memo that would make it so is cut to
  // fit (and a huge one cannot take the window past what coordinates reach).
  const int frame = Popup.Height() - Popup.ClientHeight();
  const int64_t room = int64_t(Screen->Height()) - frame - 51 - Panel->Height();
  const int MH = int(std::clamp<int64_t>(Panel->MemoHeight(), 0, std::max<int64_t>(room, 0)));
  Popup.SetClientHeight(Panel->Height() + MH + 51);
  return MH;
}

void SetPopupMinimumSize(TForm& Popup) {
  Popup.SetWidth(std::max(194, Popup.Width()));
  Popup.SetHeight(std::max(122, Popup.Height()));
  // It may grow, never shrink below its first size.
  Popup.Constraints().SetMinWidth(Popup.Width());
  Popup.Constraints().SetMinHeight(Popup.Height());
}

TPopupControls AddPopupControls(TForm& Popup, int MemoHeight) {
  TPopupControls controls;
  auto* status = new TStatusBar(&Popup);
  controls.Status = status;
  status->SetName("PopupStatus");
  status->SetAlign(alNone);

  const struct {
    TButton* TPopupControls::*field;
    const char* caption;
    const char* name;
  } buttons[] = {
      {&TPopupControls::Previous, "Previous", "PreviousButton"},
      {&TPopupControls::Next, "Next", "NextButton"},
      {&TPopupControls::Done, "Done", "DoneButton"},
  };
  for (const auto& b : buttons) {
    auto* button = new TButton(&Popup);
    button->SetCaption(b.caption);
    button->SetName(b.name);
    controls.*b.field = button;
  }
  // Esc leaves the popup as Done does: without it a keyboard user had no way out.
  controls.Done->SetCancel(true);

  auto* memo = new TMemo(&Popup);
  controls.Memo = memo;
  memo->SetName("StatusMemo");
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  memo->SetText("");

  LayOutPopupControls(controls, Popup, MemoHeight);
  for (TControl* c : std::initializer_list<TControl*>{status, controls.Previous, controls.Next,
                                                      controls.Done, memo})
    c->SetParent(&Popup);
  status->SetAnchors(akLeft | akRight | akBottom);
  controls.Previous->SetAnchors(akLeft | akBottom);
  controls.Next->SetAnchors(akBottom);
  controls.Done->SetAnchors(akRight | akBottom);
  memo->SetAnchors(akLeft | akTop | akRight | akBottom);
  status->AddPanel().SetBevel(pbNone);
  return controls;
}

void LayOutPopupControls(const TPopupControls& Controls, const TForm& Popup, int MemoHeight) {
  const TPopupLayout at = PopupLayout(Popup.ClientWidth(), Popup.ClientHeight(), MemoHeight);
  const std::pair<TControl*, TRect> places[] = {{Controls.Status, at.Status},
                                                {Controls.Previous, at.Previous},
                                                {Controls.Next, at.Next},
                                                {Controls.Done, at.Done},
                                                {Controls.Memo, at.Memo}};
  for (const auto& [control, place] : places)
    control->SetBounds(place.Left, place.Top, place.Width(), place.Height());
}

void TBoardHighlight::FocusFirstControl() {
  // The panel's first control (its list) takes the focus, so the panel is entered on the way and
  // its OnEnter runs as before; a panel without one takes the focus itself, and a popup without
  // a panel gives it to Done.
  if (TRadioPanel* panel = FRadioPanel; panel && panel->Parent() == FPopup) {
    TWinControl* first = panel->FirstTabStop();
    (first ? first : static_cast<TWinControl*>(panel))->SetFocus();
  } else if (auto* done = dynamic_cast<TWinControl*>(FPopup->FindComponent("DoneButton"))) {
    done->SetFocus();
  }
}

void TBoardHighlight::PlacePopup() {
  if (!FPopup || !Parent()) return;
  const auto* image =
      Parent()->ClassNameIs("TBoardImage") ? dynamic_cast<const TBoardImage*>(Parent()) : nullptr;
  const TPoint place =
      PopupPlace(*this, image ? TPoint{image->DesignLeft(), image->DesignTop()} : TPoint{},
                 FPopup->Width(), FPopup->Height());
  FPopup->SetLeft(place.X);
  FPopup->SetTop(place.Y);
}

std::optional<TPoint> TBoardHighlight::PanelPlace() const {
  // In the popup the panel stands at its top left: its place on the page is the one it had.
  if (FPopup) return FPanelPlace;
  if (FRadioPanel) return TPoint{FRadioPanel->Left(), FRadioPanel->Top()};
  return {};
}

void TBoardHighlight::UpdateActive(bool Value, bool ToGroup) {
  FPopupActive = Value;
  BringToFront();
  Invalidate();
  if (!ToGroup || !InBoardImage()) return;
  // Each member brought to the front moves to the end of the list: stay at the same index and
  // count one fewer, so every other member is reached once, in its earlier order.
  TWinControl* board = Parent();
  int count = board->ControlCount();
  for (int i = 0; i < count;) {
    TControl* c = board->Controls(i);
    auto* member = IsHighlight(c) ? dynamic_cast<TBoardHighlight*>(c) : nullptr;
    if (member && member != this && member->FTitle == FTitle &&
        member->FHighlightType == FHighlightType) {
      member->UpdateActive(Value, false);
      --count;
    } else {
      ++i;
    }
  }
}

void TBoardHighlight::PopupClose(TObject* Sender, TCloseAction&) {
  StopAwaiting();
  SetMenuCheck(false);
  if (auto* popup = dynamic_cast<TPopupForm*>(Sender)) popup->FCloseOnLeave = false;
  Unlight();
  for (TBoardHighlight* member : Group())
    member->Unlight();
  // The action stays "hide": the popup, its panel and its controls wait for the next opening.
}

void TBoardHighlight::Unlight() {
  FLit = false;
  Invalidate();
}

void TBoardHighlight::PreviousClick(TObject*) {
  StepInMenu(-1);
}
void TBoardHighlight::NextClick(TObject*) {
  StepInMenu(+1);
}

void TBoardHighlight::DoneClick(TObject*) {
  if (FPopup) FPopup->Close();
}

void TBoardHighlight::StepInMenu(int step) {
  TMenuItem* top = nullptr;
  int j = 0;
  if (!FindTitleItem(&top, &j)) return;
  const int n = top->Count();
  const int k = (j + step + n) % n;
  if (FPopup) FPopup->Close();
  // Not a menu item as sender: the neighbour opens and pins its popup.
  TNotifyEvent handler = top->Items(k)->OnClick;
  Fire(handler, this);
}

void TBoardHighlight::MenuItemClick(TObject* Sender) {
  auto* item = Sender && Sender->ClassNameIs(TMenuItem::StaticClassName)
                   ? dynamic_cast<TMenuItem*>(Sender)
                   : nullptr;
  if (item && item->Checked()) {
    if (FPopup) {
      FPopup->Close();
      return;
    }
    // The item was made by another member than the one holding the popup.
    for (TBoardHighlight* member : Group())
      if (member->FPopup) member->MenuItemClick(Sender);
    return;
  }
  Perform(CM_MOUSEENTER, 0, 0);
  Pin();
  Perform(CM_MOUSELEAVE, 0, 0);
}

// --- the menu ---

void TBoardHighlight::AddToMenu() {
  if (!FBoardMenu) return;
  const TTypeMenu& kind = kTypeMenus[FHighlightType];
  TMenuItem* root = FBoardMenu->Items();
  const int count = root->Count();
  for (int i = 0; i < count; ++i) {
    TMenuItem* top = root->Items(i);
    if (top->Caption() != kind.Caption) continue;
    for (int j = 0; j < top->Count(); ++j)
      if (top->Items(j)->Caption() == FTitle) return; // the group is listed already
    if (!FTitle.empty()) top->Add(NewTitleItem());
    return;
  }
  auto* top = new TMenuItem(FBoardMenu->Owner());
  top->SetCaption(kind.Caption);
  top->SetName(FreeComponentName(FBoardMenu->Owner(), kind.Prefix));
  int place = count;
  for (int i = 0; i < count && place == count; ++i)
    if (std::find(kind.Before.begin(), kind.Before.end(), root->Items(i)->Caption()) !=
        kind.Before.end())
      place = i;
  root->Insert(place, top);
  if (!FTitle.empty()) top->Add(NewTitleItem());
}

TMenuItem* TBoardHighlight::NewTitleItem() {
  auto* item = new TMenuItem(FBoardMenu->Owner());
  item->SetCaption(FTitle);
  // A title without a letter or "_" gives no stem; the type's own stands in.
  const std::string stem =
      FTitleIdent.empty() ? std::string(kTypeMenus[FHighlightType].Prefix) + "Item" : FTitleIdent;
  item->SetName(FreeComponentName(FBoardMenu->Owner(), stem));
  item->OnClick = [this](TObject* sender) { MenuItemClick(sender); };
  FTitleItem = item;
  FreeNotification(item);
  return item;
}

// --- the panel ---

namespace {

// The highlights that hold each panel, and how many of them stand in each group. Only a holder
// of another group can stand in the way of a claim, so the writer of RadioPanel looks at the
// groups that hold the panel rather than at every circle that does.
struct THolding {
  std::vector<TBoardHighlight*> Holders; // in the order they took the panel
  std::map<TBoardHighlight::TGroupKey, int> Groups;
};
std::unordered_map<const TRadioPanel*, THolding>& Holdings() {
  static std::unordered_map<const TRadioPanel*, THolding> holdings;
  return holdings;
}

} // namespace

void TBoardHighlight::SetRadioPanel(TRadioPanel* value) {
  if (value == FRadioPanel) return;
  TWinControl* parent = Parent();
  const auto inTheWay = [&](const auto& group) {
    const TGroupKey& key = group.first;
    return key.Parent == parent && (key.Title != FTitle || key.Type != FHighlightType);
  };
  const auto holding = Holdings().find(value);
  if (value && parent && holding != Holdings().end() &&
      std::any_of(holding->second.Groups.begin(), holding->second.Groups.end(), inTheWay)) {
    // The first one in the parent's order is the one named.
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      auto* other = IsHighlight(c) && c != this ? dynamic_cast<TBoardHighlight*>(c) : nullptr;
      if (!other || other->FRadioPanel != value) continue;
      if (other->FTitle == FTitle && other->FHighlightType == FHighlightType) continue;
      if (parent->IsDesigning())
        MessageDlg(value->Name() + " has already been assigned to " + other->Name() + ".", mtError,
                   mbOK);
      return;
    }
  }
  SetPanel(value);
  if (!value || !parent || !IsDesigning() || IsLoading()) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    auto* other = IsHighlight(c) && c != this ? dynamic_cast<TBoardHighlight*>(c) : nullptr;
    if (!other || other->FTitle != FTitle || other->FHighlightType != FHighlightType ||
        other->FRadioPanel == value)
      continue;
    const std::string question = Name() +
                                 "'s RadioPanel property changed. Synchronize linked component " +
                                 other->Name() + "?";
    if (MessageDlg(question, mtConfirmation, mbYes | mbNo) == mrYes) other->LinkRadioPanel(value);
  }
}

void TBoardHighlight::LinkRadioPanel(TRadioPanel* value) {
  if (value != FRadioPanel) SetPanel(value);
}

void TBoardHighlight::SetPanel(TRadioPanel* value) {
  if (FRadioPanel) {
    RemoveFreeNotification(FRadioPanel);
    Recount([&] {
      auto held = Holdings().find(FRadioPanel);
      auto& holders = held->second.Holders;
      // Circles mostly let go in the reverse order they took hold: looked for from the end.
      holders.erase(std::next(std::find(holders.rbegin(), holders.rend(), this)).base());
      if (holders.empty()) Holdings().erase(held);
      FRadioPanel = nullptr;
    });
  }
  if (!value) return;
  FreeNotification(value);
  Recount([&] {
    FRadioPanel = value;
    Holdings()[value].Holders.push_back(this);
  });
}

void TBoardHighlight::Recount(const std::function<void()>& change) {
  if (FCountedIn) {
    auto& groups = Holdings().at(FRadioPanel).Groups;
    if (auto counted = groups.find(*FCountedIn); --counted->second == 0) groups.erase(counted);
    FCountedIn.reset();
  }
  // Counted as it stands afterwards, whether or not the change went through.
  auto count = [this] {
    if (!FRadioPanel || !IsHighlight(this)) return; // a class derived from ours stands in no group
    FCountedIn = TGroupKey{Parent(), FTitle, FHighlightType};
    ++Holdings().at(FRadioPanel).Groups[*FCountedIn];
  };
  try {
    change();
  } catch (...) {
    count();
    throw;
  }
  count();
}

void TBoardHighlight::SetParent(TWinControl* value) {
  if (value == Parent()) return;
  Recount([&] { TGraphicControl::SetParent(value); });
}

void TBoardHighlight::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Whatever we refer to may go first at the end of the run.
  if (component == FRadioPanel) SetPanel(nullptr);
  if (component == FBoardMenu) FBoardMenu = nullptr;
  if (component == FTitleItem) FTitleItem = nullptr;
  if (component == FPopup) FPopup = nullptr;
}

std::string PanelCaption(const TRadioPanel& Panel) {
  const auto held = Holdings().find(&Panel);
  if (held == Holdings().end() || held->second.Holders.empty()) return {};
  return TitleToCaption(held->second.Holders.front()->Title());
}

std::string TitleToCaption(const std::string& Title) {
  std::string caption = Title;
  std::erase(caption, '&');
  return caption;
}

std::string TitleToIdent(const std::string& Title) {
  if (Title.empty() || IsValidIdent(Title)) return Title;
  std::string ident = Title;
  while (!ident.empty() && !IdentStart(ident.front()))
    ident.erase(0, 1);
  if (ident.size() > 1)
    ident.erase(
        std::remove_if(ident.begin() + 1, ident.end(), [](char c) { return !IdentChar(c); }),
        ident.end());
  return ident;
}

void ShadeGlow(TBitmap& Bitmap, int A, int B, float Alpha, TColor Color, bool Hot) {
  // Never past the bitmap, whatever A and B say.
  const int columns = std::min(A + 1, Bitmap.Width());
  const int rows = std::min(B + 1, Bitmap.Height());
  if (columns <= 0 || rows <= 0) return;
  // The colour in pixel byte order: blue, green, red.
  const double glow[3] = {double(GetBValue(Color)), double(GetGValue(Color)),
                          double(GetRValue(Color))};
  const std::vector<float> xs = AxisCoordinates(A, columns);
  const std::vector<float> ys = AxisCoordinates(B, rows);
  for (int r = 0; r < rows; ++r) {
    uint8_t* pixel = Bitmap.ScanLine(r);
    const double yy = double(ys[size_t(r)]) * ys[size_t(r)];
    for (int c = 0; c < columns; ++c, pixel += 4) {
      const double x = xs[size_t(c)];
      const float d = float(x * x + yy);
      if (d >= 1.0f) continue;
      float h;
      if (d < 0.5929) {
        h = 0.16f; // the inner disc's flat level, not doubled when hot
      } else {
        h = float(std::sqrt(double(d)));
        h = float(1.0 - std::fabs(double(h) - 0.875) * 8.0);
        if (Hot) {
          h = 2 * h;
          if (h > 1) {
            // Folded: from white at the ring's centre line back to the colour.
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0xFF;
            h = float(2.0 - h);
          }
        }
      }
      const float k = float(double(h) * Alpha);
      const float m = float(1.0 - k);
      for (int i = 0; i < 3; ++i)
        pixel[i] = uint8_t(Round(pixel[i] * double(m) + glow[i] * double(k)));
    }
  }
}

void RegisterBoardHighlight() {
  using namespace published;
  using H = Published<TBoardHighlight>;
  static const TEnumInfo kHighlightType{
      "THighlightType",
      Names(HighlightTypeNames),
      {"information, blue circle", "settings, yellow circle", "calibration, red circle"}};
  TClassRegistry::Instance().Register(
      {"TBoardHighlight", "TControl", Factory<TBoardHighlight>(),
       Join({{H::Boolean(
                  "CreatePopup", [](TBoardHighlight& h) { return h.CreatePopup(); },
                  [](TBoardHighlight& h, bool v) { h.SetCreatePopup(v); }, true),
              H::Enum(
                  "HighlightType", kHighlightType,
                  [](TBoardHighlight& h) { return h.HighlightType(); },
                  [](TBoardHighlight& h, int64_t v) { h.SetHighlightType(THighlightType(v)); },
                  htSettings),
              H::Reference<TRadioPanel>(
                  "RadioPanel", [](TBoardHighlight& h) { return h.RadioPanel(); },
                  [](TBoardHighlight& h, TRadioPanel* p) { h.SetRadioPanel(p); }),
              H::String(
                  "Title", [](TBoardHighlight& h) { return h.Title(); },
                  [](TBoardHighlight& h, std::string v) { h.SetTitle(v); }, std::string()),
              Align(), Anchors(), Enabled()},
             Constraints(),
             {ParentShowHint(), ShowHint(), Visible(), OnClick()},
             MouseEvents()})});
}

} // namespace jumpersetup

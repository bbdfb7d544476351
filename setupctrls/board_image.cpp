#include "setupctrls/board_image.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/forms.h"
#include "platform/jpeg.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"

TBoardImage::TBoardImage(TComponent* AOwner) : TCustomPanel(AOwner), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this](TObject* sender) { HandlePictureChange(sender); };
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

TBoardImage::~TBoardImage() { FPicture.reset(); }

void TBoardImage::SetPicture(const TPicture* value) { FPicture->Assign(value); }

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
  if (Align() == alNone || Align() == alLeft || Align() == alRight) newWidth = pw;
  if (Align() == alNone || Align() == alTop || Align() == alBottom) newHeight = ph;
  return true;
}

TRect TBoardImage::PictureRect() const {
  int pw = FPicture->Width(), ph = FPicture->Height();
  if (FStretch) return Rect(0, 0, ClientWidth(), ClientHeight());
  if (FCenter) return Bounds((Width() - pw) / 2, (Height() - ph) / 2, pw, ph);
  return Rect(0, 0, pw, ph);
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
  if (AutoSize() && pw > 0 && ph > 0) SetBounds(Left(), Top(), pw, ph);
  if (TGraphic* graphic = FPicture->Graphic()) {
    graphic->SetTransparent(FTransparent);
    bool covers = !graphic->Transparent() && (FStretch || (graphic->Width() >= Width() && graphic->Height() >= Height()));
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
  if (FPainting) form->Perform(WM_QUERYNEWPALETTE, 0, 0);
  else PostMessage(form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
  graphic->SetPaletteModified(false);
  return true;
}

void TBoardImage::Paint() {
  if (!FPainted) {
    FDesignLeft = Left();
    FDesignTop = Top();
    FPainted = true;
  }
  if (FCenterOnForm && !IsDesigning() && Parent())
    SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(), Height());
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
  Canvas().StretchDraw(PictureRect(), *graphic);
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

std::vector<TBoardHighlight*> TBoardImage::KeyboardOrder() const {
  struct Entry {
    int top, item, child;
    TBoardHighlight* circle;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* circle = dynamic_cast<TBoardHighlight*>(Controls(i));
    if (!circle || !circle->Visible() || !circle->Enabled()) continue;
    int top = INT_MAX, item = INT_MAX;
    if (!circle->MenuPlace(top, item)) top = item = INT_MAX;
    entries.push_back({top, item, i, circle});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.top, a.item, a.child) < std::tie(b.top, b.item, b.child);
  });
  std::vector<TBoardHighlight*> order;
  for (const Entry& e : entries)
    order.push_back(e.circle);
  return order;
}

TBoardHighlight* TBoardImage::FocusedHighlight() const {
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i) == FFocused) return FFocused;
  return nullptr;
}

TRect TBoardImage::FocusMarkRect(const TControl& circle) {
  TRect r = circle.BoundsRect();
  return {r.Left - 3, r.Top - 3, r.Right + 3, r.Bottom + 3};
}

void TBoardImage::FocusHighlight(TBoardHighlight* circle) {
  if (TBoardHighlight* old = FocusedHighlight()) InvalidateRect(FocusMarkRect(*old));
  FFocused = circle;
  if (circle) InvalidateRect(FocusMarkRect(*circle));
}

bool TBoardImage::OnlyTabStopOfForm() const {
  TForm* form = GetParentForm();
  if (!form) return true;
  auto other = [this](auto& self, const TWinControl* parent) -> bool {
    for (TWinControl* c : parent->TabList()) {
      if (c == this || !c->Visible() || !c->Enabled()) continue;
      if (c->TabStop() || self(self, c)) return true;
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
  if (!circle || !Focused() || !FocusMarksShown() || IsDesigning()) return;
  // A dotted frame two pixels wide around the circle: black and white in turns of two pixels,
  // seen on any part of the photograph. It passes under every circle, whose pixels stay its own.
  const TRect mark = FocusMarkRect(*circle);
  const TRect clip = canvas.ClipRect();
  auto plot = [&](int x, int y, int along) {
    if (!clip.Contains({x, y})) return;
    for (int j = 0; j < ControlCount(); ++j) {
      TControl* c = Controls(j);
      if (c->Visible() && dynamic_cast<TBoardHighlight*>(c) && c->BoundsRect().Contains({x, y}))
        return;
    }
    canvas.SetPixel(x, y, (along / 2) % 2 ? clWhite : clBlack);
  };
  for (int ring = 0; ring < 2; ++ring) {
    const TRect r{mark.Left + ring, mark.Top + ring, mark.Right - ring, mark.Bottom - ring};
    for (int x = r.Left; x < r.Right; ++x) {
      plot(x, r.Top, x - r.Left);
      plot(x, r.Bottom - 1, x - r.Left);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
      plot(r.Left, y, y - r.Top);
      plot(r.Right - 1, y, y - r.Top);
    }
  }
}

void RegisterBoardImage() {
  using namespace published;
  using B = Published<TBoardImage>;
  TClassRegistry::Instance().Register(
      {"TBoardImage", "TControl", Factory<TBoardImage>(),
       Join({{B::Reference<TBoardHighlight>("First", [](TBoardImage& b) { return b.First(); },
                                            [](TBoardImage& b, TBoardHighlight* h) { b.SetFirst(h); }),
              B::Reference<TMainMenu>("Menu", [](TBoardImage& b) { return b.Menu(); },
                                      [](TBoardImage& b, TMainMenu* m) { b.SetMenu(m); }),
              B::Boolean("CenterOnForm", [](TBoardImage& b) { return b.CenterOnForm(); },
                         [](TBoardImage& b, bool v) { b.SetCenterOnForm(v); }, true),
              B::Boolean("Scale", [](TBoardImage& b) { return b.Scale(); }, [](TBoardImage& b, bool v) { b.SetScale(v); }, true),
              Align(), Anchors(),
              C::Boolean("AutoSize", [](TControl& c) { return c.AutoSize(); }, [](TControl& c, bool v) { c.SetAutoSize(v); }, true),
              B::Boolean("Center", [](TBoardImage& b) { return b.Center(); }, [](TBoardImage& b, bool v) { b.SetCenter(v); }, false)},
             Constraints(),
             {Enabled(), ParentShowHint(),
              B::Resource("Picture",
                          [](TBoardImage& b, const std::vector<uint8_t>& data) {
                            auto jpeg = std::make_unique<TJPEGImage>();
                            jpeg->LoadFromBytes(data.data(), data.size());
                            b.Picture()->SetGraphic(std::move(jpeg));
                          }),
              PopupMenu(), ShowHint(),
              B::Boolean("Stretch", [](TBoardImage& b) { return b.Stretch(); }, [](TBoardImage& b, bool v) { b.SetStretch(v); }, false),
              B::Boolean("Transparent", [](TBoardImage& b) { return b.Transparent(); },
                         [](TBoardImage& b, bool v) { b.SetTransparent(v); }, false),
              Visible(), OnClick(), OnDblClick(), OnMouseDown(), OnMouseUp(), OnMouseMove()}})});
}

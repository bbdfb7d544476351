#include "setupctrls/board_image.h"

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
}

TBoardImage::~TBoardImage() { FPicture.reset(); }

void TBoardImage::SetPicture(const TPicture* value) { FPicture->Assign(value); }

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

// A small form built in code from the platform layer alone: a panel holding a graphic control,
// and a menu whose File > Fail handler raises. It reports pointer enter and leave on the graphic
// control on standard output, with where the pointer is then, and where it is when File > Where
// (Ctrl+W) is chosen.

#include <cstdio>

#include "platform/application.h"
#include "platform/custom_panel.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

class TSpot : public TGraphicControl {
  T_CLASS(TSpot)
public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    Canvas().Brush().SetColor(FLit ? clYellow : clGray);
    Canvas().Pen().SetColor(clBlack);
    Canvas().Ellipse(0, 0, Width(), Height());
  }
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
      FLit = m.Msg == CM_MOUSEENTER;
      TPoint at;
      GetCursorPos(at);
      std::printf("%s %s %lu at %d %d\n", FLit ? "enter" : "leave", Name().c_str(),
                  static_cast<unsigned long>(m.WParam), at.X, at.Y);
      std::fflush(stdout);
      Invalidate();
      return;
    }
    TGraphicControl::WndProc(m);
  }

private:
  bool FLit = false;
};

class TDemoForm : public TForm {
  T_CLASS(TDemoForm)
public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetCaption("Platform Demo");
    SetPosition(poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(200);
    auto* panel = new TPanel(this);
    panel->SetName("Panel1");
    panel->SetBounds(20, 20, 200, 120);
    panel->SetParent(this);
    auto* spot = new TSpot(this);
    spot->SetName("Spot1");
    spot->SetBounds(40, 30, 60, 40);
    spot->SetParent(panel);
    auto* menu = new TMainMenu(this);
    auto* file = new TMenuItem(this);
    file->SetCaption("&File");
    auto* exit = new TMenuItem(this);
    exit->SetCaption("E&xit");
    exit->OnClick = [this](TObject*) { Close(); };
    auto* fail = new TMenuItem(this);
    fail->SetCaption("&Fail");
    fail->OnClick = [](TObject*) { throw Exception("The demo's handler failed"); };
    auto* where = new TMenuItem(this);
    where->SetCaption("&Where");
    where->SetShortCut(ShortCut('W', ssCtrl));
    where->OnClick = [](TObject*) {
      TPoint at;
      GetCursorPos(at);
      std::printf("pointer at %d %d\n", at.X, at.Y);
      std::fflush(stdout);
    };
    file->Add(fail);
    file->Add(where);
    file->Add(exit);
    menu->Items()->Add(file);
    SetMenu(menu);
    // Once the window stands, say where the spot's centre is on the screen.
    OnActivate = [spot](TObject*) {
      TPoint centre = spot->ClientToScreen({spot->Width() / 2, spot->Height() / 2});
      std::printf("spot %d %d\n", centre.X, centre.Y);
      std::fflush(stdout);
    };
  }
};

} // namespace

} // namespace jumpersetup

int main() {
  using namespace jumpersetup;
  TDemoForm* form = nullptr;
  Application->Initialize();
  Application->CreateForm(form);
  Application->Run();
  DoneApplication();
  return 0;
}

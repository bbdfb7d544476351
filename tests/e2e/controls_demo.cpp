// A form of the controls a designer's window is made of, for a real X server: a menu with keys,
// an edit that has the focus at first, and a board larger than the scroll box that holds it. It
// prints what it hears on standard output, one line each: the menu's commands, the board's
// pointer events with the keys and buttons held, and where the box has scrolled.

#include <cstdio>
#include <string>

#include "platform/application.h"
#include "platform/custom_panel.h"
#include "platform/extctrls.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

namespace jumpersetup {

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class TControlsForm : public TForm {
  T_CLASS(TControlsForm)
public:
  explicit TControlsForm(TComponent* owner) : TForm(owner) {
    SetCaption("Controls Demo");
    SetPosition(poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(300);
    auto* menu = new TMainMenu(this);
    auto* file = Item(menu->Items(), "&File", 0, nullptr);
    Item(file, "&Save", ShortCut('S', ssCtrl), "save");
    Item(file, "&Where", ShortCut(VK_F9, 0), nullptr)->OnClick = [this](TObject*) {
      Say("scrolled " + std::to_string(FBox->HorzScrollBar().Position()) + " " +
          std::to_string(FBox->VertScrollBar().Position()));
    };
    auto* edit = Item(menu->Items(), "&Edit", 0, nullptr);
    Item(edit, "&Delete", ShortCut(VK_DELETE, 0), "delete");
    SetMenu(menu);
    auto* text = new TEdit(this);
    text->SetText("Clock Rate");
    text->SetAlign(alTop);
    text->SetParent(this);
    FBox = new TScrollBox(this);
    FBox->SetAlign(alClient);
    FBox->SetParent(this);
    auto* board = new TPanel(this);
    board->SetBounds(0, 0, 900, 700);
    board->SetTabStop(true);
    board->SetParent(FBox);
    auto at = [](TShiftState shift, int x, int y) {
      return " " + std::to_string(shift) + " " + std::to_string(x) + " " + std::to_string(y);
    };
    board->OnMouseDown = [board, at](TObject*, TMouseButton, TShiftState shift, int x, int y) {
      board->SetFocus(); // as a designer's board takes the keys once pointed at
      Say("down" + at(shift, x, y));
    };
    board->OnMouseMove = [at](TObject*, TShiftState shift, int x, int y) {
      Say("move" + at(shift, x, y));
    };
    board->OnMouseUp = [at](TObject*, TMouseButton, TShiftState shift, int x, int y) {
      Say("up" + at(shift, x, y));
    };
    // Once the window stands, where the board's corner is on the screen.
    OnActivate = [board](TObject*) {
      const TPoint corner = board->ClientToScreen({0, 0});
      Say("board " + std::to_string(corner.X) + " " + std::to_string(corner.Y));
    };
  }

private:
  TMenuItem* Item(TMenuItem* parent, const char* caption, TShortCut key, const char* said) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->SetShortCut(key);
    if (said) item->OnClick = [said](TObject*) { Say(said); };
    parent->Add(item);
    return item;
  }
  TScrollBox* FBox = nullptr;
};

} // namespace

} // namespace jumpersetup

int main() {
  using namespace jumpersetup;
  TControlsForm* form = nullptr;
  Application->Initialize();
  Application->CreateForm(form);
  Application->Run();
  DoneApplication();
  return 0;
}

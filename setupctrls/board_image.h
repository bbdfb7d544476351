#pragma once
// The card's photograph: a panel that draws its picture, centres itself on its form at every
// paint, and parents the highlight circles that lie over the jumpers.

#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/graphics.h"

class TBoardHighlight;
class TMainMenu;

// Sent to the board image to open its first highlight's popup (the help window's Start button).
constexpr unsigned WM_STARTTOUR = WM_USER + 162;

class TBoardImage : public TCustomPanel {
  T_CLASS(TBoardImage)
public:
  explicit TBoardImage(TComponent* AOwner);
  ~TBoardImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool Scale() const { return FScale; }
  void SetScale(bool value);
  bool CenterOnForm() const { return FCenterOnForm; }
  void SetCenterOnForm(bool value) { FCenterOnForm = value; }
  // Neither is owned; either may go first, and the board then holds none.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  TBoardHighlight* First() const { return FFirst; }
  void SetFirst(TBoardHighlight* value);

  // Where the stored description put the image, recorded at its first paint.
  int DesignLeft() const { return FDesignLeft; }
  int DesignTop() const { return FDesignTop; }
  bool Painted() const { return FPainted; }
  double Aspect() const { return FAspect; }

  // The rectangle the picture is drawn into.
  TRect PictureRect() const;
  HPALETTE GetPalette() const;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Paint() override;
  void WndProc(TMessage& message) override;
  void WMStartTour(TMessage& message);

  // The keyboard's way over the circles: the board is a tab stop, Tab and the arrows step from
  // circle to circle in the order of the menu (group by group), and Enter or Space clicks the
  // focused one. Circles the menu does not list follow in child order.
  std::vector<TBoardHighlight*> KeyboardOrder() const;
  // The circle the keyboard is on; null until the keyboard first chose one.
  TBoardHighlight* FocusedHighlight() const;
  // Where the focus mark lies around a circle, in the board's client coordinates: a dotted frame
  // outside the circle, so the ring's own pixels never change.
  static TRect FocusMarkRect(const TControl& circle);

protected:
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(unsigned& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  void PaintOverChildren(TCanvas& canvas) override;

private:
  void FocusHighlight(TBoardHighlight* circle);
  bool OnlyTabStopOfForm() const;

  void HandlePictureChange(TObject* Sender);
  bool UpdatePalette();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FPainting = false;
  double FAspect = 1.0;
  bool FScale = true;
  TMainMenu* FMenu = nullptr;
  bool FCenterOnForm = true;
  bool FPainted = false;
  TBoardHighlight* FFirst = nullptr;
  int FDesignLeft = 0;
  int FDesignTop = 0;
  TBoardHighlight* FFocused = nullptr; // checked against the children before each use
};

void RegisterBoardImage();

#pragma once
// The card's photograph: a panel that draws its picture, centres itself on its form at every
// paint, and parents the highlight circles that lie over the jumpers.

#include <map>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/custom_panel.h"
#include "platform/graphics.h"

namespace jumpersetup {

class TBoardHighlight;
class TMainMenu;
class TMenuItem;

// Sent to the board image to open its first highlight's popup (the help window's Start button).
constexpr unsigned WM_STARTTOUR = WM_USER + 162;

// How the board's size follows the room its parent leaves it. zmFixed keeps the zoom it was
// given. zmFitToWindow fills the room, as wide or as high as it allows. zmShrinkToFit, the start,
// shows the photograph at its own size, unless the room is too small for it, where it shrinks to
// fit. Both fitting modes look again whenever the parent's size or layout changes.
enum TZoomMode { zmFixed, zmFitToWindow, zmShrinkToFit };

class TBoardImage : public TCustomPanel {
  T_CLASS(TBoardImage)
public:
  explicit TBoardImage(TComponent* AOwner);
  ~TBoardImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* value);
  // The photograph at twice the resolution, drawn in its place above actual size so that the
  // board stays sharp; empty when there is none. It must be exactly twice Picture's size (else
  // EInvalidGraphic, naming both sizes); a new Picture empties it.
  TPicture* Picture2x() const { return FPicture2x.get(); }
  void SetPicture2x(const TPicture* value);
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

  // The rectangle the picture is drawn into, at the zoom shown.
  TRect PictureRect() const;
  // Draws the photograph as the board shows it, with the board's top-left corner at `at` of
  // canvas: how the circles take what lies under them at any zoom. On a canvas of scale 2 (a
  // screen of twice the density) the photograph at twice the resolution fills its pixels.
  void PaintPicture(TCanvas& canvas, TPoint at) const;
  bool PaintsAtScreenDensity() const override { return true; }

  // The zoom: 1 shows the photograph at its own size. The board, its picture and every child on
  // it take their stored sizes and places times the zoom, so the circles are drawn and take the
  // pointer where the photograph shows their jumpers. Only at run time: in a designer the board
  // stays at its own size. Zoom In and Zoom Out go from step to step, between MinZoom and
  // MaxZoom; fitting may land between steps.
  double Zoom() const { return FZoom; }
  // Clamped to the bounds; the board keeps it (zmFixed).
  void SetZoom(double value);
  TZoomMode ZoomMode() const { return FZoomMode; }
  void SetZoomMode(TZoomMode value);
  void ZoomIn();
  void ZoomOut();
  void ActualSize() { SetZoom(1); }
  void FitToWindow() { SetZoomMode(zmFitToWindow); }
  static const std::vector<double>& ZoomSteps();
  static constexpr double MinZoom = 0.25;
  // The last step, or less for a photograph that would grow past MaxShownSide.
  double MaxZoom() const;
  static constexpr int MaxShownSide = 16384;
  // The zoom at which the board fills the room its parent leaves it: the parent's client area
  // less its aligned children, around the board's centred place when it centres on the form.
  double FitZoom() const;
  // A length of the board's own (at actual size) as shown at the current zoom.
  int Zoomed(int length) const;
  // A child's place at actual size, in the board's client coordinates.
  TRect ActualBounds(const TControl& child) const;
  HPALETTE GetPalette() const;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Paint() override;
  void WndProc(TMessage& message) override;
  void WMStartTour(TMessage& message);

  // The keyboard's way over the circles: the board is a tab stop, Tab and the arrows step from
  // circle to circle in the order of the menu (group by group, each group in the order its
  // circles were made), and Enter or Space clicks the focused one. Circles the menu does not
  // list follow. Hidden and disabled circles are skipped.
  std::vector<TBoardHighlight*> KeyboardOrder() const;
  // The circle the keyboard is on; null until the keyboard first chose one.
  TBoardHighlight* FocusedHighlight() const;

  // A screen reader knows the board as a picture of the card, named by the setup supporter's
  // title of it, with the circles inside in the keyboard's order; it is told of the circle the
  // keyboard is on as focused.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Picture; }
  std::string AccessibleName() const override;
  std::vector<TControl*> AccessibleOrder() const override;
  bool ChildTakesFocus(const TControl& child) const override;
  TControl* FocusedChild() const override;

protected:
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(unsigned& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  void PaintOverChildren(TCanvas& canvas) override;
  void ParentRealigned() override;

private:
  // Takes the zoom: the board, its children and their rings at the new size, and the popups
  // back beside their circles.
  void ApplyZoom(double value);
  // The zoom a fitting mode asks for now; the current one in zmFixed.
  double WantedZoom() const;
  void FollowRoom();
  void CenterOnParent();
  // The View menu, entered into Menu at the first run-time paint, and its items' state.
  void AddViewMenu();
  void UpdateViewMenu();
  // The picture for a canvas of this scale: the one at twice the resolution above actual size.
  const TGraphic* ShownGraphic(int scale) const;
  int ActualWidth() const { return FZoom == 1 ? Width() : FActualWidth; }
  int ActualHeight() const { return FZoom == 1 ? Height() : FActualHeight; }

  // Every circle in the menu's order; with `reached`, only those the keyboard reaches.
  std::vector<TBoardHighlight*> MenuOrder(bool reached) const;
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
  std::unique_ptr<TPicture> FPicture2x;
  double FZoom = 1.0;
  TZoomMode FZoomMode = zmShrinkToFit;
  int FActualWidth = 0, FActualHeight = 0;          // the board's size at actual size, while zoomed
  std::map<const TComponent*, TRect> FActualBounds; // the children's places at actual size
  // The View menu's items; not owned (the menu's owner frees them).
  TMenuItem* FZoomInItem = nullptr;
  TMenuItem* FZoomOutItem = nullptr;
  TMenuItem* FActualSizeItem = nullptr;
  TMenuItem* FFitItem = nullptr;
};

void RegisterBoardImage();

} // namespace jumpersetup

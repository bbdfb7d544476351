#pragma once
// The glowing circles over the jumper locations of the board image, and the popup windows they
// open. Each circle renders three ring images once, from the photograph under it, and afterwards
// only copies the one that fits its state: plain, lit (group entered or popup active) or hot
// (both).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/enum_names.h"
#include "platform/forms.h"
#include "platform/graphics.h"

namespace jumpersetup {

class TBoardHighlight;
class TButton;
class TMainMenu;
class TMemo;
class TPointerCorridor;
struct TPopupControls;
class TMenuItem;
class TRadioPanel;
class TStatusBar;

// The kind of option a circle stands for; it sets the ring's colour and strengths.
enum THighlightType : uint8_t { htOptions, htSettings, htCalibration };
inline constexpr TEnumName<THighlightType> HighlightTypeNames[] = {
    T_ENUM_NAME(htOptions), T_ENUM_NAME(htSettings), T_ENUM_NAME(htCalibration)};
static_assert(NamesEveryValue(HighlightTypeNames, htCalibration));

// The window a group of highlights shares: the group's panel, a memo with the panel's lines,
// Previous, Next and Done, and a status bar. Found among the open forms by its caption (the
// title without "&") and its tag (the highlight type).
class TPopupForm : public TForm {
  T_CLASS(TPopupForm)
public:
  using TForm::TForm;
  TStatusBar* PopupStatus = nullptr;
  // A screen reader reads the explanation in the status memo as the popup's description.
  std::string AccessibleDescription() const override;
  // Also keeps the open popup on a screen whose size changed.
  void WndProc(TMessage& message) override;
  // The pointer left a circle for the popup: it closes when the pointer leaves it too.
  bool ClosesOnLeave() const { return FCloseOnLeave; }

private:
  friend class TBoardHighlight;
  friend struct TBoardHighlightProbe;
  void HandleActivate(TMessage& message);
  void HandleMouseLeave(TMessage& message);

  TBoardHighlight* FHighlight = nullptr; // created us and owns us
  bool FCloseOnLeave = false;
};

// Highlights are grouped by parent, title and type: a group lights up together and shares one
// popup, which the first member to be entered creates. Hovering opens the popup, leaving closes
// it unless the pointer went into it, and a click pins it until it is closed. Each group is
// listed under its type's top-level menu, whose check marks follow the pinned popups.
class TBoardHighlight : public TGraphicControl {
  T_CLASS(TBoardHighlight)
public:
  explicit TBoardHighlight(TComponent* AOwner);
  ~TBoardHighlight() override;

  // What makes circles one group: their parent, title and type.
  struct TGroupKey {
    const TWinControl* Parent;
    std::string Title;
    THighlightType Type;
    auto operator<=>(const TGroupKey&) const = default;
  };

  bool CreatePopup() const { return FCreatePopup; }
  void SetCreatePopup(bool value) { FCreatePopup = value; }
  // Asks the window system now for the frame the popups will get, which the first hover then
  // finds in; each circle asks after its first picture otherwise.
  static void AskPopupFrameNow();
  THighlightType HighlightType() const { return FHighlightType; }
  void SetHighlightType(THighlightType value);
  // The panel the popup shows. A panel serves one group: a panel that another group uses is
  // refused (in a designer with a message, and with an offer to give it to the whole group).
  TRadioPanel* RadioPanel() const { return FRadioPanel; }
  void SetRadioPanel(TRadioPanel* value);
  // Stores the panel without any check.
  void LinkRadioPanel(TRadioPanel* value);
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value);
  void SetParent(TWinControl* value) override;

  void Paint() override;
  // Fires OnClick, then pins the group's popup.
  void Click() override;
  // A screen reader knows the circle as a button named by its title and kind, and by its place
  // among the circles of its group that the keyboard reaches ("Clock Rate setting, 2 of 4"); its
  // action opens and pins the popup as the pointer's enter and click do.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Button; }
  std::string AccessibleName() const override;
  bool HasAccessibleAction() const override { return true; }
  void DoAccessibleAction() override;
  void WndProc(TMessage& message) override;
  // CM_MOUSEENTER and CM_MOUSELEAVE; WParam 1 marks a copy passed on within the group.
  void HandleMouseEnter(TMessage& message);
  void HandleMouseLeave(TMessage& message);
  // The title item's handler: opens and pins the group's popup, or closes it while checked.
  void MenuItemClick(TObject* Sender);
  // Where the group is listed in the board's menu: the index of its type's top-level item and of
  // its title item there; false while it is listed nowhere.
  bool MenuPlace(int& top, int& item) const;
  // The members of the group in child order, this one included; none outside a board image.
  std::vector<TBoardHighlight*> Group() const;
  // The panel's place on the page: where it stands, or, while the popup holds it, where it stood
  // before; none without a panel.
  std::optional<TPoint> PanelPlace() const;
  // The board image under us took another zoom and gave us our place and size at it: the rings
  // are rendered anew at the next paint from the photograph as it is then shown (those of actual
  // size are kept for the way back), and the popup goes back beside its circles.
  void ZoomChanged();
  // The circles in the order they were made: a group's order for the keyboard and a reader,
  // which bringing a circle to the front does not change.
  unsigned long long CreationIndex() const { return FCreationIndex; }
  // The popup this circle made for its group, if it made one, and whether the circle keeps it
  // open when the pointer leaves.
  TPopupForm* Popup() const { return FPopup; }
  bool Pinned() const { return FPinned; }

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  friend struct TBoardHighlightProbe; // unit tests: state flags and rendered images
  friend class TPopupForm;

  void PrepareImages();
  // Sizes the three images width x height, each from `area` of `under`, and shades its ring.
  void ShadeImages(const TCanvas& under, const TRect& area, int width, int height);
  // As PrepareImages, but from the photograph as the board image draws it at its zoom, with the
  // plain rings of the circles before us that overlap: the same pixels, whatever part of the
  // board the window shows or which groups are lit. At a scale of 2 (a screen of twice the
  // density) the images have twice our width and height, and the rings are shaded at that size.
  void RenderImages(int scale);
  // Makes the images those of this zoom and scale, keeping the first paint's for actual size.
  void ImagesFor(double zoom, int scale);
  void SetupOnFirstPaint();
  // Puts the popup where it belongs: beside the panel's stored place at actual size, and as far
  // from the group's circles, on the same side, at any other zoom.
  void PlacePopup();
  // The image Paint copies for the current pair of state flags.
  const TBitmap& ShownImage() const;

  bool InBoardImage() const;
  void ShowPopup();
  // The steps of ShowPopup of its own (the layout's are shared with designers, below): showing
  // the popup made before, looking for one another member made, making the window, and binding
  // its buttons to this highlight.
  void ShowPopupAgain();
  bool GroupHasPopup() const;
  TPopupForm* NewPopup();
  void BindButtons(const TPopupControls& controls);
  // Gives the focus to the shown popup's first control.
  void FocusFirstControl();
  void Pin();
  void PinPopup();
  void SetMenuCheck(bool Value);
  // The pointer left a member of the group on its way to the popup, which waits for it a moment:
  // true when it does.
  bool AwaitPointer(TPoint p);
  void AwaitTick();
  void StopAwaiting();
  void SetPopupActive(bool Value) { UpdateActive(Value, true); }
  void UpdateActive(bool Value, bool ToGroup);
  void PopupClose(TObject* Sender, TCloseAction& Action);
  void Unlight();
  void PreviousClick(TObject* Sender);
  void NextClick(TObject* Sender);
  void DoneClick(TObject* Sender);
  // Closes the popup and opens the group `step` items away in the menu, round the ends.
  void StepInMenu(int step);
  // The first sub-item titled like us under our type's top-level menu, and its place.
  TMenuItem* FindTitleItem(TMenuItem** topLevel = nullptr, int* index = nullptr) const;
  void AddToMenu();
  TMenuItem* NewTitleItem();
  void SetPanel(TRadioPanel* value);
  // Counts this holder of the panel in its group (parent, title, type) again after a change.
  void Recount(const std::function<void()>& change);

  std::unique_ptr<TBitmap> FPlainBitmap;
  std::unique_ptr<TBitmap> FHotBitmap;
  std::unique_ptr<TBitmap> FLitBitmap;
  // The three images of actual size, kept while the board is zoomed; empty otherwise.
  std::unique_ptr<TBitmap> FActualImages[3];
  double FImagesZoom = 0; // the zoom the images were rendered at; 0 before the first
  int FImagesScale = 1;   // and the surface pixels to each of ours they were rendered for
  float FPlainAlpha = 0;
  float FHotAlpha = 0;
  float FLitAlpha = 0;
  TColor FGlowColor = clBlack;
  THighlightType FHighlightType = htOptions;
  bool FLit = false;
  TPopupForm* FPopup = nullptr; // owned through the component tree
  std::string FTitle;
  std::string FPopupCaption;
  std::string FTitleIdent;
  TMainMenu* FBoardMenu = nullptr; // not owned
  bool FPrepared = false;
  bool FCreatePopup = true;
  bool FPinned = false;
  TRadioPanel* FRadioPanel = nullptr; // not owned
  bool FPopupActive = false;
  TMenuItem* FTitleItem = nullptr;   // the menu item this highlight made, if any; not owned
  std::optional<TPoint> FPanelPlace; // the panel's stored place, for a popup made with one
  // The group this holder of the panel is counted in, as it was when counted.
  std::optional<TGroupKey> FCountedIn;
  std::unique_ptr<TPointerCorridor> FCorridor; // the pointer on its way to the popup
  HWND FAwaitWindow = nullptr;                 // ticks while the popup waits for the pointer
  unsigned long long FCreationIndex;
};

// What a popup holds below its panel: the status line, Previous, Next and Done, and the memo
// that explains the option.
struct TPopupControls {
  TStatusBar* Status = nullptr;
  TButton* Previous = nullptr;
  TButton* Next = nullptr;
  TButton* Done = nullptr;
  TMemo* Memo = nullptr;
};

// Where they stand in a client area ClientWidth x ClientHeight with a memo MemoHeight high: the
// status line along the bottom, the buttons on it, the memo 6 pixels above them.
struct TPopupLayout {
  TRect Status;
  TRect Previous;
  TRect Next;
  TRect Done;
  TRect Memo;
};
TPopupLayout PopupLayout(int ClientWidth, int ClientHeight, int MemoHeight);

// The steps that lay a popup out, shared by the popup and by a designer that shows a panel as
// its popup will. In this order:
// Sizes Popup's client area for Panel: the panel's width, and its height over the memo, the
// buttons and the status line, the memo cut to what the screen's height leaves. Without a panel,
// the fixed outer size. Returns the memo's height.
int SizePopupClient(TForm& Popup, const TRadioPanel* Panel);
// Then, with the panel in place: grows Popup to a popup's least size and keeps it from ever
// shrinking below the size it has then.
void SetPopupMinimumSize(TForm& Popup);
// Then makes the controls below the panel where PopupLayout puts them; the buttons do nothing
// until given an OnClick, and Esc clicks Done.
TPopupControls AddPopupControls(TForm& Popup, int MemoHeight);
// Puts them where PopupLayout puts them for Popup's client area as it is now.
void LayOutPopupControls(const TPopupControls& Controls, const TForm& Popup, int MemoHeight);

// Moves a window that runs past the right or bottom edge of the screen left or up so that it ends
// there, and one at a negative place to 0: how a popup is kept on the screen when it is made, and
// how open popups and the help window are kept there when the screen's size changes.
void KeepOnScreen(TForm& Form);

// Where the popup of Highlight's group, Width x Height pixels, opens on the screen before it is
// kept there: the one rule for the popup and for a designer that draws it before it opens. With
// a panel, the panel's stored place moved as far as a board image parent has moved since its
// first paint, where it stood at BoardDesignPlace, and at another zoom as far from the group's
// circles as shown, on the same side, as it stands from them at actual size (the popup's size
// tells which side that is); the parent's own place for any other parent. Without a panel, 38
// pixels below the parent.
TPoint PopupPlace(const TBoardHighlight& Highlight, TPoint BoardDesignPlace, int Width, int Height);

// The title without its "&" marks: the popup's caption.
std::string TitleToCaption(const std::string& Title);
// The caption of the option a panel serves, from the first circle that holds it; empty for a
// panel that no circle holds.
std::string PanelCaption(const TRadioPanel& Panel);
// An identifier made from the title: the stem of its menu item names.
std::string TitleToIdent(const std::string& Title);

// Blends the ring inscribed in the bitmap's rectangle into its pixels. A and B are the width and
// height less one. Hot doubles the ring and folds it through white.
void ShadeGlow(TBitmap& Bitmap, int A, int B, float Alpha, TColor Color, bool Hot);

void RegisterBoardHighlight();

} // namespace jumpersetup

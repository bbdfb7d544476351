#pragma once
// The glowing circles over the jumper locations of the board image. Each renders three ring
// images once, from the photograph under it, and afterwards only copies the one that fits its
// state: plain, lit (group entered or popup active) or hot (both).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/graphics.h"

class TForm;
class TMainMenu;
class TRadioPanel;

// The kind of option a circle stands for; it sets the ring's colour and strengths.
enum THighlightType : uint8_t { htOptions, htSettings, htCalibration };

class TBoardHighlight : public TGraphicControl {
  T_CLASS(TBoardHighlight)
public:
  explicit TBoardHighlight(TComponent* AOwner);
  ~TBoardHighlight() override;

  bool CreatePopup() const { return FCreatePopup; }
  void SetCreatePopup(bool value) { FCreatePopup = value; }
  THighlightType HighlightType() const { return FHighlightType; }
  void SetHighlightType(THighlightType value);
  // The panel the popup shows.
  TRadioPanel* RadioPanel() const { return FRadioPanel; }
  void SetRadioPanel(TRadioPanel* value) { FRadioPanel = value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value);

  void Paint() override;

private:
  friend struct TBoardHighlightProbe; // unit tests: state flags and rendered images

  void PrepareImages();
  void SetupOnFirstPaint();
  // The image Paint copies for the current pair of state flags.
  const TBitmap& ShownImage() const;

  std::unique_ptr<TBitmap> FPlainBitmap;
  std::unique_ptr<TBitmap> FHotBitmap;
  std::unique_ptr<TBitmap> FLitBitmap;
  float FPlainAlpha = 0;
  float FHotAlpha = 0;
  float FLitAlpha = 0;
  TColor FGlowColor = clBlack;
  THighlightType FHighlightType = htOptions;
  bool FLit = false;
  TForm* FPopup = nullptr; // owned through the component tree
  std::string FTitle;
  std::string FPopupCaption;
  std::string FTitleIdent;
  TMainMenu* FBoardMenu = nullptr; // not owned
  bool FPrepared = false;
  bool FCreatePopup = true;
  bool FPinned = false;
  TRadioPanel* FRadioPanel = nullptr; // not owned
  bool FPopupActive = false;
};

// The title without its "&" marks: the popup's caption.
std::string TitleToCaption(const std::string& Title);
// An identifier made from the title: the stem of its menu item names.
std::string TitleToIdent(const std::string& Title);

// Blends the ring inscribed in the bitmap's rectangle into its pixels. A and B are the width and
// height less one. Hot doubles the ring and folds it through white.
void ShadeGlow(TBitmap& Bitmap, int A, int B, float Alpha, TColor Color, bool Hot);

void RegisterBoardHighlight();

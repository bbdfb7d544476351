#include "platform/stdctrls.h"

// --- TLabel ---

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle |= csOpaque | csReplicatable;
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TLabel::CaptionChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

// The text is measured once the label stands on a window that exists. Measuring looks the font
// up, and a label on a window not shown yet (a hidden panel, a window shown later) need not have
// its font looked up before the first picture: it is measured when that window is made.
bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
  if (IsLoading() || !TextBackend() || !Parent() || !Parent()->HandleAllocated()) return false;
  TCanvas measure;
  measure.Font().Assign(Font());
  const std::string& text = Caption().empty() ? std::string(" ") : Caption();
  int width = measure.TextWidth(text);
  newHeight = measure.TextHeight(text);
  if (Align() == alTop || Align() == alBottom || Align() == alClient) return true;
  // A right-aligned label grows to the left, keeping its right edge.
  if (FAlignment == taRightJustify) SetLeft(Left() + Width() - width);
  newWidth = width;
  return true;
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect area = ClientRect();
  if (!FTransparent) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(area);
  }
  if (Caption().empty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  // Over a background of its own the text must read on it; a transparent label's background is
  // whatever lies beneath, so its colour stays as given.
  if (!FTransparent) canvas.Font().SetColor(ReadableTextColor(Font().Color(), Color()));
  int width = canvas.TextWidth(Caption());
  int height = canvas.TextHeight(Caption());
  int x = 0;
  if (FAlignment == taCenter) x = (area.Width() - width) / 2;
  if (FAlignment == taRightJustify) x = area.Width() - width;
  int y = 0;
  if (FLayout == tlCenter) y = (area.Height() - height) / 2;
  if (FLayout == tlBottom) y = area.Height() - height;
  canvas.TextOut(x, y, Caption());
}

// --- TButton ---

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

// --- TComboBox ---

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
  FItems.OnChange = [this](TObject*) {
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    if (auto* peer = ComboPeer()) {
      peer->SetItems(FItems.Items());
      peer->SetItemIndex(FItemIndex);
      if (FItemIndex < 0) peer->SetEditText(FText);
    }
  };
}

IComboBoxPeer* TComboBox::ComboPeer() const { return dynamic_cast<IComboBoxPeer*>(Peer()); }

void TComboBox::InitializePeer() {
  TWinControl::InitializePeer();
  auto* peer = ComboPeer();
  peer->SetItems(FItems.Items());
  peer->SetItemIndex(FItemIndex);
  if (FItemIndex < 0) peer->SetEditText(FText);
}

void TComboBox::SetItemIndex(int value) {
  if (value < -1 || value >= FItems.Count()) value = -1;
  FItemIndex = value;
  FText = value >= 0 ? FItems[value] : std::string();
  if (auto* peer = ComboPeer()) peer->SetItemIndex(value);
}

void TComboBox::SetText(const std::string& value) {
  FText = value;
  FItemIndex = FItems.IndexOf(value);
  if (auto* peer = ComboPeer()) {
    peer->SetItemIndex(FItemIndex);
    peer->SetEditText(value);
  }
}

void TComboBox::UserSelected(int index) {
  FItemIndex = index >= 0 && index < FItems.Count() ? index : -1;
  FText = FItemIndex >= 0 ? FItems[FItemIndex] : std::string();
  Fire(OnChange, this);
}

void TComboBox::UserEdited(const std::string& text) {
  FText = text;
  // Only text that names an item exactly selects it.
  FItemIndex = -1;
  for (int i = 0; i < FItems.Count(); ++i)
    if (FItems[i] == text) FItemIndex = i;
  Fire(OnChange, this);
}

// --- TMemo ---

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false); // its own colour on any parent, though clWindow was already the colour
  FLines.OnChange = [this](TObject*) {
    if (Peer() && !FFromUser) Peer()->SetText(FLines.Text());
  };
}

IMemoPeer* TMemo::MemoPeer() const { return dynamic_cast<IMemoPeer*>(Peer()); }

void TMemo::InitializePeer() {
  TWinControl::InitializePeer();
  MemoPeer()->SetReadOnly(FReadOnly);
  MemoPeer()->SetVerticalScrollBar(FScrollBars == ssVertical || FScrollBars == ssBoth);
  Peer()->SetText(FLines.Text());
}

void TMemo::SetReadOnly(bool value) {
  FReadOnly = value;
  if (auto* peer = MemoPeer()) peer->SetReadOnly(value);
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  if (auto* peer = MemoPeer()) peer->SetVerticalScrollBar(value == ssVertical || value == ssBoth);
}

void TMemo::UserEdited(const std::string& text) {
  FFromUser = true;
  FLines.SetText(text);
  FFromUser = false;
}

// --- TStatusBar ---

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
}

TStatusPanel& TStatusBar::AddPanel() {
  FPanels.push_back(std::make_unique<TStatusPanel>());
  PanelsChanged();
  return *FPanels.back();
}

void TStatusBar::ClearPanels() {
  FPanels.clear();
  PanelsChanged();
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  FPanels.at(index)->Text = text;
  PanelsChanged();
}

void TStatusBar::InitializePeer() {
  TWinControl::InitializePeer();
  PanelsChanged();
}

void TStatusBar::PanelsChanged() {
  auto* peer = dynamic_cast<IStatusBarPeer*>(Peer());
  if (!peer) return;
  std::vector<std::string> texts;
  for (const auto& panel : FPanels)
    texts.push_back(panel->Text);
  peer->SetPanelTexts(texts);
}

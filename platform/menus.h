#pragma once
// Main menus and their items. A change anywhere in a menu reaches the form that shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/types.h"

namespace jumpersetup {

class TForm;
class TMenu;

// A key with the modifiers held, as a menu item answers it: the virtual key in the low byte and
// scShift, scCtrl, scAlt above it; 0 is none.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(unsigned key, TShiftState shift);

class TMenuItem : public TComponent {
  T_CLASS(TMenuItem)
public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-items too, as a menu takes its items with it.
  ~TMenuItem() override;

  // "&" marks the keyboard accelerator; "&&" stands for a plain "&".
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // The key that clicks the item from anywhere in the form showing the menu (ShortCut(VK_F9, 0),
  // ShortCut('S', ssCtrl) ...), shown beside its caption. A focused text keeps the keys it edits
  // with (Delete, Ctrl+Z in a text are the text's).
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  // More keys of the same command, which click the item as its ShortCut does (Ctrl+= and the
  // keypad's Ctrl++ beside Ctrl++); the menu shows the ShortCut alone, or the first of these
  // without one.
  const std::vector<TShortCut>& SecondaryShortCuts() const { return FSecondaryShortCuts; }
  void SetSecondaryShortCuts(const std::vector<TShortCut>& value);

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems.at(index); }
  TMenuItem* operator[](int index) const { return FItems.at(index); }
  int IndexOf(const TMenuItem* item) const;
  void Insert(int index, TMenuItem* item);
  void Add(TMenuItem* item) { Insert(Count(), item); }
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

  // In a description an item stands in its parent item, or in the menu for a top-level one.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc) const override;

  virtual void Click();
  TNotifyEvent OnClick;

  // True while `item` is a live menu item; the window system checks before it delivers a click.
  static bool IsLive(const TMenuItem* item);

private:
  friend class TMenu;
  void Changed();
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr; // set on a menu's root item only
  std::vector<TMenuItem*> FItems;
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  std::vector<TShortCut> FSecondaryShortCuts;
};

// A menu: a root item whose sub-items are the menu's top-level items.
class TMenu : public TComponent {
  T_CLASS(TMenu)
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems; }
  // Something in the menu changed.
  virtual void Changed() {}
  void GetChildren(const std::function<void(TComponent*)>& proc) const override;

private:
  TMenuItem* FItems;
};

class TMainMenu : public TMenu {
  T_CLASS(TMainMenu)
public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
  // The form whose menu bar shows this menu.
  void SetWindow(TForm* form) { FWindow = form; }
  void Changed() override;

private:
  TForm* FWindow = nullptr;
};

// The menu a control names as its PopupMenu; kept for descriptions, nothing shows it.
class TPopupMenu : public TMenu {
  T_CLASS(TPopupMenu)
public:
  using TMenu::TMenu;
};

// The caption without its accelerator marks ("&&" becomes "&").
std::string StripHotkey(const std::string& caption);

} // namespace jumpersetup

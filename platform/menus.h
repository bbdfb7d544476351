#pragma once
// Main menus and their items. A change anywhere in a menu reaches the form that shows it.

#include <string>
#include <vector>

#include "platform/classes.h"

class TForm;
class TMenu;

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
  // Keys that choose the item while its window is active, without opening the menu, written as
  // desktops write them: modifiers Ctrl, Shift, Alt and Meta joined by "+" to a key ("Ctrl++",
  // "Ctrl+0", "F", "F1", "Del"); a key that only the keypad has is written after "Num+". The menu
  // shows the first beside the caption.
  const std::vector<std::string>& ShortCuts() const { return FShortCuts; }
  void SetShortCuts(const std::vector<std::string>& value);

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
  std::vector<std::string> FShortCuts;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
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

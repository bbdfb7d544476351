#pragma once
// The component model: owned components with names, and string lists.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/events.h"
#include "platform/object.h"

namespace jumpersetup {

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csDestroying = 1u << 2,
  csDesigning = 1u << 3,
};
using TComponentState = unsigned;

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
  T_CLASS(TComponent)
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Every delete of a component runs BeforeDestruction first, while the object is still whole:
  // from a destructor, a derived class (and a handler bound to it) is already gone.
  static void operator delete(TComponent* self, std::destroying_delete_t);
  // The allocation that pairs with it; the plain delete frees one whose constructor threw.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory);
  // Marks the component as going; forms fire OnDestroy here.
  virtual void BeforeDestruction();

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  // Raises EComponentError for an invalid identifier or a name the owner already holds.
  virtual void SetName(const std::string& value);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index); }
  // Finds an owned component by name, ignoring ASCII case.
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Puts an owned component at `index` in the order of Components, telling no one: a designer
  // putting a component back where a stored description has it.
  void MoveComponent(TComponent* component, int index);

  TComponentState ComponentState() const { return FComponentState; }
  bool IsLoading() const { return FComponentState & csLoading; }
  bool IsDesigning() const { return FComponentState & csDesigning; }
  bool IsDestroying() const { return FComponentState & csDestroying; }
  // Sets or clears design state for this component and everything it owns.
  void SetDesigning(bool value);
  void SetLoading(bool value) { SetStateFlag(csLoading, value); }

  // Asks `component` to be told (Notification with opRemove) when this one is freed, and this
  // one to be told when `component` is: each of two components that refer to each other hears of
  // the other's end. An owner hears of its own components without asking; nobody else does.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Called once a stored description has been read completely.
  virtual void Loaded();

  // How stored descriptions nest components. A component stands either directly in its owner's
  // description or, when it has a parent, inside its parent component (a control on its parent
  // control, a menu item in its menu).
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Puts a component that a description holds inside `parent` there. Raises EComponentError when
  // it cannot stand there; one without a parent stands only in its owner.
  virtual void SetParentComponent(TComponent* parent);
  // The components that stand inside this one, in order.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc) const { (void)proc; }

  // Handler and resource names a stored description gave this component's properties.
  std::map<std::string, std::string>& StoredNames() { return FStoredNames; }
  std::string StoredName(const std::string& property) const {
    auto it = FStoredNames.find(property);
    return it == FStoredNames.end() ? std::string() : it->second;
  }

protected:
  virtual void Notification(TComponent* component, TOperation operation);
  void SetStateFlag(TComponentStateFlag flag, bool value);
  // Frees the owned components, last-created first, each told before it is freed. A class whose
  // components may call on it while they go calls this from its own destructor, while it is whole.
  void DestroyComponents();

private:
  // One pair that hears of each other's end, in both components' lists at once, so that either
  // end takes it out of both without a search through the other's list.
  struct TFreeLink;
  TFreeLink* FindFreeLink(const TComponent* other) const;
  static void Unlink(TFreeLink* link);

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  // The named ones among them, by FoldedAscii(name): looking a name up costs the same however
  // many there are, and names are told apart without regard to ASCII case.
  std::unordered_map<std::string, TComponent*> FNames;
  TFreeLink* FLastLink = nullptr; // the latest; each links back to the one made before it
  size_t FLinkCount = 0;
  TComponentState FComponentState = 0;
  std::map<std::string, std::string> FStoredNames;
};

// The stem with the smallest number from 1 up that no component of `owner` bears (ASCII case
// ignored): the name of a component made at run time, "Settings1" or "Settings2".
std::string FreeComponentName(const TComponent* owner, const std::string& stem);

bool IsValidIdent(std::string_view name);

// An ordered list of strings; Text joins them with CR LF.
class TStrings : public TObject {
  T_CLASS(TStrings)
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& operator[](int index) const { return FItems.at(index); }
  const std::string& Strings(int index) const { return FItems.at(index); }
  void SetStrings(int index, const std::string& value);
  int Add(const std::string& value);
  void Insert(int index, const std::string& value);
  void Delete(int index);
  void Clear();
  int IndexOf(std::string_view value) const;
  void Assign(const TStrings& source);
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return FItems; }
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(std::string_view text);

  TNotifyEvent OnChange;

private:
  void Changed();
  std::vector<std::string> FItems;
};
using TStringList = TStrings;

} // namespace jumpersetup

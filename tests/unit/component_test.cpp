/*
 * Exercises component ownership, naming, notification and destruction, with one check of
 * string-list line splitting. Probe components append to two namespace-wide logs, one filled by
 * destructors and one by notifications, and tests compare a whole log with the expected sequence,
 * so order matters as much as content. The logs outlive a test, which is why a test that reads one
 * empties it before the steps it measures. The form test passes a log of its own to a form built
 * from a textual description.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/classes.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

std::vector<std::string> gFreed;
// Every notification a probe hears: "Hearer: insert Name" or "Hearer: remove Name".
std::vector<std::string> gHeard;

class TProbe : public TComponent {
  T_CLASS(TProbe)
public:
  using TComponent::TComponent;
  // Runs before the TComponent destructor, so the name is still there to read and an owner is
  // logged ahead of the components it owns.
  ~TProbe() override { gFreed.push_back(Name()); }
  // A borrowed pointer, reset by the opRemove notification below. The probe must own the target or
  // be paired with it through FreeNotification, or it will not hear that the target has gone.
  TComponent* Watched = nullptr;
  void DestroyAll() { DestroyComponents(); }

protected:
  // The log line reads the component's name, so a removal has to be announced while that name can
  // still be read.
  void Notification(TComponent* component, TOperation operation) override {
    gHeard.push_back(Name() + (operation == opInsert ? ": insert " : ": remove ") +
                     component->Name());
    if (operation == opRemove && component == Watched) Watched = nullptr;
  }
};

class TDerivedProbe : public TProbe {
  T_CLASS(TDerivedProbe)
public:
  using TProbe::TProbe;
};

// A form class of its own whose OnDestroy handler is bound by a description; its destructor
// logs too, so the log shows whether the handler ran while the derived form still existed.
class TGoingForm : public TForm {
  T_CLASS(TGoingForm)
public:
  using TForm::TForm;
  ~TGoingForm() override { Log->push_back("derived form gone"); }
  // Borrowed, and dereferenced without a check by both the handler and the destructor, so it must
  // be set before the form can be destroyed and must outlive it.
  std::vector<std::string>* Log = nullptr;
  void FormDestroy(TObject*) { Log->push_back("OnDestroy " + Caption()); }
};

// Registers the class once per process, after the platform classes because it names TForm as its
// parent, and lists FormDestroy as a method so that the reader can find the handler by name. With
// a null owner the caller has to see to the form's end.
TGoingForm* MakeGoingForm(TComponent* owner, std::vector<std::string>& log) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterPlatformClasses();
    TClassRegistry::Instance().Register(
        {"TGoingForm", "TForm", {}, {}, {T_METHOD(TGoingForm, FormDestroy)}});
  }
  auto* form = new TGoingForm(owner);
  form->Log = &log;
  ReadComponent(
      form, "object GoingForm: TGoingForm\n  Caption = 'going'\n  OnDestroy = FormDestroy\nend\n");
  return form;
}

TProbe* Make(TComponent* owner, const std::string& name) {
  auto* p = new TProbe(owner);
  p->SetName(name);
  return p;
}

} // namespace

// Root owns A and B, and A owns A1. Deleting Root logs Root, then B as the last created, then A,
// whose own destructor goes on to free A1.
TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
  gFreed.clear();
  auto* root = Make(nullptr, "Root");
  TProbe* a = Make(root, "A");
  Make(a, "A1");
  Make(root, "B");
  ASSERT_EQ(root->ComponentCount(), 2);
  delete root;
  // Each destructor starts before its owned components go, and those go last-created first.
  EXPECT_EQ(gFreed, (std::vector<std::string>{"Root", "B", "A", "A1"}));
}

TEST(Component, FreeingAnOwnedComponentTakesItOutOfItsOwner) {
  TProbe root(nullptr);
  TProbe* a = Make(&root, "A");
  Make(&root, "B");
  // The owner has to drop the pointer here, or its own destructor at the end of the test would
  // free A a second time.
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0)->Name(), "B");
}

TEST(Component, AnOwnedComponentMovesInTheOrderWithoutTellingAnyone) {
  TProbe root(nullptr);
  for (const char* name : {"A", "B", "C", "D"})
    Make(&root, name);
  TProbe* d = static_cast<TProbe*>(root.Components(3));
  root.Components(0)->FreeNotification(d);
  gHeard.clear();
  // From A B C D, moving D to index 1 gives A D B C; moving the first, A, to 99 is held at the end
  // and gives D B C A.
  root.MoveComponent(d, 1);
  root.MoveComponent(root.Components(0), 99); // past the end: last
  root.MoveComponent(&root, 0);               // not owned: nothing
  EXPECT_EQ(gHeard, std::vector<std::string>{});
  std::vector<std::string> order;
  for (int i = 0; i < root.ComponentCount(); ++i)
    order.push_back(root.Components(i)->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"D", "B", "C", "A"}));
  EXPECT_EQ(root.FindComponent("d"), d);
}

TEST(Component, FindComponentIgnoresAsciiCaseAndNamesAreUniquePerOwner) {
  TProbe root(nullptr);
  TProbe* panel = Make(&root, "ClockPanel");
  EXPECT_EQ(root.FindComponent("clockpanel"), panel);
  EXPECT_EQ(root.FindComponent("CLOCKPANEL"), panel);
  EXPECT_EQ(root.FindComponent("ClockPane"), nullptr);
  EXPECT_EQ(root.FindComponent(""), nullptr);
  // Owned by root yet on the stack: declared later, it is destroyed first and leaves root's list
  // before root frees what remains.
  TProbe other(&root);
  // A clash that differs in case alone and a name starting with a digit are both refused, and a
  // refused rename leaves the old name, here empty, in place.
  EXPECT_THROW(other.SetName("CLOCKPANEL"), EComponentError);
  EXPECT_THROW(other.SetName("1stPanel"), EComponentError);
  EXPECT_EQ(other.Name(), "");
  EXPECT_EQ(root.FindComponent("ClockPanel"), panel);

  // A name is found while its component holds it under this owner, and no longer.
  panel->SetName("CLOCKpanel");
  EXPECT_EQ(root.FindComponent("clockpanel"), panel);
  panel->SetName("ClockBox");
  EXPECT_EQ(root.FindComponent("ClockPanel"), nullptr);
  EXPECT_EQ(root.FindComponent("clockbox"), panel);
  other.SetName("ClockPanel");
  EXPECT_EQ(root.FindComponent("clockpanel"), &other);
  TProbe elsewhere(nullptr);
  elsewhere.InsertComponent(panel);
  EXPECT_EQ(root.FindComponent("ClockBox"), nullptr);
  EXPECT_EQ(elsewhere.FindComponent("ClockBox"), panel);
  delete panel;
  EXPECT_EQ(elsewhere.FindComponent("ClockBox"), nullptr);
  Make(&elsewhere, "ClockBox");
  elsewhere.DestroyAll();
  EXPECT_EQ(elsewhere.FindComponent("ClockBox"), nullptr);
}

TEST(Component, FreeNotificationClearsReferences) {
  TProbe root(nullptr);
  TProbe* holder = Make(&root, "Holder");
  TProbe* target = Make(nullptr, "Target");
  holder->Watched = target;
  // The target has no owner and the holder does not own it, so this pairing is the one route by
  // which the holder can hear of the end.
  target->FreeNotification(holder);
  delete target;
  EXPECT_EQ(holder->Watched, nullptr);
}

// Of its own components' coming and going only the owner hears; of a component's end, besides
// its owner, those that asked, each once, the latest to ask first, whichever of a pair asked and
// in whatever order the others went before. Asking again, or asking for oneself, adds nothing;
// either end of a pair may take it back.
TEST(Component, OnlyTheOwnerAndThoseThatAskedHearOfAnEnd) {
  const struct {
    const char* Name;
    std::function<void(TProbe& a, TProbe& b, TProbe& c, TProbe& target)> Before;
    std::vector<std::string> Heard; // once the target is freed
  } cases[] = {
      {"nobody asked", [](auto&, auto&, auto&, auto&) {}, {"Root: remove Target"}},
      {"each asked, either way round",
       [](auto& a, auto& b, auto& c, auto& target) {
         target.FreeNotification(&a);
         b.FreeNotification(&target);
         target.FreeNotification(&c);
       },
       {"C: remove Target", "B: remove Target", "A: remove Target", "Root: remove Target"}},
      {"asked twice, and for itself",
       [](auto& a, auto&, auto&, auto& target) {
         target.FreeNotification(&a);
         a.FreeNotification(&target);
         target.FreeNotification(&target);
       },
       {"A: remove Target", "Root: remove Target"}},
      {"taken back by either end",
       [](auto& a, auto& b, auto& c, auto& target) {
         for (TProbe* p : {&a, &b, &c})
           target.FreeNotification(p);
         target.RemoveFreeNotification(&a);
         c.RemoveFreeNotification(&target);
       },
       {"B: remove Target", "Root: remove Target"}},
      {"one that asked went first, from the middle",
       [](auto& a, auto& b, auto& c, auto& target) {
         for (TProbe* p : {&a, &b, &c})
           target.FreeNotification(p);
         b.FreeNotification(&a); // B also watches A: what B leaves behind stays whole
         // B came from new in Make, so it can be deleted through the reference; the loop below
         // does not use its pointer again.
         delete &b;
       },
       {"C: remove Target", "A: remove Target", "Root: remove Target"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbe root(nullptr);
    root.SetName("Root");
    TProbe* a = Make(&root, "A");
    TProbe* b = Make(&root, "B");
    TProbe* third = Make(&root, "C");
    TProbe* target = Make(&root, "Target");
    c.Before(*a, *b, *third, *target);
    gHeard.clear();
    delete target;
    EXPECT_EQ(gHeard, c.Heard);
    gHeard.clear();
  }
}

TEST(Component, AnOwnerHearsOfItsComponentsComingAndGoing) {
  TProbe root(nullptr);
  root.SetName("Root");
  TProbe* sibling = Make(&root, "Sibling");
  TProbe other(nullptr);
  other.SetName("Other");
  gHeard.clear();
  auto* moved = new TProbe(nullptr);
  moved->SetName("Moved");
  root.InsertComponent(moved);
  // Inserting under a new owner first removes from the old one, so Root hears the removal before
  // Other hears the insertion.
  other.InsertComponent(moved); // taken from one owner into another
  delete moved;
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Root: insert Moved", "Root: remove Moved",
                                              "Other: insert Moved", "Other: remove Moved"}));
  EXPECT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0), sibling);
  gHeard.clear();
}

TEST(Component, ClassNameIsMatchesOnlyTheOwnClassIgnoringCase) {
  TDerivedProbe derived(nullptr);
  TProbe plain(nullptr);
  EXPECT_TRUE(plain.ClassNameIs("tprobe"));
  EXPECT_TRUE(derived.ClassNameIs("TDERIVEDPROBE"));
  EXPECT_FALSE(derived.ClassNameIs("TProbe"));
  EXPECT_TRUE(derived.InheritsFrom<TProbe>());
  EXPECT_FALSE(plain.InheritsFrom<TDerivedProbe>());
  // Only ASCII letters fold: a non-ASCII byte must match exactly.
  EXPECT_FALSE(SameTextAscii("T\xC3\x84", "T\xC3\xA4"));
}

TEST(Component, DesignStateReachesOwnedComponents) {
  TProbe root(nullptr);
  TProbe* child = Make(&root, "Child");
  root.SetDesigning(true);
  EXPECT_TRUE(child->IsDesigning());
  TProbe* late = Make(&root, "Late");
  EXPECT_TRUE(late->IsDesigning());
}

TEST(Strings, TextSplitsAtAnyLineBreakAndJoinsWithCrLf) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  // A CR LF pair counts as one break but two CRs as two, which gives the empty fourth item; the
  // break at the end adds no sixth. Five items arrive with a single OnChange.
  list.SetText("one\r\ntwo\nthree\r\rfive\r\n");
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"one", "two", "three", "", "five"}));
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\n\r\nfive\r\n");
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(list.Delete(5), Exception);
}

TEST(Component, OnDestroyRunsWhileTheDerivedFormStillExistsOnEveryWayOut) {
  struct Case {
    const char* how;
    std::function<void(std::vector<std::string>&)> run;
  } cases[] = {
      {"plain delete", [](auto& log) { delete MakeGoingForm(nullptr, log); }},
      {"freed by its owner",
       [](auto& log) {
         auto* owner = new TComponent(nullptr);
         MakeGoingForm(owner, log);
         delete owner;
       }},
      {"closed with caFree",
       [](auto& log) {
         TGoingForm* form = MakeGoingForm(nullptr, log);
         form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
         form->Close();
         // Lets a release that Close has left for later take place before the log is compared.
         Application->ProcessMessages();
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    c.run(log);
    // The handler's line must come first: once the derived destructor has run, a bound method of
    // TGoingForm would act on an object that is no longer one.
    EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy going", "derived form gone"})) << c.how;
  }
}

} // namespace jumpersetup

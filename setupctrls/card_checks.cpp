/*
 * Checks the text that describes a card's page and returns what is wrong with it as faults placed
 * by line and column. CheckCard builds a page from the text; errors met while reading end the
 * check, and only a page read without any goes on to CheckMeaning. There TMeaningCheck sorts the
 * page's components by kind, runs the checks for each kind and turns what they find into warnings.
 * The checks compare the live components with the source map, which tells where each object and
 * property stands in the text and how its value was written.
 */
#include "setupctrls/card_checks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/menus.h"
#include "platform/nearest_name.h"
#include "platform/stdctrls.h"
#include "platform/utf8.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

std::string FaultLine(const std::string& File, const TCardFault& Fault) {
  return PrintableText(File) + ':' + std::to_string(Fault.Line) + ':' +
         std::to_string(Fault.Column) +
         (Fault.Severity == TFaultSeverity::Error ? ": error: " : ": warning: ") +
         PrintableText(Fault.Message);
}

namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Only a count of 1 takes the singular: 0 gives "0 pixels", 1 gives "1 pixel".
std::string Pixels(int count) {
  return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

// A null pointer gives false, since dynamic_cast passes null through.
bool IsJumper(const TControl* c) {
  return dynamic_cast<const TTwoJumper*>(c) || dynamic_cast<const TThreeJumper*>(c);
}

// What a page's description says that cannot work as meant, found on the page it made. Each
// finding is placed at the property it concerns where the text gives it, else at its object.
class TMeaningCheck {
public:
  // Keeps pointers into places and a reference to root, so both must outlive the check. Entries
  // without a Component are passed over, as there is no object to look at. FPage stays null when
  // the root is not a TForm, and the checks that need the page's menu or caption allow for that.
  TMeaningCheck(TComponent& root, const TSourceMap& places) : FRoot(root) {
    for (const TObjectPlace& place : places)
      if (place.Component) FPlaces[place.Component] = &place;
    // A list of its own beside the map: FPlaces is ordered by address, which changes from run to
    // run, while this one keeps the order of the source map. "First" in the checks below, such as
    // the first supporter or the first circle of a group, means first in this order.
    for (const TObjectPlace& place : places)
      if (place.Component) FInOrder.push_back(place.Component);
    FPage = dynamic_cast<TForm*>(&root);
  }

  // Works once per object: the lists it fills are not cleared and the faults are moved out at the
  // end. All sorting comes before the first check, because the checks look across kinds; Board,
  // for one, needs FMenus and FSupporters complete.
  std::vector<TCardFault> Run() {
    // Each component sorted once by its kind, its most likely first: a cast that fails costs a
    // few hundred instructions, a whole third of what checking a circle costs.
    std::vector<TRadioPanel*> panels;
    std::vector<TComboBox*> lists;
    std::vector<TMenuItem*> items;
    std::vector<TControl*> jumpers;
    // Each component lands in one list at most, that of the first cast that succeeds. Components
    // of other kinds are in none, though Supporters still goes through FInOrder to find their
    // click handlers.
    for (TComponent* c : FInOrder) {
      if (auto* circle = dynamic_cast<TBoardHighlight*>(c))
        FCircles.push_back(circle);
      else if (auto* board = dynamic_cast<TBoardImage*>(c))
        FBoards.push_back(board);
      else if (auto* panel = dynamic_cast<TRadioPanel*>(c))
        panels.push_back(panel);
      else if (auto* list = dynamic_cast<TComboBox*>(c))
        lists.push_back(list);
      else if (auto* item = dynamic_cast<TMenuItem*>(c))
        items.push_back(item);
      else if (auto* menu = dynamic_cast<TMainMenu*>(c))
        FMenus.push_back(menu);
      else if (auto* supporter = dynamic_cast<TSetupSupporter*>(c))
        FSupporters.push_back(supporter);
      else if (auto* control = dynamic_cast<TControl*>(c); control && IsJumper(control))
        jumpers.push_back(control);
    }
    // Has to be filled before Panel runs, which reports each panel missing from this set.
    for (TBoardHighlight* circle : FCircles)
      if (circle->RadioPanel()) FShownPanels.insert(circle->RadioPanel());
    for (TBoardImage* board : FBoards)
      Board(*board);
    for (TBoardHighlight* circle : FCircles)
      Circle(*circle);
    Groups();
    for (TRadioPanel* panel : panels)
      Panel(*panel);
    for (TControl* jumper : jumpers)
      Jumper(*jumper);
    for (TComboBox* list : lists)
      List(*list);
    for (TMenuItem* item : items)
      MenuItem(*item);
    Menus();
    Supporters();
    std::stable_sort(FFaults.begin(), FFaults.end(), [](const TCardFault& a, const TCardFault& b) {
      return std::tie(a.Line, a.Column) < std::tie(b.Line, b.Column);
    });
    return std::move(FFaults);
  }

private:
  // An empty property means the finding concerns the object as a whole. The fault keeps the
  // property's name even when the text does not give that property and the place falls back to the
  // object's: a board without a Picture line is reported at the board itself, with Property still
  // "Picture".
  void Warn(const TComponent& c, const std::string& property, std::string message) {
    TCardFault fault{0, 0, TFaultSeverity::Warning, std::move(message), c.Name(), property};
    const auto known = FPlaces.find(&c);
    if (known != FPlaces.end()) {
      const TSourcePlace at = property.empty() || !known->second->Property(property)
                                  ? known->second->Place
                                  : known->second->Property(property)->Place;
      fault.Line = at.Line;
      fault.Column = at.Column;
    }
    FFaults.push_back(std::move(fault));
  }

  // The value the text gives a property, as written; empty when it gives none.
  std::string Written(const TComponent& c, const std::string& property) const {
    // Needed beside the component's own getters because a component may refuse a value: what the
    // text asked for then survives only here. Groups and Jumper compare the two to find refused
    // settings.
    const auto known = FPlaces.find(&c);
    if (known == FPlaces.end()) return {};
    const TPropertyPlace* p = known->second->Property(property);
    return p ? p->Text : std::string();
  }

  // Whether a component's event is bound to the card page's own handler of that name, which
  // does what the format's reference says it does (a page of its own class may have another).
  bool BoundTo(const TComponent& c, const std::string& event, const char* handler) const {
    // The same name is not enough. Both lookups must lead to the same TMethodInfo, one through the
    // root's class and one through TCardForm. The test for null keeps two failed lookups from
    // counting as a match.
    const std::string bound = c.StoredName(event);
    if (!SameTextAscii(bound, handler)) return false;
    const TClassRegistry& registry = TClassRegistry::Instance();
    const TMethodInfo* method = registry.Method(FRoot.ClassName(), bound);
    return method && method == registry.Method(TCardForm::StaticClassName, handler);
  }

  // A component without a name is called by its class, as in "the TComboBox", so the result can go
  // into a sentence either way.
  static std::string NameOf(const TComponent* c) {
    return c->Name().empty() ? std::string("the ") + c->ClassName() : c->Name();
  }
  std::string Where(const TWinControl* parent) const {
    return parent == &FRoot ? "the page" : NameOf(parent);
  }

  // Null both when the root is no form and when the form has no Menu set; callers do not tell the
  // two apart.
  TMainMenu* ShownMenu() const { return FPage ? FPage->Menu() : nullptr; }

  // Checks the picture for each board, but the menu and the first circle only for a board that has
  // circles directly on it, as both settings serve the circles alone.
  void Board(TBoardImage& board) {
    const TPicture* picture = board.Picture();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
      Warn(board, "Picture", "the board has no Picture: it shows no photograph under its circles");
    bool circles = false;
    for (int i = 0; i < board.ControlCount(); ++i)
      circles = circles || dynamic_cast<TBoardHighlight*>(board.Controls(i));
    if (!circles) return;
    TMainMenu* shown = ShownMenu();
    // Silent when the page has no menu at all, since there is none to suggest. Past this condition
    // FMenus[0] exists whenever shown is null.
    if (!board.Menu() && (shown || !FMenus.empty()))
      Warn(board, "Menu",
           "the board's circles are listed in no menu: set Menu = " +
               NameOf(shown ? shown : FMenus[0]));
    else if (board.Menu() && shown && board.Menu() != shown)
      Warn(board, "Menu",
           "the page shows " + NameOf(shown) + ", not " + NameOf(board.Menu()) +
               ": the menus of the board's circles do not show");
    // First matters only with a supporter on the page, as it is the help window's Start that uses
    // it. The suggestion is the first circle among the board's children; there is one, because a
    // board without circles has returned above.
    if (!board.First() && !FSupporters.empty()) {
      std::string first;
      for (int i = 0; i < board.ControlCount() && first.empty(); ++i)
        if (auto* circle = dynamic_cast<TBoardHighlight*>(board.Controls(i)))
          first = NameOf(circle);
      Warn(board, "First",
           "the help window's Start opens no popup: set First = " + first +
               ", the circle whose popup the tour begins with");
    }
  }

  // Runs from the general to the particular: a circle outside a board gets that one finding and no
  // more, because the rest is measured against the board. A missing title does not stop the later
  // checks.
  void Circle(TBoardHighlight& circle) {
    auto* board = dynamic_cast<TBoardImage*>(circle.Parent());
    if (!board) {
      const TWinControl* parent = circle.Parent();
      Warn(circle, "",
           std::string("a TBoardHighlight belongs inside a TBoardImage: ") +
               (parent == &FRoot ? "on the page" : std::string("in a ") + parent->ClassName()) +
               " it makes no group with the others and is listed in no menu");
      return;
    }
    if (circle.Title().empty())
      Warn(circle, "Title",
           "a circle without a Title opens a popup without a caption and is listed in no menu");
    bool sized = true;
    // Both sides are looked at before going on, so a circle of Width 1 and Height 0 gets two
    // findings, one at each property.
    for (const auto& [property, size] :
         {std::pair{"Width", circle.Width()}, {"Height", circle.Height()}})
      if (size < 2) {
        Warn(circle, property,
             std::string(property) + " " + std::to_string(size) +
                 " leaves no room for a ring: a circle takes 2 pixels at least");
        sized = false;
      }
    const TPicture* picture = board->Picture();
    // A circle without a usable size, or a board without a photograph, has nothing to compare.
    // Stopping here keeps one mistake from drawing further findings about edges.
    if (!sized || !picture || picture->Width() <= 0 || picture->Height() <= 0) return;
    OnThePhotograph(circle, *board);
  }

  // The circle against the photograph as the board shows it, which is where it can show.
  void OnThePhotograph(TBoardHighlight& circle, TBoardImage& board) {
    // The visible part of the photograph is where its rectangle and the board overlap. With a
    // picture from 0 to 600 on a board 500 wide, shown runs from 0 to 500; a circle at Left 490
    // with Width 20 ends at 510 and is reported as running 10 pixels past the right edge.
    const TRect picture = board.PictureRect();
    const TRect shown{std::max(picture.Left, 0), std::max(picture.Top, 0),
                      std::min(picture.Right, board.Width()),
                      std::min(picture.Bottom, board.Height())};
    const TRect r = circle.BoundsRect();
    const std::string wide = Pixels(shown.Width()) + " wide";
    const std::string high = Pixels(shown.Height()) + " high";
    const std::string gone = ": it does not show";
    const std::string cut = ": its ring is cut";
    // Right and Bottom lie just past the last pixel, so a circle with Left 500 on a photograph
    // ending at 500 is wholly outside. The two tests for a circle that misses altogether must come
    // before those for a cut one, whose conditions it would also meet. Each direction gives one
    // finding at most: a circle too wide on both sides is reported at its left only.
    if (r.Left >= shown.Right)
      Warn(circle, "Left",
           "Left " + std::to_string(r.Left) +
               " puts the circle past the right edge of the "
               "photograph, which is " +
               wide + gone);
    else if (r.Right <= shown.Left)
      Warn(circle, "Left",
           "the circle lies left of the photograph (Left " + std::to_string(r.Left) + ", Width " +
               std::to_string(r.Width()) + ")" + gone);
    else if (r.Left < shown.Left)
      Warn(circle, "Left",
           "Left " + std::to_string(r.Left) + " puts part of the circle left of the photograph" +
               cut);
    else if (r.Right > shown.Right)
      Warn(circle, "Width",
           "the circle runs " + Pixels(r.Right - shown.Right) +
               " past the right edge of the photograph, which is " + wide + cut);
    // The same four cases from top to bottom, tested apart from the horizontal ones, so a circle
    // off a corner gets a finding for each direction.
    if (r.Top >= shown.Bottom)
      Warn(circle, "Top",
           "Top " + std::to_string(r.Top) + " puts the circle below the photograph, which is " +
               high + gone);
    else if (r.Bottom <= shown.Top)
      Warn(circle, "Top",
           "the circle lies above the photograph (Top " + std::to_string(r.Top) + ", Height " +
               std::to_string(r.Height()) + ")" + gone);
    else if (r.Top < shown.Top)
      Warn(circle, "Top",
           "Top " + std::to_string(r.Top) + " puts part of the circle above the photograph" + cut);
    else if (r.Bottom > shown.Bottom)
      Warn(circle, "Height",
           "the circle runs " + Pixels(r.Bottom - shown.Bottom) +
               " below the photograph, which is " + high + cut);
  }

  // Circles of one title and kind on one board are a group: one popup, one panel.
  void Groups() {
    using TKey = std::tuple<const TWinControl*, std::string, THighlightType>;
    std::map<TKey, const TBoardHighlight*> firsts; // by group, its first circle with its panel
    std::map<TKey, std::string> captions;          // by caption, the first group's title
    for (TBoardHighlight* circle : FCircles) {
      // Circle has already reported those outside a board.
      if (!dynamic_cast<TBoardImage*>(circle->Parent())) continue;
      const TKey key{circle->Parent(), circle->Title(), circle->HighlightType()};
      // A panel the text names but the circle does not hold was refused: another group has it.
      const std::string named = Written(*circle, "RadioPanel");
      // Null as well when the text names no component of the page, or one that is not a
      // TRadioPanel; the test for a refused panel is then passed over.
      const auto* wanted =
          named.empty() ? nullptr : dynamic_cast<TRadioPanel*>(FRoot.FindComponent(named));
      // Looks for the circle on the same board that does hold the panel, to name its group in the
      // message.
      if (wanted && circle->RadioPanel() != wanted) {
        std::string holder;
        for (const TBoardHighlight* other : FCircles)
          if (other != circle && other->Parent() == circle->Parent() &&
              other->RadioPanel() == wanted) {
            holder = Quoted(other->Title()) + " (" + NameOf(other) + ")";
            break;
          }
        Warn(*circle, "RadioPanel",
             NameOf(wanted) + " serves the group " + holder +
                 " already: a panel serves one group, so this circle's RadioPanel is refused");
        // A refused circle takes no further part: it neither becomes the first of its group nor is
        // compared with it, so the refusal is not reported a second time as a difference in
        // panels.
        continue;
      }
      // try_emplace leaves an existing entry alone, so each later circle is compared with the
      // group's first one, not with its neighbour. Two circles both without a panel agree.
      const auto [first, isFirst] = firsts.try_emplace(key, circle);
      if (!isFirst && first->second->RadioPanel() != circle->RadioPanel()) {
        auto panel = [](const TBoardHighlight* c) {
          return c->RadioPanel() ? NameOf(c->RadioPanel()) : std::string("no panel");
        };
        Warn(*circle, "RadioPanel",
             "the circles of the group " + Quoted(circle->Title()) + " share one popup, but " +
                 NameOf(first->second) + " shows " + panel(first->second) + " in it and this one " +
                 panel(circle) + ": which shows depends on the circle pointed at first");
      }
      // From here on the group as a whole is checked, so its first circle stands for it and the
      // others would only repeat the finding. Untitled groups have no caption to clash.
      if (!isFirst || circle->Title().empty()) continue;
      // A popup is found by its caption and kind: groups that differ only in their "&" share one.
      const std::string caption = TitleToCaption(circle->Title());
      // The key has the caption in the place of the title, so titles that differ but give one
      // caption meet here. Board and kind still count: the same caption on another board or for
      // another kind is no clash.
      const auto [other, isNew] = captions.try_emplace(
          {circle->Parent(), caption, circle->HighlightType()}, circle->Title());
      if (!isNew)
        Warn(*circle, "Title",
             "the groups " + Quoted(other->second) + " and " + Quoted(circle->Title()) +
                 " share the popup caption " + Quoted(caption) +
                 ": only the one pointed at first gets a popup");
      else if (FPage && circle->HighlightType() == htOptions && FPage->Tag() == htOptions &&
               FPage->Caption() == caption)
        Warn(*circle, "Title",
             "the page's Caption is " + Quoted(caption) +
                 " too: the page is taken for this group's popup, which never opens");
    }
  }

  // Relies on FShownPanels, which Run fills from the circles beforehand. The finding about OnEnter
  // is for panels that hold both a list and a jumper; a handler of any name in OnEnter satisfies
  // it.
  void Panel(TRadioPanel& panel) {
    if (!FShownPanels.count(&panel))
      Warn(panel, "",
           "no circle shows " + NameOf(&panel) +
               ": name it in a circle's RadioPanel, or leave it out");
    if (panel.Visible())
      Warn(panel, "Visible",
           "Visible = True shows the panel on the page until its popup first opens: leave it out");
    if (FirstOf<TComboBox>(panel) && FirstJumper(panel) && panel.StoredName("OnEnter").empty())
      Warn(panel, "OnEnter",
           "the list shows no item when the popup first opens: set OnEnter = PanelEnter");
  }

  // Looks at direct children only, in the order of Controls; a control inside a nested panel is
  // not found. Null when there is none.
  template <class T> static T* FirstOf(const TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i)
      if (auto* c = dynamic_cast<T*>(parent.Controls(i))) return c;
    return nullptr;
  }
  static TControl* FirstJumper(const TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i)
      if (IsJumper(parent.Controls(i))) return parent.Controls(i);
    return nullptr;
  }
  // Whether the card page's handlers that pair a list with a jumper work in this parent: they
  // take the first of each.
  bool PairedByHandlers(const TWinControl& parent) const {
    // One child bound to either handler is enough to make the whole parent count as paired.
    for (int i = 0; i < parent.ControlCount(); ++i) {
      const TControl* c = parent.Controls(i);
      if (BoundTo(*c, "OnChange", "ListChange") || BoundTo(*c, "OnClick", "JumperClick"))
        return true;
    }
    return false;
  }
  // Jumper uses this to spare the later jumpers of a panel with RadioEnabled the finding that the
  // handlers leave them out of step.
  static bool RadioGroup(const TWinControl& parent) {
    auto* panel = dynamic_cast<const TRadioPanel*>(&parent);
    return panel && panel->RadioEnabled();
  }

  // Each finding supposes the one before it is settled: first a list beside the jumper, then being
  // the jumper that list works with, then the click handler. A jumper therefore gets one of these
  // at most, besides the separate one about its starting state.
  void Jumper(TControl& jumper) {
    const TWinControl* parent = jumper.Parent();
    if (!parent) return;
    auto* three = dynamic_cast<TThreeJumper*>(&jumper);
    // Reads the written text because the refused jsOpen leaves no trace in the jumper itself.
    if (three && !three->AllowOpen() && SameTextAscii(Written(jumper, "JumperState"), "jsOpen"))
      Warn(jumper, "JumperState",
           "jsOpen is refused while AllowOpen is False: the jumper starts on the left pair");
    if (!FirstOf<TComboBox>(*parent)) {
      Warn(jumper, "",
           "no list beside this jumper: the technician can only click the drawing; put a "
           "TComboBox in " +
               Where(parent) + " with one item per setting");
      return;
    }
    // A later jumper is reported only where the page's own handlers do the pairing; a page with
    // other handlers may well serve several.
    if (FirstJumper(*parent) != &jumper) {
      if (PairedByHandlers(*parent) && !RadioGroup(*parent))
        Warn(jumper, "",
             "ListChange and JumperClick keep the first jumper of " + Where(parent) +
                 " in step with its list, not this one");
      return;
    }
    if (jumper.StoredName("OnClick").empty())
      Warn(jumper, "OnClick",
           "clicking the drawing does not move the list: set OnClick = JumperClick");
  }

  // The counterpart of Jumper. A list without a jumper may serve some other purpose, so it is
  // reported only when bound to ListChange, which needs one. Only the first list of its parent
  // goes on to have its items counted.
  void List(TComboBox& list) {
    const TWinControl* parent = list.Parent();
    if (!parent) return;
    TControl* jumper = FirstJumper(*parent);
    if (!jumper) {
      if (BoundTo(list, "OnChange", "ListChange"))
        Warn(list, "OnChange", "ListChange finds no jumper beside this list to set");
      return;
    }
    if (FirstOf<TComboBox>(*parent) != &list) {
      if (PairedByHandlers(*parent))
        Warn(list, "",
             "ListChange and JumperClick keep the first list of " + Where(parent) +
                 " in step with its jumper, not this one");
      return;
    }
    if (list.StoredName("OnChange").empty())
      Warn(list, "OnChange",
           "choosing an item does not move the jumper: set OnChange = ListChange");
    Settings(list, *jumper);
  }

  // A list beside a jumper offers item i for setting i of the jumper.
  void Settings(TComboBox& list, const TControl& jumper) {
    const auto* three = dynamic_cast<const TThreeJumper*>(&jumper);
    // The order is that of the list's items: item 0 of a list beside a two-pin jumper stands for
    // closed, item 1 for open. "open" is a third setting of a three-pin jumper only while
    // AllowOpen is True.
    const std::vector<std::string> settings =
        !three               ? std::vector<std::string>{"closed", "open"}
        : three->AllowOpen() ? std::vector<std::string>{"left pair", "right pair", "open"}
                             : std::vector<std::string>{"left pair", "right pair"};
    // What an item does to the jumper, by setting.
    const std::vector<std::string> sets =
        !three ? std::vector<std::string>{"it closed", "it open"}
               : std::vector<std::string>{"the left pair", "the right pair", "it open"};
    // A three-pin jumper that may rest open may do without an item for it: the card page's
    // handlers then move it on to the left pair.
    const size_t least = three ? 2 : settings.size();
    const std::vector<std::string>& items = list.Items().Items();
    // A two-pin jumper wants exactly 2 items, a three-pin one 2, or 2 to 3 with AllowOpen. Only
    // the number is checked; what the items say is not compared with the settings.
    if (items.size() >= least && items.size() <= settings.size()) return;
    const std::string kind =
        three ? "the three-pin jumper beside it" : "the two-pin jumper beside it";
    std::string has =
        std::to_string(settings.size()) + " settings (" + NamesInWords(settings, "and") + ")";
    if (three && !three->AllowOpen()) has += ", as AllowOpen is False";
    const std::string count = items.empty()       ? "no items"
                              : items.size() == 1 ? "1 item"
                                                  : std::to_string(items.size()) + " items";
    std::string what;
    if (items.size() > settings.size()) {
      std::vector<std::string> extra;
      // Items past the last setting are the surplus: with 4 items and 3 settings, the message
      // names the item at index 3.
      for (size_t i = settings.size(); i < items.size(); ++i)
        extra.push_back(Quoted(items[i]));
      what =
          NamesInWords(extra, "and") + (extra.size() == 1 ? " sets" : " set") + " none of its own";
    } else {
      // Items are too few here, so items.size() is below least and the range is not empty. A
      // three-pin jumper with 1 item gives sets[1] alone, "the right pair". Since it ends at
      // least, 2 for a three-pin jumper, "it open" is not called missing there.
      std::vector<std::string> missing(sets.begin() + long(items.size()),
                                       sets.begin() + long(least));
      what = "nothing in the list sets " + NamesInWords(missing, "or");
    }
    Warn(list, "Items.Strings",
         "the list has " + count + ", but " + kind + " has " + has + ": " + what);
  }

  // An item that opens a submenu needs no handler of its own, so only items with neither are
  // looked at.
  void MenuItem(TMenuItem& item) {
    if (item.Count() > 0 || !item.StoredName("OnClick").empty()) return;
    // The circles fill their kinds' menus, which a card maker may put in place beforehand.
    const TMenuItem* parent = item.Parent();
    // Items of the bar hang from a root item that has no parent itself. The three captions are
    // excused at that level only and must match exactly, "&" included; an item called "&Options"
    // deeper down is still reported.
    const bool topLevel = parent && !parent->Parent();
    for (const char* filled : {"&Settings", "&Options", "&Calibration"})
      if (topLevel && item.Caption() == filled) return;
    Warn(item, "",
         "choosing " + Quoted(item.Caption()) +
             " does nothing: give it an OnClick or items of its own");
  }

  // Reports every menu of the description except the one the page shows. When the page shows none,
  // each of them gets the advice to be set as the page's Menu.
  void Menus() {
    TMainMenu* shown = ShownMenu();
    for (TMainMenu* menu : FMenus)
      if (!shown)
        Warn(*menu, "", "the page shows no menu bar: set the page's Menu = " + NameOf(menu));
      else if (menu != shown)
        Warn(*menu, "", "the page shows " + NameOf(shown) + ": this menu never shows");
  }

  // Without a supporter, reports each control or menu item whose click needs one, and FormCreate
  // if the page is bound to it. With one, checks that something starts it; any handler in OnCreate
  // counts, as a handler of the page's own may do so.
  void Supporters() {
    const bool created = BoundTo(FRoot, "OnCreate", "FormCreate");
    for (TComponent* c : FInOrder)
      for (const char* handler : {"HelpClick", "SupportClick"})
        if (FSupporters.empty() && BoundTo(*c, "OnClick", handler))
          Warn(*c, "OnClick",
               std::string(handler) + " shows a window of the page's TSetupSupporter, but the "
                                      "description has none");
    if (FSupporters.empty()) {
      if (created)
        Warn(FRoot, "OnCreate",
             "FormCreate starts the page's TSetupSupporter, but the description has none: no "
             "title, no help or support window");
      return;
    }
    // The first in the source map's order is the one the handlers use, so the others are reported
    // as idle and their texts are not checked.
    TSetupSupporter& supporter = *FSupporters[0];
    if (FRoot.StoredName("OnCreate").empty())
      Warn(supporter, "",
           "nothing starts the TSetupSupporter: set OnCreate = FormCreate on the page");
    for (size_t i = 1; i < FSupporters.size(); ++i)
      Warn(*FSupporters[i], "",
           "the card page's handlers start and show the first TSetupSupporter, " +
               NameOf(&supporter) + ": this one is never started");
    Texts(supporter);
  }

  // The supporter's texts go into fixed sentences: the title "<card> Series Settings Program"
  // and the support text's "You can call us <CallHow> for any of your product questions."
  void Texts(TSetupSupporter& supporter) {
    // Findings about the card's name go to the property in use, CardNameA or CardNameB; the other
    // is not checked.
    const std::string name = supporter.UseCardNameB() ? "CardNameB" : "CardNameA";
    const std::string title = supporter.CardTitle() + " Settings Program";
    std::string card = supporter.CardName();
    // Trailing spaces would hide a closing "Series" from the comparison below, and a name of
    // spaces alone counts as empty. Only this copy is trimmed; the title quoted in the messages is
    // the supporter's own.
    while (!card.empty() && card.back() == ' ')
      card.pop_back();
    if (card.empty())
      Warn(supporter, name, name + " is empty: the title reads " + Quoted(title));
    else if (supporter.bSeries() && card.size() >= 6 &&
             SameTextAscii(std::string_view(card).substr(card.size() - 6), "Series"))
      Warn(supporter, name,
           "bSeries adds ' Series' to the card's name: the title reads " + Quoted(title) +
               "; set bSeries = False");
    if (supporter.CompanyName().empty())
      Warn(supporter, "CompanyName",
           "CompanyName is empty: the help window's heading and the support text name no maker");
    const std::string& call = supporter.CallHow();
    const std::string sentence = "You can call us " + call + " for any of your product questions.";
    // Folding the case lets "Call", "CALL" and "call" match alike. The space in "you " keeps a
    // word such as "your" from matching, while "call" without one also catches "calling". The
    // empty case is tested first, so call.back() has a character to read.
    const std::string folded = FoldedAscii(call);
    if (call.empty())
      Warn(supporter, "CallHow", "CallHow is empty: the support text reads " + Quoted(sentence));
    else if (folded.starts_with("call") || folded.starts_with("you ") || call.back() == '.')
      Warn(supporter, "CallHow",
           "CallHow is put inside a sentence of the support text, which then reads " +
               Quoted(sentence));
  }

  TComponent& FRoot;
  TForm* FPage = nullptr;
  // Points into the source map given to the constructor, not into copies.
  std::map<const TComponent*, const TObjectPlace*> FPlaces;
  std::vector<TComponent*> FInOrder;
  std::vector<TBoardImage*> FBoards;
  std::vector<TBoardHighlight*> FCircles;
  std::vector<TSetupSupporter*> FSupporters;
  std::vector<TMainMenu*> FMenus;
  std::set<const TRadioPanel*> FShownPanels; // those a circle names
  std::vector<TCardFault> FFaults;
};

// The component and property at a fault's place, for tools that show it beside them.
void Concerns(TCardFault& fault, const TSourceMap& places) {
  // Matches line and column exactly, trying an object's properties before the object itself, and
  // stops at the first match. An error elsewhere, such as in the middle of a value, leaves
  // Component and Property empty.
  for (const TObjectPlace& object : places) {
    for (const TPropertyPlace& p : object.Properties)
      if ((p.Place.Line == fault.Line && p.Place.Column == fault.Column) ||
          (p.Value.Line == fault.Line && p.Value.Column == fault.Column)) {
        fault.Component = object.Name;
        fault.Property = p.Name;
        return;
      }
    if ((object.Place.Line == fault.Line && object.Place.Column == fault.Column) ||
        (object.Class.Line == fault.Line && object.Class.Column == fault.Column)) {
      fault.Component = object.Name;
      return;
    }
  }
}

} // namespace

// Places must come from reading this same Root, as its entries are matched to the components by
// address.
std::vector<TCardFault> CheckMeaning(TComponent& Root, const TSourceMap& Places) {
  return TMeaningCheck(Root, Places).Run();
}

std::vector<TCardFault> CheckCard(const std::string& Text, TResourceReader Pictures,
                                  size_t MostFaults) {
  return CheckCard(Text, std::move(Pictures), TCardForm::PageClass(), MostFaults);
}

// Builds the page without an owner, so the unique_ptr alone frees it when the check ends.
std::vector<TCardFault> CheckCard(const std::string& Text, TResourceReader Pictures,
                                  const TPageClass& Page, size_t MostFaults) {
  const std::unique_ptr<TCardForm> page(Page.Create(nullptr));
  TSourceMap places;
  std::vector<TCardFault> faults;
  // The reading is finished before the loop's first turn, so places is already filled when
  // Concerns searches it.
  for (const TReadFault& error :
       ReadComponentFaults(page.get(), Text, std::move(Pictures), MostFaults, &places)) {
    faults.push_back({error.Line, error.Column, TFaultSeverity::Error, error.Message, {}, {}});
    Concerns(faults.back(), places);
  }
  // A page read with errors may lack objects or values, and checking it would give findings that
  // only follow from those. The result therefore holds errors or warnings, not both.
  if (!faults.empty()) return faults;
  faults = CheckMeaning(*page, places);
  // Cut only after Run has sorted the findings, so those kept are the ones that come first in the
  // text.
  if (faults.size() > MostFaults) faults.resize(MostFaults);
  return faults;
}

} // namespace jumpersetup

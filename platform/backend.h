#pragma once
// What the component model asks of the toolkit. The Qt implementation lives in platform/qt/;
// nothing outside it sees the toolkit. Peers exist only while their control has a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/enum_names.h"
#include "platform/graphics.h"
#include "platform/rich_text.h"
#include "platform/toolkit_types.h"
#include "platform/types.h"

namespace jumpersetup {

class TControl;
class TWinControl;
class TForm;
class TMenuItem;
class TTreeNode;
struct TProgramInfo;

class IWindowPeer {
public:
  virtual ~IWindowPeer() = default;
  // Bounds in the parent's client coordinates; for a form, its outer frame on the screen.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetFont(const TFont& font) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetParentPeer(IWindowPeer* parent) = 0;
  virtual void Raise() = 0;
  virtual void Invalidate(const TRect& area) = 0;
  virtual void Update() = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // Whether Tab stops at the window (only windows of our own painting; the standard ones keep
  // the toolkit's habit).
  virtual void SetTabStop(bool tabStop) = 0;
  // The pointer's shape over the window; crDefault leaves it to the window's kind (an arrow, a
  // text cursor over a text).
  virtual void SetCursor(TCursor cursor) = 0;
};

class IFormPeer : public virtual IWindowPeer {
public:
  virtual void SetFrame(TWindowFrame frame, bool stayOnTop) = 0;
  // The main window a secondary window stands over; nullptr for a main window.
  virtual void SetOwner(IFormPeer* owner) = 0;
  // Until the first show, leave the window's place to the window manager.
  virtual void SetSystemPlacement(bool on) = 0;
  // Whether the window manager is to make the window active when it is shown.
  virtual void SetActivateOnShow(bool on) { (void)on; }
  virtual void ShowWindow(bool maximized) = 0;
  virtual void HideWindow() = 0;
  virtual void Activate() = 0;
  // Space taken by the frame, title and menu bar around the client area.
  virtual TRect FrameMargins() const = 0;
  virtual void SetMinimumSize(int width, int height) = 0;
  virtual void SetMenu(TMenuItem* rootItems) = 0; // nullptr removes the menu bar
  virtual void MenuChanged() = 0;
  // The order in which Tab walks the form's windows (every windowed control, depth first).
  virtual void SetTabChain(const std::vector<IWindowPeer*>& chain) = 0;
};

class IComboBoxPeer : public virtual IWindowPeer {
public:
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual void SetItemIndex(int index) = 0; // -1 selects nothing and keeps the text empty
  virtual void SetEditText(const std::string& text) = 0;
  // Whether the text can be typed in, or only an item chosen.
  virtual void SetEditable(bool editable) = 0;
};

class IMemoPeer : public virtual IWindowPeer {
public:
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetVerticalScrollBar(bool on) = 0;
  // Whether Tab is typed into the text; otherwise it moves the focus on.
  virtual void SetWantTabs(bool wantTabs) { (void)wantTabs; }
};

class IEditPeer : public virtual IWindowPeer {
public:
  virtual void SetEditText(const std::string& text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetMaxLength(int length) = 0; // 0: no limit
  virtual void SelectAll() = 0;
};

class ICheckBoxPeer : public virtual IWindowPeer {
public:
  virtual void SetChecked(bool checked) = 0;
};

class ISpinEditPeer : public virtual IWindowPeer {
public:
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetIncrement(int increment) = 0;
  virtual void SetValue(int value) = 0;
};

class IScrollBoxPeer : public virtual IWindowPeer {
public:
  // How far the children reach; the scrolled surface is never smaller than the part shown.
  virtual void SetContentSize(int width, int height) = 0;
  // Scrolls; the toolkit holds the position within its range and tells the control where it is.
  virtual void SetScrollPos(int horizontal, int vertical) = 0;
  virtual void SetIncrements(int horizontal, int vertical) = 0;
  virtual void SetBorder(bool single) = 0;
  // The part shown, in the box's own coordinates: inside its border and beside its scroll bars.
  virtual TRect Viewport() const = 0;
};

class ITreeViewPeer : public virtual IWindowPeer {
public:
  // A node came: its parent, and the siblings before it, already stand.
  virtual void NodeAdded(TTreeNode* node) = 0;
  // A node, and its children with it, is about to go.
  virtual void NodeRemoved(TTreeNode* node) = 0;
  // Its text, or whether it is expanded, changed.
  virtual void NodeChanged(TTreeNode* node) = 0;
  // The chosen nodes, none for an empty list; the keyboard's place goes to the first.
  virtual void SetSelection(const std::vector<TTreeNode*>& nodes) = 0;
  virtual void SetMultiSelect(bool multiSelect) = 0;
  virtual void MakeVisible(TTreeNode* node) = 0;
  virtual void Clear() = 0;
  virtual void SetShowRoot(bool showRoot) = 0;
};

class IToolButtonPeer : public virtual IWindowPeer {
public:
  // A check button stays down; a separator shows nothing of its own and takes no focus.
  virtual void SetKind(bool check, bool separator) = 0;
  virtual void SetDown(bool down) = 0;
};

struct TStatusPanelShown {
  std::string Text;
  int Width; // the last panel takes the rest of the bar
  TStatusPanelBevel Bevel;
};

class IStatusBarPeer : public virtual IWindowPeer {
public:
  virtual void SetPanels(const std::vector<TStatusPanelShown>& panels) = 0;
};

class IRichEditPeer : public IMemoPeer {
public:
  virtual void SetRuns(const std::vector<TRichRun>& runs) = 0;
};

// Watches files, and the folders that hold them, for the toolkit's change notices.
class IFileWatchPeer {
public:
  virtual ~IFileWatchPeer() = default;
  virtual void SetFiles(const std::vector<std::string>& paths) = 0;
};

// How one of the toolkit's own command-line options takes its value: none, the next argument, or
// either that or the rest of the same argument after "=".
enum class TOptionValue { None, Next, NextOrJoined };
struct TToolkitOption {
  std::string_view Name; // without the leading dash
  TOptionValue Value;
};

namespace backend {
// The toolkit's own command-line options, which the program passes on to it.
std::span<const TToolkitOption> ToolkitOptions();
// What Initialize tells the toolkit about the program, and the toolkit's options from its
// command line; before Initialize.
void SetProgram(const TProgramInfo& program, std::vector<std::string> toolkitArguments);
// Starts the toolkit; safe to call more than once, the first call decides.
void Initialize(TWindowSystem windowSystem = TWindowSystem::Display);
// Ends the toolkit once every window is gone.
void Finalize();
std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, TPeerKind kind);
// Runs the message loop until Quit.
void RunLoop();
void Quit();
// Handles pending events without waiting; for tests and modal waits.
void ProcessEvents();
TRect ScreenRect(); // the whole primary screen
TRect WorkArea();   // the screen less panels and docks
TPoint CursorPos();
// The frame, title and borders the window manager will put around a window of this kind, asked
// before such a window is shown; zero where the window system cannot tell in advance.
TRect ExpectedFrame(TWindowFrame frame, TWindowRole role);
// Puts ExpectedFrame's question about this kind of window to the window system now, without
// waiting for the answer, which ExpectedFrame then finds in. A secondary window's question waits
// for the main window to have a window of its own to stand over.
void AskFrameAhead(TWindowFrame frame, TWindowRole role);
// Data embedded in the program, by name; nothing when there is no such resource.
std::optional<std::vector<uint8_t>> ReadResource(const std::string& name);
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
// The file and colour dialogs, over the active window; nothing when the user cancels.
std::optional<TFileDialogAnswer> ShowFileDialog(const TFileDialogRequest& request);
std::optional<TColor> ShowColorDialog(TColor color);
// Asks for Application's idle handling each time the message queue runs empty.
void SetIdleHook(void (*hook)());
// Runs `task` later from the message loop.
void PostTask(std::function<void()> task);
// Calls `tick` every `milliseconds` from the message loop; 0 means the toolkit refused.
int StartTimer(unsigned milliseconds, std::function<void()> tick);
void StopTimer(int timerId);
// Tells a screen reader, when one listens, what happened to a control that it can see; or has
// it say a text at once, as a notification of the window the control stands on.
void AccessibleEvent(TControl& control, TAccessibleEvent event);
void Announce(TControl& control, const std::string& text);
// Calls `settled` from the message loop a moment after the last of a burst of changes to the
// files or their folders (a save is often several: a new file written, then renamed).
std::unique_ptr<IFileWatchPeer> CreateFileWatcher(std::function<void()> settled);
} // namespace backend

} // namespace jumpersetup

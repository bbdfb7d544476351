#pragma once
// What the component model and its toolkit backend both speak of, and a program using the model
// may name: the kinds of window, their frames and roles, what a screen reader is told, what a file
// dialog is asked. The backend's own interface (platform/backend.h) is the model's private
// business and is not installed; its peers are only named here.

#include <string>
#include <vector>

#include "platform/enum_names.h"

namespace jumpersetup {

class IWindowPeer;
class IFormPeer;
class IComboBoxPeer;
class IMemoPeer;
class IEditPeer;
class ICheckBoxPeer;
class ISpinEditPeer;
class IScrollBoxPeer;
class ITreeViewPeer;
class IToolButtonPeer;
class IStatusBarPeer;
class IRichEditPeer;
class IFileWatchPeer;

// Whether the program shows its windows on a display, or only reads and measures (text, pictures)
// with its windows on no screen at all, needing no display.
enum class TWindowSystem { Display, None };

// The kinds of window a control can stand on.
enum class TPeerKind {
  Custom,
  Form,
  Button,
  ComboBox,
  Memo,
  StatusBar,
  RichEdit,
  Edit,
  CheckBox,
  SpinEdit,
  ScrollBox,
  TreeView,
  ToolButton,
};

// What a screen reader is told as it happens: the keyboard came to a control, or the control's
// name or description changed.
enum class TAccessibleEvent { Focus, NameChange, DescriptionChange };

enum class TWindowFrame { Sizeable, Single, Dialog, ToolWindow, SizeToolWindow, None };

// A main window stands alone; a secondary one stands over the application's main window (a tool
// window as a utility window of it, any other as a dialog of it).
enum class TWindowRole { Main, Secondary };

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
inline constexpr TEnumName<TStatusPanelBevel> StatusPanelBevelNames[] = {
    T_ENUM_NAME(pbNone), T_ENUM_NAME(pbLowered), T_ENUM_NAME(pbRaised)};
static_assert(NamesEveryValue(StatusPanelBevelNames, pbRaised));

// What a file dialog is asked: to choose a file to open or to save to, among the filters' files.
enum class TFileDialogKind { Open, Save };
struct TFileFilter {
  std::string Name;                  // as the user sees it
  std::vector<std::string> Patterns; // "*.jpg", "*"
  bool operator==(const TFileFilter&) const = default;
};
struct TFileDialogRequest {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Title;      // empty: the dialog's own
  std::string FileName;   // proposed, with or without a folder
  std::string InitialDir; // empty: the proposed file's, else the current folder
  std::string DefaultExt; // without the dot: added to a name typed without an extension
  std::vector<TFileFilter> Filters;
  int FilterIndex = 1; // the one chosen at first, from 1
  bool MustExist = false;
  bool ConfirmOverwrite = false;
};
struct TFileDialogAnswer {
  std::string FileName; // the whole path
  int FilterIndex = 1;  // the filter chosen last
};

} // namespace jumpersetup

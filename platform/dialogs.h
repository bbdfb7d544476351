#pragma once
// The common dialogs: a file to open, a file to save to, a colour. Each is a component that a
// program keeps and runs with Execute; the dialog itself goes through a replaceable function, so
// that tests answer it as they answer a message box.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/enum_names.h"
#include "platform/graphics.h"
#include "platform/toolkit_types.h"

namespace jumpersetup {

enum TOpenOption : unsigned {
  ofOverwritePrompt = 1u << 0, // a save dialog asks before the user chooses a file that exists
  ofFileMustExist = 1u << 1,   // an open dialog takes only a file that exists
};
using TOpenOptions = unsigned;
inline constexpr TEnumName<TOpenOption> OpenOptionNames[] = {T_ENUM_NAME(ofOverwritePrompt),
                                                             T_ENUM_NAME(ofFileMustExist)};
static_assert(NamesEveryFlag(OpenOptionNames, ofFileMustExist));

class TCommonDialog : public TComponent {
  T_CLASS(TCommonDialog)
public:
  using TComponent::TComponent;
  // Shows the dialog over the active window and waits: true when the user chose, and the
  // dialog's properties then hold the choice; false when cancelled, and they stay as they were.
  virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
  T_CLASS(TOpenDialog)
public:
  using TCommonDialog::TCommonDialog;
  // The file proposed, and after Execute the one chosen, with its folder.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  // Pairs of a name and its patterns, all parted by "|", the patterns of a pair by ";":
  // "JPEG pictures|*.jpg;*.jpeg|All files|*". Empty: every file.
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& value) { FFilter = value; }
  // The filter chosen, from 1.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& value) { FInitialDir = value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }
  // Added, after a dot, to a name the user types without an extension.
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& value) { FDefaultExt = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  // Raises EComponentError, showing nothing, for a filter that is not pairs of names and patterns.
  bool Execute() override;

protected:
  virtual TFileDialogKind Kind() const { return TFileDialogKind::Open; }

private:
  std::string FFileName, FFilter, FInitialDir, FTitle, FDefaultExt;
  int FFilterIndex = 1;
  TOpenOptions FOptions = 0;
};

class TSaveDialog : public TOpenDialog {
  T_CLASS(TSaveDialog)
public:
  using TOpenDialog::TOpenDialog;

protected:
  TFileDialogKind Kind() const override { return TFileDialogKind::Save; }
};

class TColorDialog : public TCommonDialog {
  T_CLASS(TColorDialog)
public:
  using TCommonDialog::TCommonDialog;
  // The colour proposed, and after Execute the one chosen (as $00BBGGRR).
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  bool Execute() override;

private:
  TColor FColor = clBlack;
};

// A filter as the dialogs' Filter holds it, parted into its pairs; raises EComponentError naming
// what is wrong.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);

// Replace the dialogs with `func` (tests answer them this way); empty restores the real ones.
using TFileDialogFunc =
    std::function<std::optional<TFileDialogAnswer>(const TFileDialogRequest& request)>;
void SetFileDialogFunc(TFileDialogFunc func);
using TColorDialogFunc = std::function<std::optional<TColor>(TColor color)>;
void SetColorDialogFunc(TColorDialogFunc func);

} // namespace jumpersetup

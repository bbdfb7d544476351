/*
 * Runs the file and color dialogs. Each Execute passes the component's fields to an installed
 * function or, when there is none, to the platform backend, and copies the answer back into the
 * fields. Without an answer it returns false and leaves the fields as they were.
 */
#include "platform/dialogs.h"

#include <utility>

#include "platform/backend.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

TFileDialogFunc& FileDialogFunc() {
  // Allocated on first use and never deleted, so it stays usable while other static objects are
  // destroyed. It starts empty, which sends Execute to the backend.
  static auto* func = new TFileDialogFunc;
  return *func;
}

TColorDialogFunc& ColorDialogFunc() {
  static auto* func = new TColorDialogFunc;
  return *func;
}

// Keeps empty parts: a||b split at | gives a, an empty part and b, and empty text gives one empty
// part.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

} // namespace

void SetFileDialogFunc(TFileDialogFunc func) {
  FileDialogFunc() = std::move(func);
}
void SetColorDialogFunc(TColorDialogFunc func) {
  ColorDialogFunc() = std::move(func);
}

std::vector<TFileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<TFileFilter> filters;
  // Needed before the split, whose single empty part would fail the check for pairs.
  if (filter.empty()) return filters;
  const std::vector<std::string> parts = Split(filter, '|');
  if (parts.size() % 2 != 0)
    throw EComponentError("the filter '" + filter + "' holds a name without its patterns");
  for (size_t i = 0; i < parts.size(); i += 2) {
    TFileFilter one{parts[i], {}};
    // Empty patterns are dropped, so *.a;;*.b gives two, while a lone ; leaves none and is refused
    // below.
    for (const std::string& pattern : Split(parts[i + 1], ';'))
      if (!pattern.empty()) one.Patterns.push_back(pattern);
    if (one.Name.empty() || one.Patterns.empty())
      throw EComponentError("the filter '" + filter + "' has a pair with no name or no pattern");
    filters.push_back(std::move(one));
  }
  return filters;
}

bool TOpenDialog::Execute() {
  TFileDialogRequest request;
  request.Kind = Kind();
  request.Title = FTitle;
  request.FileName = FFileName;
  request.InitialDir = FInitialDir;
  request.DefaultExt = FDefaultExt;
  // Throws on a malformed filter, before any dialog is shown or field changed.
  request.Filters = ParseFileFilter(FFilter);
  request.FilterIndex = FFilterIndex;
  request.MustExist = (FOptions & ofFileMustExist) != 0;
  request.ConfirmOverwrite = (FOptions & ofOverwritePrompt) != 0;
  const TFileDialogFunc func = FileDialogFunc(); // a copy: the answer may replace it
  const std::optional<TFileDialogAnswer> answer =
      func ? func(request) : backend::ShowFileDialog(request);
  if (!answer) return false;
  FFileName = answer->FileName;
  FFilterIndex = answer->FilterIndex;
  return true;
}

bool TColorDialog::Execute() {
  const TColorDialogFunc func = ColorDialogFunc();
  const std::optional<TColor> answer = func ? func(FColor) : backend::ShowColorDialog(FColor);
  if (!answer) return false;
  FColor = *answer;
  return true;
}

} // namespace jumpersetup

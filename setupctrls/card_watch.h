#pragma once
// `--card FILE --watch`: the card page shown anew whenever its description or one of its
// pictures changes on disk, for a card maker who edits them beside the running program. A save
// that reads shows the new page as the card maker left the old one (TCardForm::Reload); a save
// that does not read leaves the last good page on screen and shows its fault in the window's
// status line, and on standard error, until a save reads again.

#include <string>

#include "platform/file_watch.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

class TStatusBar;

class TCardWatch {
public:
  // Program: the command, as messages on standard error name it.
  TCardWatch(TCardForm& Form, TCardFile File, std::string Program = "jumper-setup");
  TCardWatch(const TCardWatch&) = delete;
  TCardWatch& operator=(const TCardWatch&) = delete;

  // Reads the page again, as a change on disk does.
  void Reload();
  // What the status line says: which file is watched, or the fault of the last save.
  std::string Status() const;

private:
  // The status line stands on the page and goes with it: this hears of its end.
  class TStatusLine : public TComponent {
  public:
    TStatusLine() : TComponent(nullptr) {}
    TStatusBar* Bar = nullptr;

  protected:
    void Notification(TComponent* component, TOperation operation) override;
  };

  void ShowStatus(const std::string& text);

  TCardForm& FForm;
  TCardFile FFile;
  std::string FProgram;
  TFileWatcher FWatcher;
  TStatusLine FStatus;
};

} // namespace jumpersetup

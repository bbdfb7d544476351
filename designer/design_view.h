#pragma once
// A pane of the designer's window that shows something of the session (the structure tree,
// the property inspector, a panel's popup open for editing). The window owns the session's
// OnChange and tells every pane after each change, so that no pane holds on to a component a
// command, an undo or a reload has freed.

namespace jumpersetup {

class IDesignView {
public:
  virtual ~IDesignView() = default;
  // The document, the page, the selection or the file changed: show them again.
  virtual void SessionChanged() = 0;
};

} // namespace jumpersetup

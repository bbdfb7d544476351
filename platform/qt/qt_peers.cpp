// Which peer a windowed control gets: a form's window, one of Qt's standard widgets, or the
// painted widget of a control that paints itself.

#include "platform/forms.h"
#include "platform/qt/qt_form_peer.h"
#include "platform/qt/qt_widget_peer.h"

namespace jumpersetup {

std::unique_ptr<IWindowPeer> backend::CreatePeer(TWinControl& control, TPeerKind kind) {
  using namespace qtpeers;
  if (kind == TPeerKind::Form) return CreateFormPeer(static_cast<TForm&>(control));
  if (std::unique_ptr<IWindowPeer> peer = CreateControlPeer(control, kind)) return peer;
  return std::make_unique<CustomPeer>(control);
}

} // namespace jumpersetup

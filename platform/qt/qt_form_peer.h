#pragma once
// The peer of a form: its top-level window.

#include <memory>

#include "platform/backend.h"

namespace jumpersetup {

class TForm;

namespace qtpeers {
std::unique_ptr<IWindowPeer> CreateFormPeer(TForm& form);
} // namespace qtpeers

} // namespace jumpersetup

#pragma once
// The reusable controls' entry into stored descriptions.

namespace jumpersetup {

// Registers every control class of this library with the description registry (idempotent).
void RegisterSetupCtrls();

} // namespace jumpersetup

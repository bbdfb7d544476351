#pragma once
// What a screen reader learns of our controls: their role, name, description, value, state and
// actions, asked of the controls themselves, and the controls without a window as children of
// the window they are drawn on.

namespace qtaccessible {
// Puts our interfaces before Qt's own; once the application exists.
void Install();
} // namespace qtaccessible

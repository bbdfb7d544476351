#pragma once
// Text measuring and drawing through Qt, for TCanvas, and the fonts that text is set in.

#include <QString>

#include <string>

namespace jumpersetup {

// Installs the Qt text backend (see SetTextBackend). Text calls need a QGuiApplication.
void InstallQtText();

// The installed font family to ask Qt for when a description names the face `name`: the face
// itself when it is installed, else the first installed font that stands in for it (for the
// classic desktop faces, metric-compatible or look-alike fonts), else the name as it stands.
QString InstalledFamily(const std::string& name);

} // namespace jumpersetup

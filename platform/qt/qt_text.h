#pragma once
// Text measuring and drawing through Qt, for TCanvas.

// Installs the Qt text backend (see SetTextBackend). Text calls need a QGuiApplication.
void InstallQtText();

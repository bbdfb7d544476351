#pragma once
// The peer of TRichEdit: a QTextEdit filled with the control's runs. It stands on the standard
// widget peer that CreatePeer hands in as Base, which owns the widget and keeps its bounds,
// visibility, parent, font and focus.

#include <QTextEdit>

#include <vector>

#include "platform/qt/qt_widget_peer.h"
#include "platform/rich_edit.h"

namespace jumpersetup {

namespace qtpeers {

// Replaces the content with the runs, each in its own font, size, weight, slant, underline and
// colour, made to read on the background where the desktop gives either colour.
void ShowRuns(QTextEdit& edit, const std::vector<TRichRun>& runs, TColor background);

template <class Base> class RichEditPeer : public Base, public IRichEditPeer {
public:
  explicit RichEditPeer(TRichEdit& control) : Base(control) {
    // Lines wrap at the control's width, as a rich edit's do.
    this->Typed()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void SetColor(TColor color) override {
    m_color = color;
    if (!this->m_widget) return;
    SetTextColors(*this->Typed(), color, clWindowText);
    if (!m_runs.empty()) ShowRuns(*this->Typed(), m_runs, m_color);
  }
  void SetReadOnly(bool readOnly) override {
    if (this->m_widget) this->Typed()->setReadOnly(readOnly);
  }
  void SetVerticalScrollBar(bool on) override {
    if (this->m_widget)
      this->Typed()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
  }
  void SetRuns(const std::vector<TRichRun>& runs) override {
    m_runs = runs;
    if (this->m_widget) ShowRuns(*this->Typed(), runs, m_color);
  }

private:
  TColor m_color = clWindow;
  std::vector<TRichRun> m_runs; // shown again in the colours that read when those change
};

} // namespace qtpeers

} // namespace jumpersetup

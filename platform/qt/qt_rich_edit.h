#pragma once
// The peer of TRichEdit: a QTextEdit filled with the control's runs. It stands on the standard
// widget peer that CreatePeer hands in as Base, which owns the widget and keeps its bounds,
// visibility, parent, font and focus.

#include <QTextEdit>

#include <vector>

#include "platform/rich_edit.h"

namespace qtpeers {

// Replaces the content with the runs, each in its own font, size, weight, slant, underline and
// colour.
void ShowRuns(QTextEdit& edit, const std::vector<TRichRun>& runs);
void SetBackground(QTextEdit& edit, TColor color);

template <class Base> class RichEditPeer : public Base, public IRichEditPeer {
public:
  explicit RichEditPeer(TRichEdit& control) : Base(control) {
    // Lines wrap at the control's width, as a rich edit's do.
    this->Typed()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void SetColor(TColor color) override {
    if (this->m_widget) SetBackground(*this->Typed(), color);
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
    if (this->m_widget) ShowRuns(*this->Typed(), runs);
  }
};

} // namespace qtpeers

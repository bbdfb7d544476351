#pragma once
// The designer's panes in a window of their own, on a session of the eight-port card: a tree
// dock and an inspector dock, each pane told of every change as the designer's window tells
// them, and the real widgets to type into.

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>

#include "designer/design_session.h"
#include "designer/property_pane.h"
#include "designer/structure_view.h"
#include "designer_fixture.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/custom_panel.h"
#include "platform/forms.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace designer_test {

struct Panes : testing::Test {
  TFolder folder;
  TDialogs dialogs;
  std::unique_ptr<TDesignSession> session;
  TForm* form = nullptr;
  TPanel* treeDock = nullptr;
  TPanel* inspectorDock = nullptr;
  std::unique_ptr<TStructureView> structure;
  std::unique_ptr<TPropertyPane> inspector;

  void SetUp() override {
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/assets/board.jpg", folder / "other.jpg");
    Open(CopyEightPort(folder));
  }
  void Open(const std::string& path) {
    session = std::make_unique<TDesignSession>(path);
    form = new TForm(nullptr);
    form->SetCaption("Panes");
    form->SetBounds(30, 30, 760, 700);
    treeDock = new TPanel(form);
    treeDock->SetParent(form);
    treeDock->SetAlign(alLeft);
    treeDock->SetWidth(300);
    inspectorDock = new TPanel(form);
    inspectorDock->SetParent(form);
    inspectorDock->SetAlign(alClient);
    structure = std::make_unique<TStructureView>(*session, *treeDock);
    inspector = std::make_unique<TPropertyPane>(*session, *inspectorDock);
    session->OnChange = [this] {
      structure->SessionChanged();
      inspector->SessionChanged();
    };
    form->Show();
    ASSERT_TRUE(RunLoopUntil([&] { return form->Active(); }));
  }
  void TearDown() override {
    session->OnChange = nullptr;
    structure.reset();
    inspector.reset();
    delete form;
  }
  TComponent* C(const std::string& name) const { return Find(*session, name); }
  // The document's value of a property, as written; empty when it has no line.
  std::string Written(const std::string& component, const std::string& property) const {
    const TSourceProperty* line =
        session->Document().FindProperty(session->IndexOf(C(component)), property);
    return line ? std::string(session->Document().TextOf(line->ValueSpan)) : std::string();
  }
  // Gives a control the keyboard, through the real focus.
  void Focus(TWinControl* control) {
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return control->Peer() && control->Peer()->Focused(); }));
  }
  static void Keys(const std::string& text) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(text));
  }
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  // Over what the field shows, the text typed, as a user who selects it all and types.
  void TypeInto(TWinControl* field, const std::string& text) {
    Focus(field);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Keys(text);
  }
};

} // namespace designer_test

} // namespace jumpersetup

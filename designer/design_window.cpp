#include "designer/design_window.h"

#include <algorithm>
#include <filesystem>

#include "designer/design_session.h"
#include "platform/extctrls.h"
#include "platform/stdctrls.h"

namespace {

TPanel* MakeDock(TDesignWindow* window, TAlign align, int width) {
  auto* dock = new TPanel(window);
  dock->SetBevelOuter(bvNone);
  dock->SetWidth(width);
  dock->SetAlign(align);
  dock->SetParent(window);
  return dock;
}

TSplitter* MakeSplitter(TDesignWindow* window, TAlign align) {
  auto* splitter = new TSplitter(window);
  splitter->SetAlign(align);
  splitter->SetParent(window);
  return splitter;
}

} // namespace

TDesignWindow::TDesignWindow(TComponent* AOwner, std::unique_ptr<TDesignSession> session)
    : TForm(AOwner), FSession(std::move(session)) {
  SetPosition(poDefaultPosOnly);
  SetClientWidth(1100);
  SetClientHeight(700);
  FStatus = new TStatusBar(this);
  FStatus->SetAlign(alBottom);
  FStatus->SetParent(this);
  // The docks and their splitters first, so that the board's box takes the room between them.
  FStructureDock = MakeDock(this, alLeft, 220);
  FStructureSplitter = MakeSplitter(this, alLeft);
  FInspectorDock = MakeDock(this, alRight, 300);
  FInspectorSplitter = MakeSplitter(this, alRight);
  FBoardBox = new TScrollBox(this);
  FBoardBox->SetAlign(alClient);
  FBoardBox->SetParent(this);
  FSession->OnChange = [this] { SessionChanged(); };
  SessionChanged();
}

TDesignWindow::~TDesignWindow() {
  FSession->OnChange = nullptr;
}

TWinControl& TDesignWindow::StructureDock() const {
  return *FStructureDock;
}

TWinControl& TDesignWindow::InspectorDock() const {
  return *FInspectorDock;
}

void TDesignWindow::AddView(IDesignView& view) {
  if (std::find(FViews.begin(), FViews.end(), &view) != FViews.end()) return;
  FViews.push_back(&view);
  view.SessionChanged();
}

void TDesignWindow::RemoveView(IDesignView& view) {
  std::erase(FViews, &view);
}

void TDesignWindow::SessionChanged() {
  UpdateCaption();
  // A copy: a pane may take itself away while it is told.
  for (IDesignView* view : std::vector<IDesignView*>(FViews)) view->SessionChanged();
}

void TDesignWindow::UpdateCaption() {
  const std::string name = std::filesystem::path(FSession->Path()).filename().string();
  SetCaption((FSession->Modified() ? "*" : "") + name + " \u2014 Card Designer");
}

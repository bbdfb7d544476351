#pragma once
// One option's page as the user works it: a panel with its list and jumper drawing, moved into a
// window of its own, and steps (open, pick, type, click, refocus) each followed by what the list
// and the drawing must then show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

namespace option_page {

// Where the drawing shows the jumper's cap, read from the painted panel.
enum TCap { capNone, capLeft, capRight, capWhole };

inline TCap CapShown(TRadioPanel& panel, const TControl& jumper) {
  const int w = panel.Width(), h = panel.Height();
  TBitmap surface(w, h);
  panel.PaintWindow(surface.Surface(), Rect(0, 0, w, h));
  // The cap's colour in the left and right quarters of the drawing, as the user sees it.
  auto capIn = [&](int fromX, int toX) {
    for (int y = jumper.Top(); y < jumper.Top() + jumper.Height(); ++y)
      for (int x = jumper.Left() + fromX; x < jumper.Left() + toX; ++x)
        if (surface.Canvas().Pixels(x, y) == clMaroon) return true;
    return false;
  };
  const bool left = capIn(0, jumper.Width() / 4),
             right = capIn(jumper.Width() * 3 / 4, jumper.Width());
  return left && right ? capWhole : left ? capLeft : right ? capRight : capNone;
}

// Stands in for the popup that takes a panel: it moves the panel into a window of its own with a
// status memo, shows it and focuses the panel.
struct TPopupStandIn {
  TForm* window;
  TMemo* memo;

  TPopupStandIn(TForm& owner, TRadioPanel& panel)
      : window(new TForm(&owner)), memo(new TMemo(window)) {
    panel.SetBounds(0, 0, panel.Width(), panel.Height());
    panel.SetVisible(true);
    window->SetClientWidth(panel.Width());
    window->SetClientHeight(panel.Height() + 60);
    panel.SetParent(window);
    memo->SetBounds(0, panel.Height(), panel.Width(), 58);
    memo->SetParent(window);
    window->Show();
    panel.SetFocus();
    Application->ProcessMessages();
  }
};

// What the user does on one option's page.
enum TAct { actStart, actOpen, actPick, actType, actClick, actRefocus };

struct TStep {
  TAct act;
  int pick = 0;      // actPick: the item chosen
  std::string typed; // actType: the text typed
  // What the list and the drawing then show.
  int item;
  std::string text;
  TCap cap;
};

// The page of one option as the steps reach it.
struct TOptionPage {
  TRadioPanel* panel;
  TComboBox* box;
  TControl* jumper;
};

// One option's page of a form, by the names of its panel, list and jumper.
inline TOptionPage PageOf(TForm& form, const std::string& panel, const std::string& list,
                          const std::string& jumper) {
  return {dynamic_cast<TRadioPanel*>(form.FindComponent(panel)),
          dynamic_cast<TComboBox*>(form.FindComponent(list)),
          dynamic_cast<TControl*>(form.FindComponent(jumper))};
}

inline void RunSteps(TForm& form, const TOptionPage& page, const std::vector<TStep>& steps) {
  std::unique_ptr<TPopupStandIn> popup;
  for (size_t i = 0; i < steps.size(); ++i) {
    const TStep& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    switch (step.act) {
    case actStart:
      break;
    case actOpen:
      popup = std::make_unique<TPopupStandIn>(form, *page.panel);
      break;
    case actPick:
      page.box->UserSelected(step.pick);
      break;
    case actType:
      page.box->UserEdited(step.typed);
      break;
    case actClick: {
      // The mouse goes down and up over the drawing, as the window system reports it.
      const TPoint centre{page.jumper->Left() + page.jumper->Width() / 2,
                          page.jumper->Top() + page.jumper->Height() / 2};
      page.panel->WindowMouseDown(mbLeft, centre);
      page.panel->WindowMouseUp(mbLeft, centre);
      break;
    }
    case actRefocus:
      // Focus goes to the status memo and comes back into the panel's list.
      popup->memo->SetFocus();
      Application->ProcessMessages();
      page.box->SetFocus();
      Application->ProcessMessages();
      break;
    }
    EXPECT_EQ(page.box->ItemIndex(), step.item);
    EXPECT_EQ(page.box->Text(), step.text);
    EXPECT_EQ(CapShown(*page.panel, *page.jumper), step.cap);
  }
}

inline TStep Start(int item, std::string text, TCap cap) {
  return {actStart, 0, "", item, std::move(text), cap};
}
inline TStep Open(int item, std::string text, TCap cap) {
  return {actOpen, 0, "", item, std::move(text), cap};
}
inline TStep Pick(int pick, int item, std::string text, TCap cap) {
  return {actPick, pick, "", item, std::move(text), cap};
}
inline TStep Type(std::string typed, int item, TCap cap) {
  return {actType, 0, typed, item, typed, cap};
}
inline TStep Click(int item, std::string text, TCap cap) {
  return {actClick, 0, "", item, std::move(text), cap};
}
inline TStep Refocus(int item, std::string text, TCap cap) {
  return {actRefocus, 0, "", item, std::move(text), cap};
}

} // namespace option_page

} // namespace jumpersetup

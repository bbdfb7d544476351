// Where a top-level window stands, however the window manager tells its frame: before the window
// is mapped, only after, otherwise than it foretold, or never; and where it leaves the window
// when it is hidden.

#include <gtest/gtest.h>

#include <optional>

#include "platform/qt/window_place.h"

namespace jumpersetup {

namespace {

using PlacedBy = WindowPlace::PlacedBy;

struct Journey {
  const char* name;
  TRect expected;                 // the frame told before mapping (zero: not told)
  std::optional<TRect> real;      // the frame put around the mapped window (none: never told)
  std::optional<TPoint> wmPlaces; // the window manager put the client here instead
  PlacedBy placedBy;
  TRect wantOuter;  // what the form hears once the window is framed
  TRect wantClient; // where the client stands then, and where it is shown again
};

constexpr TRect kAsked = {100, 200, 400, 350}; // 300 × 150

const Journey kJourneys[] = {
    {"told before mapping",
     {1, 20, 1, 1},
     TRect{1, 20, 1, 1},
     {},
     PlacedBy::Form,
     kAsked,
     {101, 220, 399, 349}},
    {"told only after mapping",
     {},
     TRect{0, 35, 0, 0},
     {},
     PlacedBy::Form,
     {100, 200, 400, 385},
     {100, 235, 400, 385}},
    {"foretold a normal window's frame",
     {0, 37, 0, 0},
     TRect{0, 35, 0, 0},
     {},
     PlacedBy::Form,
     {100, 200, 400, 348},
     {100, 235, 400, 348}},
    {"never told", {}, std::nullopt, {}, PlacedBy::Form, kAsked, {100, 200, 400, 350}},
    {"placed by the window manager",
     {0, 35, 0, 0},
     TRect{0, 35, 0, 0},
     TPoint{500, 600},
     PlacedBy::Form,
     {500, 565, 800, 715},
     {500, 600, 800, 715}},
    {"placed by the system at first",
     {},
     TRect{0, 35, 0, 0},
     TPoint{30, 80},
     PlacedBy::System,
     {30, 45, 330, 230},
     {30, 80, 330, 230}},
};

TEST(WindowPlace, AWindowComesBackWhereItWasHoweverItsFrameIsTold) {
  for (const Journey& j : kJourneys) {
    SCOPED_TRACE(j.name);
    WindowPlace place;
    place.SetExpectedFrame(j.expected);
    place.Ask(kAsked);
    TRect client = place.Showing(j.placedBy);
    if (j.wmPlaces) client = Bounds(j.wmPlaces->X, j.wmPlaces->Y, client.Width(), client.Height());
    TRect outer = kAsked;
    auto hear = [&](const WindowPlace::Heard& heard) {
      if (heard.MoveClient) client = *heard.MoveClient;
      if (heard.Outer) outer = *heard.Outer;
    };
    // Mapped: first heard before the frame is known, then with it, then after any move asked.
    hear(place.Report(client, std::nullopt));
    for (int i = 0; i < 2 && j.real; ++i)
      hear(place.Report(client, j.real));
    EXPECT_EQ(outer, j.wantOuter);
    EXPECT_EQ(client, j.wantClient);

    // Hidden: the window manager leaves the client where its frame was and says so.
    place.Hidden();
    hear(place.Report(Bounds(outer.Left, outer.Top, client.Width(), client.Height()), j.real));
    EXPECT_EQ(outer, j.wantOuter) << "a place heard while hidden reached the form";

    // Shown again, as often as the user likes: always where it was.
    for (int show = 0; show < 3; ++show) {
      client = place.Showing(PlacedBy::Form);
      EXPECT_EQ(client, j.wantClient) << "show " << show;
      hear(place.Report(client, j.real));
      EXPECT_EQ(outer, j.wantOuter) << "show " << show;
      place.Hidden();
    }
  }
}

TEST(WindowPlace, APlaceHeardBeforeTheFrameIsKnownIsNotTaken) {
  // A busy window manager tells the place it left the hidden window at only after the window is
  // shown again, and the frame later still.
  WindowPlace place;
  place.SetExpectedFrame({0, 35, 0, 0});
  place.Ask(kAsked);
  const TRect placed = place.Showing(PlacedBy::Form);
  EXPECT_FALSE(place.Report(Bounds(100, 200, 300, 115), std::nullopt).Outer);
  const WindowPlace::Heard framed = place.Report(placed, TRect{0, 35, 0, 0});
  ASSERT_TRUE(framed.Outer);
  EXPECT_EQ(*framed.Outer, kAsked);
  EXPECT_FALSE(framed.MoveClient);

  // Hidden again before the frame was told: shown again where it was asked.
  place.Hidden();
  place.Showing(PlacedBy::Form);
  place.Report(Bounds(100, 235, 300, 115), std::nullopt);
  place.Report(Bounds(100, 270, 300, 115), std::nullopt);
  place.Hidden();
  EXPECT_EQ(place.Showing(PlacedBy::Form), placed);
}

TEST(WindowPlace, AMoveWhileShownIsTheUsersAndIsKept) {
  WindowPlace place;
  place.SetExpectedFrame({0, 30, 0, 0});
  place.Ask(kAsked);
  place.Report(place.Showing(PlacedBy::Form), TRect{0, 30, 0, 0});
  // Dragged by its title bar.
  const WindowPlace::Heard heard = place.Report(Bounds(700, 430, 300, 120), TRect{0, 30, 0, 0});
  ASSERT_TRUE(heard.Outer);
  EXPECT_EQ(*heard.Outer, Bounds(700, 400, 300, 150));
  EXPECT_FALSE(heard.MoveClient);
  place.Hidden();
  EXPECT_EQ(place.Showing(PlacedBy::Form), Bounds(700, 430, 300, 120));
}

} // namespace

} // namespace jumpersetup

// The layouts of the cards whose photographs we render: the program's four-port card, the
// eight-port card of the tests, the two-port card of the example program, and cards of any size
// for the scale benchmark.

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "board_layout.h"
#include "board_render.h"
#include "rng.h"

namespace board {
namespace {

// Fills a layout in drawing order, with the shapes a router gives traces.
struct Builder {
  CardLayout& L;

  void Trace(std::vector<Point> points, float width = 1.0f) {
    L.Copper.push_back(CopperTrace{std::move(points), width});
  }
  void Via(float x, float y) { L.Copper.push_back(CopperVia{x, y}); }
  // Horizontal, then 45 degrees, then horizontal again: how a router joins two rows.
  void Jog(float ax, float ay, float bx, float by, float bendX, float width = 1.0f) {
    const float dy = std::fabs(by - ay);
    const float dir = bx >= ax ? 1.0f : -1.0f;
    Trace({{ax, ay}, {bendX, ay}, {bendX + dir * dy, by}, {bx, by}}, width);
  }
  // Vertical, then 45 degrees, then vertical again.
  void JogV(float ax, float ay, float bx, float by, float bendY, float width = 1.0f) {
    const float dx = std::fabs(bx - ax);
    const float dir = by >= ay ? 1.0f : -1.0f;
    Trace({{ax, ay}, {ax, bendY}, {bx, bendY + dir * dx}, {bx, by}}, width);
  }
  // Vias scattered over a region, as inner-layer connections are.
  void Vias(std::uint64_t seed, int count, float x0, float x1, float y0, float y1) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
      const float x = rng.Range(x0, x1), y = rng.Range(y0, y1);
      Via(x, y);
    }
  }
  // The cable connector's pins fan into the board; the rest drop to inner layers.
  void ConnectorFanOut() {
    for (int n = 0; n < 37; ++n) {
      const auto [px, py] = CableConnectorPin(L.CableConnectorDy, n);
      if (n % 4 == 1) {
        Via(px + 4.5f, py - 3.0f);
        Trace({{px, py}, {px + 4.5f, py - 3.0f}});
      } else if (n >= 19) {
        const float end = px + 8.0f + float(n % 3) * 4.0f;
        Trace({{px, py}, {end, py}});
        Via(end, py);
      }
    }
  }
  template <class P> void Add(P part) {
    L.Parts.emplace_back(std::in_place_type<P>, std::move(part));
  }
  void Silk(float x, float y, std::string text, FontSize size = FontSize::Small) {
    Add(SilkText{x, y, std::move(text), size});
  }
  void Passive(float cx, float cy, float len, float wid, bool vertical, bool resistor) {
    Add(ChipPassive{cx, cy, len, wid, vertical, resistor});
  }
};

// A part's reference designator, "U<n>".
std::string Ref(int n) {
  std::string ref = "U";
  ref += std::to_string(n);
  return ref;
}

constexpr float kHeaderPitch = 7.6f; // as the renderer draws headers

// Silk labels of the headers.
const std::vector<HeaderLabel> kBelow = {{"LDO", 0.0f, 12.5f, true}};
const std::vector<HeaderLabel> kRight = {{"LDI", 12.0f, -3.5f, false}};
const std::vector<HeaderLabel> kClockLabels = {{"X1", -(kHeaderPitch + 0.5f), -16.0f, true},
                                               {"X4", kHeaderPitch + 0.5f, -16.0f, true}};

Header TwoPinStanding(int left, int top, bool capped) {
  return {2, true, left, top, 14, 22, capped ? 0 : -1, kBelow};
}
Header TwoPinLying(int left, int top, bool capped, std::vector<HeaderLabel> labels = kRight) {
  return {2, false, left, top, 22, 14, capped ? 0 : -1, std::move(labels)};
}
Header ThreePin(int left, int top, int capFirst, std::vector<HeaderLabel> labels = kClockLabels) {
  return {3, false, left, top, 32, 18, capFirst, std::move(labels)};
}

// --- The named cards' recipes ----------------------------------------------------------------
// Each named card is data: its frame, and the pieces its router and placer laid, in drawing
// order, many of them repeated along rows. Cook lays out any recipe; the cards differ only in
// theirs.

// A number of a piece that a recipe repeats. For the copy with index i, at place Column of row
// Row: an earlier number of the same copy (when From is set), plus At (one value a row; the last
// serves the rows beyond), plus Step for each place before it in its row and IndexStep for each
// copy before it in all. Summed in that order, since another order may round otherwise.
struct Value {
  Value(float at) : At{at} {} // a plain number reads as itself
  int From = -1;
  std::vector<float> At;
  float Step = 0.0f, IndexStep = 0.0f;
};
// at, stepped along the row.
Value Along(float at, float step) {
  Value v(at);
  v.Step = step;
  return v;
}
// A value a row, stepped along the row.
Value Rows(std::vector<float> at, float step = 0.0f) {
  Value v(0.0f);
  v.At = std::move(at);
  v.Step = step;
  return v;
}
// at, stepped with every copy.
Value Counted(float at, float step) {
  Value v(at);
  v.IndexStep = step;
  return v;
}
// The copy's number `from` plus a constant (or one a row), stepped along the row.
Value Use(int from, float plus = 0.0f, float step = 0.0f) {
  Value v = Along(plus, step);
  v.From = from;
  return v;
}
Value Use(int from, std::vector<float> plus) {
  Value v = Rows(std::move(plus));
  v.From = from;
  return v;
}

struct XY {
  Value X, Y;
};

// What a recipe lays, each as the builder does.
struct FanOut {};
struct Trace {
  std::vector<XY> Points;
  float Width = 1.0f;
};
struct Via {
  Value X, Y;
};
struct Jog { // across, 45 degrees, across
  Value Ax, Ay, Bx, By, BendX;
};
struct JogDown { // down, 45 degrees, down
  Value Ax, Ay, Bx, By, BendY;
};
struct Vias {
  std::uint64_t Seed;
  int Count;
  float X0, X1, Y0, Y1;
};
// A part at (X, Y), the copies taking the shapes in turn; a shape's own place is not used.
struct Place {
  Value X, Y;
  std::vector<Part> InTurn;
};
using Piece = std::variant<FanOut, Trace, Via, Jog, JogDown, Vias, Place, Part>;

// Pieces laid Count times, in rows of Columns (one row when 0); each copy works out its Numbers
// first, in order, for the later ones and the pieces to use.
struct Repeat {
  int Count = 1, Columns = 0;
  std::vector<Value> Numbers = {};
  std::vector<Piece> Pieces;
};
using RecipeStep = std::variant<Repeat, Piece>;

struct CardRecipe {
  CardLayout Card; // all but the copper and the parts
  std::vector<RecipeStep> Steps;
};

// One copy of a repeat, and the numbers it has worked out.
struct Copy {
  int Index = 0, Row = 0, Column = 0;
  std::vector<float> Numbers;

  float operator()(const Value& v) const {
    const float at = v.At[std::min(std::size_t(Row), v.At.size() - 1)];
    const float from = v.From >= 0 ? Numbers.at(std::size_t(v.From)) + at : at;
    return from + float(Column) * v.Step + float(Index) * v.IndexStep;
  }
};

void MoveTo(Part& part, float x, float y) {
  std::visit(
      [&](auto& p) {
        if constexpr (requires { p.Cx; }) {
          p.Cx = x;
          p.Cy = y;
        } else if constexpr (requires { p.X; }) {
          p.X = x;
          p.Y = y;
        } else { // a sticker, by its corner
          p.X1 += x - p.X0;
          p.Y1 += y - p.Y0;
          p.X0 = x;
          p.Y0 = y;
        }
      },
      part);
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
// clang 14 deduces an aggregate's template arguments only through a guide.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

void Lay(Builder& b, const Piece& piece, const Copy& c) {
  std::visit(Overloaded{
                 [&](const FanOut&) { b.ConnectorFanOut(); },
                 [&](const Trace& t) {
                   std::vector<Point> points;
                   for (const XY& p : t.Points)
                     points.push_back({c(p.X), c(p.Y)});
                   b.Trace(std::move(points), t.Width);
                 },
                 [&](const Via& v) { b.Via(c(v.X), c(v.Y)); },
                 [&](const Jog& j) { b.Jog(c(j.Ax), c(j.Ay), c(j.Bx), c(j.By), c(j.BendX)); },
                 [&](const JogDown& j) { b.JogV(c(j.Ax), c(j.Ay), c(j.Bx), c(j.By), c(j.BendY)); },
                 [&](const Vias& v) { b.Vias(v.Seed, v.Count, v.X0, v.X1, v.Y0, v.Y1); },
                 [&](const Place& p) {
                   Part part = p.InTurn[std::size_t(c.Index) % p.InTurn.size()];
                   MoveTo(part, c(p.X), c(p.Y));
                   b.L.Parts.push_back(std::move(part));
                 },
                 [&](const Part& p) { b.L.Parts.push_back(p); },
             },
             piece);
}

CardLayout Cook(CardRecipe recipe) {
  CardLayout L = std::move(recipe.Card);
  Builder b{L};
  for (const RecipeStep& step : recipe.Steps) {
    if (const Piece* piece = std::get_if<Piece>(&step)) {
      Lay(b, *piece, Copy{});
      continue;
    }
    const Repeat& r = std::get<Repeat>(step);
    const int columns = r.Columns > 0 ? r.Columns : r.Count;
    for (int i = 0; i < r.Count; ++i) {
      Copy c{i, i / columns, i % columns, {}};
      for (const Value& v : r.Numbers)
        c.Numbers.push_back(c(v));
      for (const Piece& p : r.Pieces)
        Lay(b, p, c);
    }
  }
  return L;
}

// Reference designators "U<first>" on, for the copies in turn.
std::vector<Part> Designators(int first, int count) {
  std::vector<Part> labels;
  for (int n = first; n < first + count; ++n)
    labels.push_back(SilkText{0.0f, 0.0f, Ref(n)});
  return labels;
}

const Chip kLineDriver{0.0f, 0.0f, 31.0f, 14.0f, 7, 0, 2.6f, {"LX491C", "0219"}};
ChipPassive Passive(float len, float wid, bool vertical, bool resistor) {
  return {0.0f, 0.0f, len, wid, vertical, resistor};
}

// What the cards with their ports in one row share.
// Termination resistors to the headers and drivers, in three bundles of one trace a port.
Repeat TerminationTraces(int ports) {
  return {.Count = 3 * ports,
          .Columns = ports,
          .Numbers = {Rows({40.0f, 96.0f, 147.0f}, 2.6f)},
          .Pieces = {Jog{40.0f, Use(0), Along(170.0f, 3.0f), Use(0, 4.0f), Along(96.0f, 2.0f)}}};
}
// Drivers to the UARTs along the lower lanes, ending at the height toY, each with what else runs
// beside its lane (numbers: from, to, the lane and beside it).
Repeat DriverLanes(int ports, float toStep, float toY, std::optional<Piece> beside = {}) {
  Repeat r{
      .Count = ports,
      .Numbers = {Along(130.0f, 46.0f), Along(306.0f, toStep), Along(156.0f, 2.8f), Use(2, -3.0f)},
      .Pieces = {Trace{{{Use(0), 138.0f},
                        {Use(0), Use(3)},
                        {Use(0, 3.0f), Use(2)},
                        {Use(1, -3.0f), Use(2)},
                        {Use(1), Use(3)},
                        {Use(1), toY}}}}};
  if (beside) r.Pieces.push_back(*beside);
  return r;
}
// Line drivers and receivers, one per port.
Repeat LineDrivers(int ports) {
  return {.Count = ports,
          .Numbers = {Along(133.0f, 46.0f)},
          .Pieces = {Place{Use(0), 124.0f, {kLineDriver}},
                     Place{Use(0, -6.0f), 100.0f, {Passive(6.0f, 3.4f, false, false)}},
                     Place{Use(0, 6.0f), 142.0f, {Passive(6.0f, 3.4f, false, true)}}}};
}
// Termination resistors and protection for the ports.
Repeat PortResistors(int ports) {
  return {.Count = ports,
          .Numbers = {Along(42.0f, 12.0f)},
          .Pieces = {Place{104.0f, Use(0), {Passive(6.5f, 3.6f, false, true)}},
                     Place{118.0f, Use(0), {Passive(6.5f, 3.6f, false, true)}}}};
}

} // namespace

CardLayout FourPortCard() {
  return Cook(
      {.Card = {.Width = 600,
                .Height = 206,
                .Quality = 60, // so that the file lands close to 19,750 bytes
                .GrainSeed = 0x5EEDB0A4Du,
                .BoardRight = 595.5f,
                .BoardBottom = 189.0f,
                .MountingHoles = {{583.0f, 13.0f}, {583.0f, 176.0f}},
                .Edge = {166.0f, 466.0f, 180.0f, 204.5f, 171.0f, 4.6f, 11, 62},
                .CableConnectorDy = 0.0f,
                // The headers under the program's twelve circles, in the circles' order.
                .Headers = {TwoPinStanding(52, 115, true), TwoPinLying(63, 64, true),
                            ThreePin(300, 77, 0), TwoPinStanding(52, 63, false),
                            TwoPinLying(62, 8, false), TwoPinStanding(52, 7, true),
                            TwoPinLying(62, 115, false), TwoPinStanding(178, 6, false),
                            TwoPinLying(189, 8, true), ThreePin(339, 77, -1), ThreePin(377, 77, -1),
                            ThreePin(417, 77, -1)}},
       .Steps = {
           FanOut{},
           TerminationTraces(4),
           DriverLanes(4, 39.0f, 143.0f,
                       Trace{{{Use(0, 6.0f), 138.0f},
                              {Use(0, 6.0f), Use(2, -6.0f)},
                              {Use(0, 9.0f), Use(3, 0.2f)},
                              {Use(0, 12.0f), Use(3, 0.2f)}}}),
           // UART data bus to the PCI interface chip.
           Repeat{.Count = 8,
                  .Numbers = {Along(97.0f, 1.9f)},
                  .Pieces = {Jog{292.0f, Use(0), 492.0f, Along(78.0f, 3.0f), 458.0f}}},
           Repeat{.Count = 6,
                  .Numbers = {Along(116.0f, 3.0f)},
                  .Pieces = {Trace{{{452.0f, Use(0)}, {492.0f, Use(0)}}}}},
           // Interface chip down to the edge connector vias.
           Repeat{.Count = 10,
                  .Numbers = {Along(500.0f, 4.8f)},
                  .Pieces = {JogDown{Use(0), 134.0f, Use(0, -30.0f, -1.5f), 176.0f,
                                     Along(150.0f, 1.2f)}}},
           // Supply traces.
           Trace{{{100.0f, 3.5f}, {560.0f, 3.5f}, {566.0f, 9.5f}, {566.0f, 60.0f}}, 2.6f},
           Trace{{{150.0f, 186.0f}, {160.0f, 176.0f}, {285.0f, 176.0f}}, 2.6f},
           Repeat{.Count = 5,
                  .Columns = 1,
                  .Pieces = {Via{Rows({120.0f, 240.0f, 360.0f, 480.0f, 556.0f}), 3.5f}}},
           Vias{99, 40, 100, 590, 30, 180},

           SilkText{14, 93, "J1"},
           SilkText{232, 150, "PCI-TSX422/4", FontSize::Big},
           SilkText{232, 160, "VELMOR  REV C"},
           SilkText{232, 168, "RS-422/485 4 PORT"},
           SilkText{288, 14, "Y1"},
           SilkText{510, 142, "U9"},
           SilkText{556, 110, "U10"},
           Repeat{.Count = 4,
                  .Pieces = {Place{Along(112.0f, 46.0f), 108.0f, Designators(1, 4)},
                             Place{Along(300.0f, 39.0f), 141.0f, Designators(5, 4)}}},
           SerialSticker{500.0f, 156.0f, 566.0f, 181.0f, 2024, "SN 2231-0417"},

           LineDrivers(4),
           PortResistors(4),
           ResistorNetwork{145.0f, 48.0f, true},
           ResistorNetwork{160.0f, 48.0f, true},
           ResistorNetwork{232.0f, 20.0f, false},
           ResistorNetwork{250.0f, 20.0f, false},
           ResistorNetwork{100.0f, 84.0f, false},
           Chip{205.0f, 55.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"LX491C", "0219"}},
           Chip{250.0f, 55.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}},
           TantalumCap{150.0f, 80.0f, "10"},
           TantalumCap{262.0f, 84.0f, "10"},
           ElectrolyticCap{212.0f, 86.0f, 8.0f},
           // UARTs, one per port, each below its clock-rate jumper.
           Repeat{.Count = 4,
                  .Numbers = {Along(316.0f, 38.8f)},
                  .Pieces = {Place{Use(0),
                                   124.0f,
                                   {Chip{0.0f,
                                         0.0f,
                                         26.0f,
                                         26.0f,
                                         9,
                                         9,
                                         2.6f,
                                         {"VU550", "CJ48", "0231"},
                                         FontSize::Small,
                                         true}}},
                             Place{Use(0, 13.0f), 103.0f, {Passive(5.0f, 3.0f, false, false)}}}},
           Oscillator{322.0f, 35.0f},
           ChipPassive{352.0f, 22.0f, 6.0f, 3.4f, true, false},
           // PCI interface with its configuration EEPROM.
           Chip{522.0f,
                100.0f,
                50.0f,
                50.0f,
                20,
                20,
                3.2f,
                {"VB520", "PCI-T", "2231"},
                FontSize::Big,
                true},
           Chip{566.0f, 128.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}},
           ChipPassive{488.0f, 60.0f, 6.0f, 3.4f, true, false},
           ChipPassive{556.0f, 60.0f, 6.0f, 3.4f, true, false},
           ChipPassive{488.0f, 140.0f, 6.0f, 3.4f, true, false},
           ChipPassive{475.0f, 100.0f, 6.0f, 3.4f, true, true},
           ElectrolyticCap{398.0f, 36.0f, 9.0f},
           ElectrolyticCap{440.0f, 36.0f, 9.0f},
           TantalumCap{480.0f, 30.0f, "22"},
           TantalumCap{520.0f, 30.0f, "22"},
           ResistorNetwork{540.0f, 48.0f, false},
           ChipPassive{270.0f, 110.0f, 6.0f, 3.4f, true, false},
           ChipPassive{585.0f, 100.0f, 6.0f, 3.4f, true, false},
       }});
}

CardLayout EightPortCard() {
  const std::vector<HeaderLabel> transmitMode = {{"RTS", -8.1f, -14.0f, true, FontSize::Small},
                                                 {"ON", 8.1f, -14.0f, true, FontSize::Small}};
  return Cook(
      {.Card = {.Width = 800,
                .Height = 300,
                .Quality = 70,
                .GrainSeed = 0x8E16B0A4Du,
                .BoardRight = 795.5f,
                .BoardBottom = 283.0f,
                .MountingHoles = {{783.0f, 13.0f}, {783.0f, 270.0f}},
                .Edge = {250.0f, 550.0f, 274.0f, 298.5f, 255.0f, 4.6f, 11, 62},
                .CableConnectorDy = 47.0f,
                .Headers =
                    {
                        // Output and input termination, for the ports in pairs.
                        TwoPinStanding(60, 20, true),
                        TwoPinStanding(60, 80, false),
                        TwoPinStanding(60, 140, true),
                        TwoPinStanding(60, 200, false),
                        TwoPinLying(84, 24, true),
                        TwoPinLying(84, 84, true),
                        TwoPinLying(84, 144, false),
                        TwoPinLying(84, 204, false),
                        // Clock rate above each UART, its transmit mode below.
                        ThreePin(470, 70, 0),
                        ThreePin(560, 70, -1),
                        ThreePin(470, 180, -1, transmitMode),
                        ThreePin(560, 180, 1, transmitMode),
                        // The loopback jumper for the calibration run.
                        TwoPinLying(640, 180, false, {{"LB", 12.0f, -3.5f, false}}),
                    }},
       .Steps = {
           FanOut{},
           // Termination networks to the line drivers, one bundle per port pair.
           Repeat{.Count = 12,
                  .Columns = 3,
                  .Numbers = {Rows({36.0f, 96.0f, 156.0f, 216.0f}, 2.6f)},
                  .Pieces = {Jog{74.0f, Use(0), Along(176.0f, 3.0f), Use(0, 6.0f),
                                 Along(150.0f, 2.0f)}}},
           // Drivers to the two octal UARTs along the middle lanes, from the rows above and
           // below them (numbers: from, its height, the lane).
           Repeat{.Count = 8,
                  .Columns = 4,
                  .Numbers = {Rows({190.0f, 196.0f}, 48.0f), Rows({68.0f, 152.0f}),
                              Counted(104.0f, 2.8f)},
                  .Pieces = {Trace{{{Use(0), Use(1)},
                                    {Use(0), Use(2, {-3.0f, 3.0f})},
                                    {Use(0, 3.0f), Use(2)},
                                    {464.0f, Use(2)}}}}},
           Repeat{.Count = 8,
                  .Numbers = {Along(118.0f, 3.0f)},
                  .Pieces = {Trace{{{508.0f, Use(0)}, {554.0f, Use(0)}}}}},
           // UART data bus to the PCI interface chip.
           Repeat{.Count = 8,
                  .Numbers = {Along(116.0f, 2.4f)},
                  .Pieces = {Jog{598.0f, Use(0), 665.0f, Along(92.0f, 3.0f), 628.0f}}},
           // Interface chip down to the edge connector vias.
           Repeat{.Count = 12,
                  .Numbers = {Along(668.0f, 4.0f)},
                  .Pieces = {JogDown{Use(0), 135.0f, Use(0, -150.0f, -3.5f), 268.0f,
                                     Along(220.0f, 1.2f)}}},
           // Supply traces.
           Trace{{{130.0f, 3.5f}, {760.0f, 3.5f}, {766.0f, 9.5f}, {766.0f, 80.0f}}, 2.6f},
           Trace{{{240.0f, 278.0f}, {250.0f, 268.0f}, {380.0f, 268.0f}}, 2.6f},
           Repeat{.Count = 5,
                  .Columns = 1,
                  .Pieces = {Via{Rows({160.0f, 300.0f, 440.0f, 600.0f, 756.0f}), 3.5f}}},
           Vias{177, 36, 170, 780, 24, 262},

           SilkText{14, 40, "J1"},
           SilkText{300, 226, "PCI-TSX422/8", FontSize::Big},
           SilkText{300, 236, "VELMOR  REV A"},
           SilkText{300, 244, "RS-422/485 8 PORT"},
           SilkText{412, 14, "Y1"},
           SilkText{673, 145, "U11"},
           SilkText{730, 180, "U12"},
           SilkText{728, 40, "RUN"},
           SilkText{750, 40, "ERR"},
           Repeat{
               .Count = 8,
               .Columns = 4,
               .Pieces = {Place{Along(170.0f, 48.0f), Rows({44.0f, 174.0f}), Designators(1, 8)}}},
           SilkText{466, 160, "U9"},
           SilkText{556, 160, "U10"},
           SerialSticker{686.0f, 232.0f, 752.0f, 257.0f, 2231, "SN 2302-1186"},

           // Line drivers and receivers, one per port, in two rows, resistors and capacitors
           // beside them in turn.
           Repeat{.Count = 8,
                  .Columns = 4,
                  .Numbers = {Along(193.0f, 48.0f), Rows({60.0f, 160.0f})},
                  .Pieces = {Place{Use(0), Use(1), {kLineDriver}},
                             Place{Use(0, -6.0f),
                                   Use(1, {18.0f, -18.0f}),
                                   {Passive(6.0f, 3.4f, false, false),
                                    Passive(6.0f, 3.4f, false, true)}}}},
           // Termination resistors, a pair per port.
           Repeat{.Count = 8,
                  .Numbers = {Along(24.0f, 30.0f)},
                  .Pieces = {Place{136.0f, Use(0), {Passive(6.5f, 3.6f, false, true)}},
                             Place{150.0f, Use(0), {Passive(6.5f, 3.6f, false, true)}}}},
           ResistorNetwork{174.0f, 108.0f, false},
           ResistorNetwork{192.0f, 108.0f, false},
           ResistorNetwork{360.0f, 108.0f, true},
           Chip{300.0f, 108.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}},
           TantalumCap{250.0f, 108.0f, "10"},
           TantalumCap{380.0f, 200.0f, "10"},
           ElectrolyticCap{380.0f, 250.0f, 9.0f},
           // Two octal UARTs, each below its clock-rate jumper and above its transmit-mode jumper.
           Repeat{.Count = 2,
                  .Numbers = {Along(486.0f, 90.0f)},
                  .Pieces = {Place{Use(0),
                                   135.0f,
                                   {Chip{0.0f,
                                         0.0f,
                                         44.0f,
                                         44.0f,
                                         15,
                                         15,
                                         2.6f,
                                         {"VU558", "OCT", "2302"},
                                         FontSize::Small,
                                         true}}},
                             Place{Use(0, 30.0f), 104.0f, {Passive(5.0f, 3.0f, false, false)}}}},
           Oscillator{420.0f, 40.0f},
           ChipPassive{450.0f, 26.0f, 6.0f, 3.4f, true, false},
           // PCI interface with its configuration EEPROM.
           Chip{690.0f,
                110.0f,
                50.0f,
                50.0f,
                20,
                20,
                3.2f,
                {"VB520", "PCI-T", "2302"},
                FontSize::Big,
                true},
           Chip{740.0f, 170.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}},
           ChipPassive{652.0f, 70.0f, 6.0f, 3.4f, true, false},
           ChipPassive{728.0f, 70.0f, 6.0f, 3.4f, true, false},
           ChipPassive{652.0f, 150.0f, 6.0f, 3.4f, true, true},
           ElectrolyticCap{540.0f, 36.0f, 9.0f},
           ElectrolyticCap{600.0f, 36.0f, 9.0f},
           TantalumCap{660.0f, 30.0f, "22"},
           ResistorNetwork{700.0f, 48.0f, false},
           // Status lights: run in green, error in red.
           Led{740.0f, 30.0f, 60, 200, 80},
           Led{760.0f, 30.0f, 210, 50, 40},
       }});
}

CardLayout TwoPortCard() {
  return Cook(
      {.Card = {.Width = 460,
                .Height = 206,
                .Quality = 70,
                .GrainSeed = 0x2B0A4D5EEu,
                .BoardRight = 455.5f,
                .BoardBottom = 189.0f,
                .MountingHoles = {{443.0f, 13.0f}, {443.0f, 176.0f}},
                .Edge = {130.0f, 430.0f, 180.0f, 204.5f, 135.0f, 4.6f, 11, 62},
                .CableConnectorDy = 0.0f,
                // The headers under the example's five circles, in the circles' order.
                .Headers = {TwoPinStanding(52, 115, true), TwoPinStanding(52, 63, false),
                            TwoPinLying(63, 64, true), TwoPinLying(62, 8, false),
                            ThreePin(300, 77, 0)}},
       .Steps = {
           FanOut{},
           TerminationTraces(2),
           DriverLanes(2, 12.0f, 138.0f),
           // UART data bus to the PCI interface chip.
           Repeat{.Count = 8,
                  .Numbers = {Along(112.0f, 1.9f)},
                  .Pieces = {Jog{330.0f, Use(0), 366.0f, Along(86.0f, 3.0f), 340.0f}}},
           // Interface chip down to the edge connector vias.
           Repeat{.Count = 8,
                  .Numbers = {Along(372.0f, 4.8f)},
                  .Pieces = {JogDown{Use(0), 126.0f, Use(0, -24.0f, -1.5f), 176.0f,
                                     Along(146.0f, 1.2f)}}},
           // Supply traces.
           Trace{{{100.0f, 3.5f}, {420.0f, 3.5f}, {426.0f, 9.5f}, {426.0f, 60.0f}}, 2.6f},
           Trace{{{120.0f, 186.0f}, {130.0f, 176.0f}, {250.0f, 176.0f}}, 2.6f},
           Repeat{.Count = 3, .Columns = 1, .Pieces = {Via{Rows({120.0f, 240.0f, 360.0f}), 3.5f}}},
           Vias{46, 24, 100, 450, 30, 170},

           SilkText{14, 93, "J1"},
           SilkText{216, 150, "PCI-TSX422/2", FontSize::Big},
           SilkText{216, 160, "VELMOR  REV B"},
           SilkText{216, 168, "RS-422/485 2 PORT"},
           SilkText{288, 14, "Y1"},
           SilkText{380, 142, "U4"},
           SilkText{426, 110, "U5"},
           Repeat{.Count = 2, .Pieces = {Place{Along(112.0f, 46.0f), 108.0f, Designators(1, 2)}}},
           SilkText{300, 141, "U3"},
           SerialSticker{196.0f, 20.0f, 262.0f, 45.0f, 2402, "SN 2402-0093"},

           LineDrivers(2),
           PortResistors(2),
           ResistorNetwork{145.0f, 48.0f, true},
           ResistorNetwork{100.0f, 84.0f, false},
           Chip{190.0f, 70.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}},
           TantalumCap{150.0f, 80.0f, "10"},
           ElectrolyticCap{230.0f, 90.0f, 8.0f},
           // The dual UART below its clock-rate jumper.
           Chip{316.0f,
                124.0f,
                26.0f,
                26.0f,
                9,
                9,
                2.6f,
                {"VU552", "CJ48", "2402"},
                FontSize::Small,
                true},
           ChipPassive{329.0f, 103.0f, 5.0f, 3.0f, false, false},
           Oscillator{322.0f, 35.0f},
           ChipPassive{352.0f, 22.0f, 6.0f, 3.4f, true, false},
           // PCI interface with its configuration EEPROM.
           Chip{392.0f,
                100.0f,
                50.0f,
                50.0f,
                20,
                20,
                3.2f,
                {"VB520", "PCI-T", "2402"},
                FontSize::Big,
                true},
           Chip{436.0f, 128.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}},
           ChipPassive{358.0f, 60.0f, 6.0f, 3.4f, true, false},
           ChipPassive{426.0f, 60.0f, 6.0f, 3.4f, true, false},
           TantalumCap{390.0f, 30.0f, "22"},
       }});
}

CardLayout GeneratedCard(int width, int height, int headers) {
  if (width < 300 || height < 120 || headers < 1)
    throw std::invalid_argument("a generated card is at least 300 x 120 with one header");
  CardLayout L{};
  L.Width = width;
  L.Height = height;
  L.Quality = 60;
  L.GrainSeed = 0x6E4E0000u + std::uint64_t(width) * 4099u + std::uint64_t(headers);
  L.BoardRight = float(width) - 4.5f;
  L.BoardBottom = float(height) - 17.0f;
  L.MountingHoles = {{float(width) - 17.0f, 13.0f}, {float(width) - 17.0f, float(height) - 30.0f}};
  const float tab = float(width) * 0.28f;
  L.Edge = {tab, tab + 300.0f, L.BoardBottom - 9.0f, float(height) - 1.5f, tab + 5.0f, 4.6f, 11,
            62};
  L.CableConnectorDy = 0.0f;
  Builder b{L};
  b.ConnectorFanOut();

  // The headers' grid over the board right of the cable connector, about as many columns to
  // rows as the area is wide to high; every cell holds one header at its centre.
  const float x0 = 50.0f, y0 = 6.0f, x1 = L.BoardRight - 24.0f, y1 = L.BoardBottom - 12.0f;
  // A cell is at least 24 wide, for the widest header that always fits.
  const int columns = std::clamp(int(std::ceil(std::sqrt(float(headers) * (x1 - x0) / (y1 - y0)))),
                                 1, std::max(1, int((x1 - x0) / 24.0f)));
  const int rows = (headers + columns - 1) / columns;
  const float cellW = (x1 - x0) / float(columns), cellH = (y1 - y0) / float(rows);
  if (cellH < 16.0f) throw std::invalid_argument("more headers than a card of this size holds");
  Rng rng(L.GrainSeed);
  for (int i = 0; i < headers; ++i) {
    const float cx = x0 + (float(i % columns) + 0.5f) * cellW;
    const float cy = y0 + (float(i / columns) + 0.5f) * cellH;
    // Three kinds in turn, each where its cell has room for it.
    int kind = i % 3;
    if (kind == 2 && (cellW < 36.0f || cellH < 22.0f)) kind = 0;
    if (kind == 1 && cellH < 26.0f) kind = 0;
    const int w = kind == 0 ? 22 : kind == 1 ? 14 : 32, h = kind == 0 ? 14 : kind == 1 ? 22 : 18;
    const int left = int(std::lround(cx)) - w / 2, top = int(std::lround(cy)) - h / 2;
    const int cap = i % 4 == 0 ? -1 : kind == 2 ? i % 2 : 0;
    L.Headers.push_back(kind == 0   ? TwoPinLying(left, top, cap == 0, {})
                        : kind == 1 ? TwoPinStanding(left, top, cap == 0)
                                    : ThreePin(left, top, cap, {}));
    L.Headers.back().Labels.clear(); // no room for them on a crowded board
    // What a cell has room for beside its header: a resistor, and a chip in a large one.
    if (cellW >= float(w) + 20.0f)
      b.Passive(cx + float(w) / 2 + 7.0f, cy, 6.0f, 3.4f, true, i % 2 == 0);
    if (cellW >= float(w) + 70.0f && cellH >= 30.0f)
      b.Add(Chip{cx + float(w) / 2 + 34.0f, cy, 31.0f, 14.0f, 7, 0, 2.6f, {"LX491C", Ref(i + 1)}});
    if (i % columns != columns - 1)
      b.Trace({{cx + float(w) / 2, cy + rng.Range(-3.0f, 3.0f)},
               {cx + cellW - float(w) / 2, cy + rng.Range(-3.0f, 3.0f)}});
  }
  // Inner-layer vias, as many to the area as on the four-port card.
  b.Vias(L.GrainSeed ^ 0x55u, int(float(width) * float(height) / 1800.0f), 60.0f,
         L.BoardRight - 10.0f, 20.0f, L.BoardBottom - 10.0f);
  b.Silk(14, 93, "J1");
  b.Silk(tab + 60.0f, L.BoardBottom - 24.0f, "PCI-GEN/" + std::to_string(headers), FontSize::Big);
  return L;
}

} // namespace board

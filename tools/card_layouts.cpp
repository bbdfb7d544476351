// The layouts of the cards whose photographs we render: the program's four-port card, the
// eight-port card of the tests, the two-port card of the example program, and cards of any size
// for the scale benchmark.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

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

} // namespace

CardLayout FourPortCard() {
  CardLayout L{};
  L.Width = 600;
  L.Height = 206;
  L.Quality = 60; // so that the file lands close to 19,750 bytes
  L.GrainSeed = 0x5EEDB0A4Du;
  L.BoardRight = 595.5f;
  L.BoardBottom = 189.0f;
  L.MountingHoles = {{583.0f, 13.0f}, {583.0f, 176.0f}};
  L.Edge = {166.0f, 466.0f, 180.0f, 204.5f, 171.0f, 4.6f, 11, 62};
  L.CableConnectorDy = 0.0f;
  Builder b{L};

  b.ConnectorFanOut();
  // Termination resistors to the headers and drivers.
  for (int row = 0; row < 3; ++row) {
    const float y0 = row == 0 ? 40.0f : (row == 1 ? 96.0f : 147.0f);
    for (int k = 0; k < 4; ++k) {
      const float y = y0 + float(k) * 2.6f;
      b.Jog(40.0f, y, 170.0f + float(k) * 3.0f, y + 4.0f, 96.0f + float(k) * 2.0f);
    }
  }
  // Drivers to UARTs along the lower lanes.
  for (int k = 0; k < 4; ++k) {
    const float fromX = 130.0f + float(k) * 46.0f;
    const float toX = 306.0f + float(k) * 39.0f;
    const float lane = 156.0f + float(k) * 2.8f;
    b.Trace({{fromX, 138.0f},
             {fromX, lane - 3.0f},
             {fromX + 3.0f, lane},
             {toX - 3.0f, lane},
             {toX, lane - 3.0f},
             {toX, 143.0f}});
    b.Trace({{fromX + 6.0f, 138.0f},
             {fromX + 6.0f, lane - 6.0f},
             {fromX + 9.0f, lane - 3.0f + 0.2f},
             {fromX + 12.0f, lane - 3.0f + 0.2f}});
  }
  // UART data bus to the PCI interface chip.
  for (int k = 0; k < 8; ++k) {
    const float y = 97.0f + float(k) * 1.9f;
    b.Jog(292.0f, y, 492.0f, 78.0f + float(k) * 3.0f, 458.0f);
  }
  for (int k = 0; k < 6; ++k) {
    const float y = 116.0f + float(k) * 3.0f;
    b.Trace({{452.0f, y}, {492.0f, y}});
  }
  // Interface chip down to the edge connector vias.
  for (int k = 0; k < 10; ++k) {
    const float x = 500.0f + float(k) * 4.8f;
    b.JogV(x, 134.0f, x - 30.0f - float(k) * 1.5f, 176.0f, 150.0f + float(k) * 1.2f);
  }
  // Supply traces.
  b.Trace({{100.0f, 3.5f}, {560.0f, 3.5f}, {566.0f, 9.5f}, {566.0f, 60.0f}}, 2.6f);
  b.Trace({{150.0f, 186.0f}, {160.0f, 176.0f}, {285.0f, 176.0f}}, 2.6f);
  for (float x : {120.0f, 240.0f, 360.0f, 480.0f, 556.0f})
    b.Via(x, 3.5f);
  b.Vias(99, 40, 100, 590, 30, 180);

  b.Silk(14, 93, "J1");
  b.Silk(232, 150, "PCI-TSX422/4", FontSize::Big);
  b.Silk(232, 160, "VELMOR  REV C");
  b.Silk(232, 168, "RS-422/485 4 PORT");
  b.Silk(288, 14, "Y1");
  b.Silk(510, 142, "U9");
  b.Silk(556, 110, "U10");
  for (int k = 0; k < 4; ++k) {
    b.Silk(112.0f + float(k) * 46.0f, 108.0f, Ref(1 + k));
    b.Silk(300.0f + float(k) * 39.0f, 141.0f, Ref(5 + k));
  }
  b.Add(SerialSticker{500.0f, 156.0f, 566.0f, 181.0f, 2024, "SN 2231-0417"});

  // Line drivers and receivers, one per port.
  for (int k = 0; k < 4; ++k) {
    const float cx = 133.0f + float(k) * 46.0f;
    b.Add(Chip{cx, 124.0f, 31.0f, 14.0f, 7, 0, 2.6f, {"LX491C", "0219"}});
    b.Passive(cx - 6.0f, 100.0f, 6.0f, 3.4f, false, false);
    b.Passive(cx + 6.0f, 142.0f, 6.0f, 3.4f, false, true);
  }
  // Termination resistors and protection for the ports.
  for (int k = 0; k < 4; ++k) {
    const float y = 42.0f + float(k) * 12.0f;
    b.Passive(104.0f, y, 6.5f, 3.6f, false, true);
    b.Passive(118.0f, y, 6.5f, 3.6f, false, true);
  }
  b.Add(ResistorNetwork{145.0f, 48.0f, true});
  b.Add(ResistorNetwork{160.0f, 48.0f, true});
  b.Add(ResistorNetwork{232.0f, 20.0f, false});
  b.Add(ResistorNetwork{250.0f, 20.0f, false});
  b.Add(ResistorNetwork{100.0f, 84.0f, false});
  b.Add(Chip{205.0f, 55.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"LX491C", "0219"}});
  b.Add(Chip{250.0f, 55.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}});
  b.Add(TantalumCap{150.0f, 80.0f, "10"});
  b.Add(TantalumCap{262.0f, 84.0f, "10"});
  b.Add(ElectrolyticCap{212.0f, 86.0f, 8.0f});
  // UARTs, one per port, each below its clock-rate jumper.
  for (int k = 0; k < 4; ++k) {
    const float cx = 316.0f + float(k) * 38.8f;
    b.Add(Chip{
        cx, 124.0f, 26.0f, 26.0f, 9, 9, 2.6f, {"VU550", "CJ48", "0231"}, FontSize::Small, true});
    b.Passive(cx + 13.0f, 103.0f, 5.0f, 3.0f, false, false);
  }
  b.Add(Oscillator{322.0f, 35.0f});
  b.Passive(352.0f, 22.0f, 6.0f, 3.4f, true, false);
  // PCI interface with its configuration EEPROM.
  b.Add(Chip{
      522.0f, 100.0f, 50.0f, 50.0f, 20, 20, 3.2f, {"VB520", "PCI-T", "2231"}, FontSize::Big, true});
  b.Add(Chip{566.0f, 128.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}});
  b.Passive(488.0f, 60.0f, 6.0f, 3.4f, true, false);
  b.Passive(556.0f, 60.0f, 6.0f, 3.4f, true, false);
  b.Passive(488.0f, 140.0f, 6.0f, 3.4f, true, false);
  b.Passive(475.0f, 100.0f, 6.0f, 3.4f, true, true);
  b.Add(ElectrolyticCap{398.0f, 36.0f, 9.0f});
  b.Add(ElectrolyticCap{440.0f, 36.0f, 9.0f});
  b.Add(TantalumCap{480.0f, 30.0f, "22"});
  b.Add(TantalumCap{520.0f, 30.0f, "22"});
  b.Add(ResistorNetwork{540.0f, 48.0f, false});
  b.Passive(270.0f, 110.0f, 6.0f, 3.4f, true, false);
  b.Passive(585.0f, 100.0f, 6.0f, 3.4f, true, false);

  // The headers under the program's twelve circles, in the circles' order.
  L.Headers = {
      TwoPinStanding(52, 115, true), TwoPinLying(63, 64, true),     ThreePin(300, 77, 0),
      TwoPinStanding(52, 63, false), TwoPinLying(62, 8, false),     TwoPinStanding(52, 7, true),
      TwoPinLying(62, 115, false),   TwoPinStanding(178, 6, false), TwoPinLying(189, 8, true),
      ThreePin(339, 77, -1),         ThreePin(377, 77, -1),         ThreePin(417, 77, -1),
  };
  return L;
}

CardLayout EightPortCard() {
  CardLayout L{};
  L.Width = 800;
  L.Height = 300;
  L.Quality = 70;
  L.GrainSeed = 0x8E16B0A4Du;
  L.BoardRight = 795.5f;
  L.BoardBottom = 283.0f;
  L.MountingHoles = {{783.0f, 13.0f}, {783.0f, 270.0f}};
  L.Edge = {250.0f, 550.0f, 274.0f, 298.5f, 255.0f, 4.6f, 11, 62};
  L.CableConnectorDy = 47.0f;
  Builder b{L};

  b.ConnectorFanOut();
  // Termination networks to the line drivers, one bundle per port pair.
  for (int row = 0; row < 4; ++row) {
    const float y0 = 36.0f + float(row) * 60.0f;
    for (int k = 0; k < 3; ++k) {
      const float y = y0 + float(k) * 2.6f;
      b.Jog(74.0f, y, 176.0f + float(k) * 3.0f, y + 6.0f, 150.0f + float(k) * 2.0f);
    }
  }
  // Drivers to the two octal UARTs along the middle lanes.
  for (int k = 0; k < 8; ++k) {
    const float fromX = 190.0f + float(k % 4) * 48.0f + (k < 4 ? 0.0f : 6.0f);
    const float fromY = k < 4 ? 68.0f : 152.0f;
    const float lane = 104.0f + float(k) * 2.8f;
    const float toX = 464.0f;
    b.Trace({{fromX, fromY},
             {fromX, lane + (k < 4 ? -3.0f : 3.0f)},
             {fromX + 3.0f, lane},
             {toX, lane}});
  }
  for (int k = 0; k < 8; ++k) {
    const float y = 118.0f + float(k) * 3.0f;
    b.Trace({{508.0f, y}, {554.0f, y}});
  }
  // UART data bus to the PCI interface chip.
  for (int k = 0; k < 8; ++k) {
    const float y = 116.0f + float(k) * 2.4f;
    b.Jog(598.0f, y, 665.0f, 92.0f + float(k) * 3.0f, 628.0f);
  }
  // Interface chip down to the edge connector vias.
  for (int k = 0; k < 12; ++k) {
    const float x = 668.0f + float(k) * 4.0f;
    b.JogV(x, 135.0f, x - 150.0f - float(k) * 3.5f, 268.0f, 220.0f + float(k) * 1.2f);
  }
  // Supply traces.
  b.Trace({{130.0f, 3.5f}, {760.0f, 3.5f}, {766.0f, 9.5f}, {766.0f, 80.0f}}, 2.6f);
  b.Trace({{240.0f, 278.0f}, {250.0f, 268.0f}, {380.0f, 268.0f}}, 2.6f);
  for (float x : {160.0f, 300.0f, 440.0f, 600.0f, 756.0f})
    b.Via(x, 3.5f);
  b.Vias(177, 36, 170, 780, 24, 262);

  b.Silk(14, 40, "J1");
  b.Silk(300, 226, "PCI-TSX422/8", FontSize::Big);
  b.Silk(300, 236, "VELMOR  REV A");
  b.Silk(300, 244, "RS-422/485 8 PORT");
  b.Silk(412, 14, "Y1");
  b.Silk(673, 145, "U11");
  b.Silk(730, 180, "U12");
  b.Silk(728, 40, "RUN");
  b.Silk(750, 40, "ERR");
  for (int k = 0; k < 8; ++k)
    b.Silk(170.0f + float(k % 4) * 48.0f, k < 4 ? 44.0f : 174.0f, Ref(1 + k));
  b.Silk(466, 160, "U9");
  b.Silk(556, 160, "U10");
  b.Add(SerialSticker{686.0f, 232.0f, 752.0f, 257.0f, 2231, "SN 2302-1186"});

  // Line drivers and receivers, one per port, in two rows.
  for (int k = 0; k < 8; ++k) {
    const float cx = 193.0f + float(k % 4) * 48.0f, cy = k < 4 ? 60.0f : 160.0f;
    b.Add(Chip{cx, cy, 31.0f, 14.0f, 7, 0, 2.6f, {"LX491C", "0219"}});
    b.Passive(cx - 6.0f, cy + (k < 4 ? 18.0f : -18.0f), 6.0f, 3.4f, false, k % 2 == 1);
  }
  // Termination resistors, a pair per port.
  for (int k = 0; k < 8; ++k) {
    const float y = 24.0f + float(k) * 30.0f;
    b.Passive(136.0f, y, 6.5f, 3.6f, false, true);
    b.Passive(150.0f, y, 6.5f, 3.6f, false, true);
  }
  b.Add(ResistorNetwork{174.0f, 108.0f, false});
  b.Add(ResistorNetwork{192.0f, 108.0f, false});
  b.Add(ResistorNetwork{360.0f, 108.0f, true});
  b.Add(Chip{300.0f, 108.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}});
  b.Add(TantalumCap{250.0f, 108.0f, "10"});
  b.Add(TantalumCap{380.0f, 200.0f, "10"});
  b.Add(ElectrolyticCap{380.0f, 250.0f, 9.0f});
  // Two octal UARTs, each below its clock-rate jumper and above its transmit-mode jumper.
  for (int k = 0; k < 2; ++k) {
    const float cx = 486.0f + float(k) * 90.0f;
    b.Add(Chip{
        cx, 135.0f, 44.0f, 44.0f, 15, 15, 2.6f, {"VU558", "OCT", "2302"}, FontSize::Small, true});
    b.Passive(cx + 30.0f, 104.0f, 5.0f, 3.0f, false, false);
  }
  b.Add(Oscillator{420.0f, 40.0f});
  b.Passive(450.0f, 26.0f, 6.0f, 3.4f, true, false);
  // PCI interface with its configuration EEPROM.
  b.Add(Chip{
      690.0f, 110.0f, 50.0f, 50.0f, 20, 20, 3.2f, {"VB520", "PCI-T", "2302"}, FontSize::Big, true});
  b.Add(Chip{740.0f, 170.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}});
  b.Passive(652.0f, 70.0f, 6.0f, 3.4f, true, false);
  b.Passive(728.0f, 70.0f, 6.0f, 3.4f, true, false);
  b.Passive(652.0f, 150.0f, 6.0f, 3.4f, true, true);
  b.Add(ElectrolyticCap{540.0f, 36.0f, 9.0f});
  b.Add(ElectrolyticCap{600.0f, 36.0f, 9.0f});
  b.Add(TantalumCap{660.0f, 30.0f, "22"});
  b.Add(ResistorNetwork{700.0f, 48.0f, false});
  // Status lights: run in green, error in red.
  b.Add(Led{740.0f, 30.0f, 60, 200, 80});
  b.Add(Led{760.0f, 30.0f, 210, 50, 40});

  L.Headers = {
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
      ThreePin(470, 180, -1,
               {{"RTS", -8.1f, -14.0f, true, FontSize::Small},
                {"ON", 8.1f, -14.0f, true, FontSize::Small}}),
      ThreePin(560, 180, 1,
               {{"RTS", -8.1f, -14.0f, true, FontSize::Small},
                {"ON", 8.1f, -14.0f, true, FontSize::Small}}),
      // The loopback jumper for the calibration run.
      TwoPinLying(640, 180, false, {{"LB", 12.0f, -3.5f, false}}),
  };
  return L;
}

CardLayout TwoPortCard() {
  CardLayout L{};
  L.Width = 460;
  L.Height = 206;
  L.Quality = 70;
  L.GrainSeed = 0x2B0A4D5EEu;
  L.BoardRight = 455.5f;
  L.BoardBottom = 189.0f;
  L.MountingHoles = {{443.0f, 13.0f}, {443.0f, 176.0f}};
  L.Edge = {130.0f, 430.0f, 180.0f, 204.5f, 135.0f, 4.6f, 11, 62};
  L.CableConnectorDy = 0.0f;
  Builder b{L};

  b.ConnectorFanOut();
  // Termination resistors to the headers and drivers.
  for (int row = 0; row < 3; ++row) {
    const float y0 = row == 0 ? 40.0f : (row == 1 ? 96.0f : 147.0f);
    for (int k = 0; k < 2; ++k) {
      const float y = y0 + float(k) * 2.6f;
      b.Jog(40.0f, y, 170.0f + float(k) * 3.0f, y + 4.0f, 96.0f + float(k) * 2.0f);
    }
  }
  // Drivers to the dual UART along the lower lanes.
  for (int k = 0; k < 2; ++k) {
    const float fromX = 130.0f + float(k) * 46.0f;
    const float toX = 306.0f + float(k) * 12.0f;
    const float lane = 156.0f + float(k) * 2.8f;
    b.Trace({{fromX, 138.0f},
             {fromX, lane - 3.0f},
             {fromX + 3.0f, lane},
             {toX - 3.0f, lane},
             {toX, lane - 3.0f},
             {toX, 138.0f}});
  }
  // UART data bus to the PCI interface chip.
  for (int k = 0; k < 8; ++k) {
    const float y = 112.0f + float(k) * 1.9f;
    b.Jog(330.0f, y, 366.0f, 86.0f + float(k) * 3.0f, 340.0f);
  }
  // Interface chip down to the edge connector vias.
  for (int k = 0; k < 8; ++k) {
    const float x = 372.0f + float(k) * 4.8f;
    b.JogV(x, 126.0f, x - 24.0f - float(k) * 1.5f, 176.0f, 146.0f + float(k) * 1.2f);
  }
  // Supply traces.
  b.Trace({{100.0f, 3.5f}, {420.0f, 3.5f}, {426.0f, 9.5f}, {426.0f, 60.0f}}, 2.6f);
  b.Trace({{120.0f, 186.0f}, {130.0f, 176.0f}, {250.0f, 176.0f}}, 2.6f);
  for (float x : {120.0f, 240.0f, 360.0f})
    b.Via(x, 3.5f);
  b.Vias(46, 24, 100, 450, 30, 170);

  b.Silk(14, 93, "J1");
  b.Silk(216, 150, "PCI-TSX422/2", FontSize::Big);
  b.Silk(216, 160, "VELMOR  REV B");
  b.Silk(216, 168, "RS-422/485 2 PORT");
  b.Silk(288, 14, "Y1");
  b.Silk(380, 142, "U4");
  b.Silk(426, 110, "U5");
  for (int k = 0; k < 2; ++k)
    b.Silk(112.0f + float(k) * 46.0f, 108.0f, Ref(1 + k));
  b.Silk(300, 141, "U3");
  b.Add(SerialSticker{196.0f, 20.0f, 262.0f, 45.0f, 2402, "SN 2402-0093"});

  // Line drivers and receivers, one per port.
  for (int k = 0; k < 2; ++k) {
    const float cx = 133.0f + float(k) * 46.0f;
    b.Add(Chip{cx, 124.0f, 31.0f, 14.0f, 7, 0, 2.6f, {"LX491C", "0219"}});
    b.Passive(cx - 6.0f, 100.0f, 6.0f, 3.4f, false, false);
    b.Passive(cx + 6.0f, 142.0f, 6.0f, 3.4f, false, true);
  }
  // Termination resistors and protection for the ports.
  for (int k = 0; k < 2; ++k) {
    const float y = 42.0f + float(k) * 12.0f;
    b.Passive(104.0f, y, 6.5f, 3.6f, false, true);
    b.Passive(118.0f, y, 6.5f, 3.6f, false, true);
  }
  b.Add(ResistorNetwork{145.0f, 48.0f, true});
  b.Add(ResistorNetwork{100.0f, 84.0f, false});
  b.Add(Chip{190.0f, 70.0f, 22.0f, 14.0f, 4, 0, 2.6f, {"HC14A"}});
  b.Add(TantalumCap{150.0f, 80.0f, "10"});
  b.Add(ElectrolyticCap{230.0f, 90.0f, 8.0f});
  // The dual UART below its clock-rate jumper.
  b.Add(Chip{
      316.0f, 124.0f, 26.0f, 26.0f, 9, 9, 2.6f, {"VU552", "CJ48", "2402"}, FontSize::Small, true});
  b.Passive(329.0f, 103.0f, 5.0f, 3.0f, false, false);
  b.Add(Oscillator{322.0f, 35.0f});
  b.Passive(352.0f, 22.0f, 6.0f, 3.4f, true, false);
  // PCI interface with its configuration EEPROM.
  b.Add(Chip{
      392.0f, 100.0f, 50.0f, 50.0f, 20, 20, 3.2f, {"VB520", "PCI-T", "2402"}, FontSize::Big, true});
  b.Add(Chip{436.0f, 128.0f, 22.0f, 14.0f, 4, 0, 2.4f, {"93C46"}});
  b.Passive(358.0f, 60.0f, 6.0f, 3.4f, true, false);
  b.Passive(426.0f, 60.0f, 6.0f, 3.4f, true, false);
  b.Add(TantalumCap{390.0f, 30.0f, "22"});

  // The headers under the example's five circles, in the circles' order.
  L.Headers = {
      TwoPinStanding(52, 115, true), TwoPinStanding(52, 63, false), TwoPinLying(63, 64, true),
      TwoPinLying(62, 8, false),     ThreePin(300, 77, 0),
  };
  return L;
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

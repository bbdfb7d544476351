#pragma once
// What a card's photograph shows, as data: the board's outline and edge connector, the copper,
// the parts in the order they are placed, and the jumper headers under the program's circles.
// The renderer draws any card from this; only the layouts differ from card to card.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace board {

struct Point {
  float X, Y;
};

enum class FontSize { Small, Big }; // 3 x 5 or 5 x 7 dots

// Copper under the solder mask, drawn first, in order.
struct CopperTrace {
  std::vector<Point> Points;
  float Width = 1.0f;
};
struct CopperVia {
  float X, Y;
};
using CopperPiece = std::variant<CopperTrace, CopperVia>;

// What stands on the board, drawn over the copper in order.
struct SilkText {
  float X, Y;
  std::string Text;
  FontSize Size = FontSize::Small;
};
struct SerialSticker {
  float X0, Y0, X1, Y1;
  std::uint64_t BarSeed; // the barcode's bars
  std::string Serial;
};
struct Chip {
  float Cx, Cy, W, H;
  int Nx, Ny; // leads along the top and bottom edges, along the left and right edges
  float Lead;
  std::vector<std::string> Lines; // the marking
  FontSize Marking = FontSize::Small;
  bool Quad = false; // pin-1 dot in the corner (QFP) rather than a notch by the short edge
};
struct ChipPassive {
  float Cx, Cy, Len, Wid;
  bool Vertical, Resistor;
};
struct ResistorNetwork {
  float Cx, Cy;
  bool Vertical;
};
struct TantalumCap {
  float Cx, Cy;
  std::string Value;
};
struct ElectrolyticCap {
  float Cx, Cy, R;
};
struct Oscillator {
  float Cx, Cy;
};
struct Led {
  float Cx, Cy;
  std::uint8_t R, G, B; // the lens when lit from the room
};
using Part = std::variant<SilkText, SerialSticker, Chip, ChipPassive, ResistorNetwork, TantalumCap,
                          ElectrolyticCap, Oscillator, Led>;

// A silk-screen label beside a header, placed from the header's centre.
struct HeaderLabel {
  std::string Text;
  float Dx, Dy;
  bool Centred; // centred on Dx, or starting there
  FontSize Size = FontSize::Big;
};

// A pin header under one of the program's circles; Left .. Height is the circle's rectangle.
struct Header {
  int Pins; // 2 or 3
  bool Vertical;
  int Left, Top, Width, Height;
  int CapFirst; // the first pin under the jumper cap, -1 for none
  std::vector<HeaderLabel> Labels;
};

// The PCI edge connector: the tab below the board, its gold fingers and the key notch.
struct EdgeConnector {
  float TabLeft, TabRight, TabTop, TabBottom;
  float FirstFinger, Pitch;
  int FingersBeforeKey, Count;
};

struct CardLayout {
  int Width, Height; // of the photograph
  int Quality;       // JPEG quality
  std::uint64_t GrainSeed;
  float BoardRight, BoardBottom; // the board's edges; the bracket side runs off the left
  std::vector<Point> MountingHoles;
  EdgeConnector Edge;
  float CableConnectorDy; // the 37-pin cable connector down the left edge, moved down this far
  std::vector<CopperPiece> Copper = {};
  std::vector<Part> Parts = {};
  std::vector<Header> Headers;
};

// The program's card: four ports, 600 x 206.
CardLayout FourPortCard();
// A second card for the tests: eight ports, 800 x 300.
CardLayout EightPortCard();
// The card of the example card maker's program: two ports, 460 x 206.
CardLayout TwoPortCard();
// A card of any size (at least 300 x 120) with as many jumper headers as it holds, for measuring
// how the program grows with both: the headers stand on a grid over the board, lying and
// standing two-pin ones and three-pin ones in turn where their cells have room. Raises
// std::invalid_argument for a size or count it cannot make.
CardLayout GeneratedCard(int width, int height, int headers);

} // namespace board

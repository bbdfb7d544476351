/*
 * Builds the text of a form description in one pass through a string stream: the form and its
 * board, a circle over each header, then a panel for each group, and last the menu and the
 * supporter. Objects refer to each other by name, often ahead of the place where they are written,
 * so a circle's RadioPanel and the panel's own number must come from the same group count. Each
 * nested object needs its own "end" line.
 */
#include "scale_card.h"

#include <sstream>

namespace {

constexpr int kGroupSize = 4; // as on the program's own card: twelve circles in three groups

} // namespace

std::string ScaleCardDescription(const board::CardLayout& card, const std::string& photo) {
  const int circles = int(card.Headers.size());
  // Rounds up, so that a last, partly filled group still gets its panel: 12 circles make 3 groups,
  // 13 make 4.
  const int groups = (circles + kGroupSize - 1) / kGroupSize;
  std::ostringstream d;
  d << "object CardForm: TCardForm\n"
    << "  Width = " << card.Width + 80 << "\n  Height = " << card.Height + 200 << "\n"
    << "  Caption = 'Generated Setup'\n  Menu = MainMenu1\n  OnCreate = FormCreate\n"
    << "  object BoardImage1: TBoardImage\n    First = Circle0\n    Menu = MainMenu1\n"
    << "    Picture = '" << photo << "'\n";
  // Circle i is in group i % groups, so that a group's circles lie spread over the board.
  for (int i = 0; i < circles; ++i) {
    const board::Header& h = card.Headers[size_t(i)];
    d << "    object Circle" << i << ": TBoardHighlight\n"
      << "      Left = " << h.Left << "\n      Top = " << h.Top << "\n      Width = " << h.Width
      << "\n      Height = " << h.Height << "\n      RadioPanel = Panel" << i % groups
      << "\n      Title = 'Option &" << i % groups << "'\n    end\n";
  }
  d << "  end\n";
  // The panels share one Top and step 30 pixels to the right, starting over after eight: panel 7
  // has Left 250, panel 8 has 40 again.
  for (int g = 0; g < groups; ++g) {
    // Header g is the first circle of group g, as g % groups is g; its pin count alone picks the
    // jumper and the list's settings for the whole group.
    const bool threePins = card.Headers[size_t(g)].Pins == 3;
    d << "  object Panel" << g << ": TRadioPanel\n"
      << "    Left = " << 40 + (g % 8) * 30 << "\n    Top = " << card.Height + 60 << "\n"
      << "    Width = 228\n    Height = 68\n"
      << "    Lines.Strings = (\n      'Option " << g
      << " of the generated card: pick a setting from the list or click the jumper.')\n"
      << "    BevelOuter = bvNone\n    OnEnter = PanelEnter\n";
    if (threePins)
      d << "    object Jumper" << g << ": TThreeJumper\n      Left = 139\n      Top = 23\n"
        << "      Width = 43\n      Height = 18\n      OnClick = JumperClick\n    end\n";
    else
      d << "    object Jumper" << g << ": TTwoJumper\n      Left = 170\n      Top = 22\n"
        << "      Width = 34\n      Height = 18\n      OnClick = JumperClick\n    end\n";
    d << "    object Label" << g << ": TLabel\n      Left = 170\n      Top = 6\n"
      << "      Caption = 'J" << g << "'\n    end\n"
      << "    object List" << g << ": TComboBox\n      Left = 15\n      Top = 20\n"
      << "      Width = 120\n      Items.Strings = (\n"
      << (threePins ? "        'Left pair'\n        'Right pair'\n        'Open')\n"
                    : "        'Closed'\n        'Open')\n")
      << "      OnChange = ListChange\n    end\n  end\n";
  }
  // The probe refuses a card without a supporter.
  d << "  object MainMenu1: TMainMenu\n"
    << "    object File1: TMenuItem\n      Caption = '&File'\n"
    << "      object Exit1: TMenuItem\n        Caption = '&Exit'\n        OnClick = ExitClick\n"
    << "      end\n    end\n"
    << "    object Help1: TMenuItem\n      Caption = '&Help'\n"
    << "      object HowToUse1: TMenuItem\n        Caption = 'H&ow to use this program'\n"
    << "        OnClick = HelpClick\n      end\n    end\n  end\n"
    << "  object SetSup: TSetupSupporter\n    CompanyName = 'GENERATED'\n"
    << "    CardNameA = 'PCI-GEN/" << circles << "'\n    ChangeButtons = True\n  end\n"
    << "end\n";
  return d.str();
}

#pragma once
// The cards of the scale benchmark: a photograph from the board generator with its headers on a
// grid, and a description with a circle over each header, in groups of four, one panel a group.

#include <string>

#include "board_layout.h"

// The description of a generated card whose photograph is `photo`, beside it.
std::string ScaleCardDescription(const board::CardLayout& card, const std::string& photo);

#pragma once
// Layers as the program dialogs list them: the 0-based number with the layer's name.

#include <string>
#include <utility>
#include <vector>

class Board;

using LayerNames = std::vector<std::pair<int, std::string>>; // names CP932

// The layers that are neither wiring nor part layers, in number order: where checks and charts
// may write their markers and symbols.
LayerNames OutputLayerNames(const Board& board);

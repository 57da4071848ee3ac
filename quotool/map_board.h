// A Tiled map read as a board: the pads layer gives each cell's value and
// painted state, the powerups layer its powerup, each tile known by its
// properties. Map row 1 from the top is the board's top row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardedit/board_model.h"
#include "quotool/tiled_map.h"

namespace quotool {

// The board the map holds, or false with the reason in `error`, which names
// the place ("layer 'pads', column 3, row 12: ...", rows counted from 1 at
// the bottom as the editor counts them). What the map holds besides its two
// layers goes into `ignored`, one line each.
bool boardOfMap(const TiledMap& map, std::unique_ptr<boardedit::Board>& board, std::vector<std::string>& ignored,
                std::string& error);

}  // namespace quotool

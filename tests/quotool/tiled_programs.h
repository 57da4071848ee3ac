// Tiled's own programs for tests: tmxrasterizer draws a map as Tiled does,
// tiled --export-map re-saves a map in another form. Both run headless
// (Qt's offscreen platform), with their settings in a folder of the test's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boardedit/board_model.h"

namespace quotooltest {

// Runs Tiled's program (`tiled` or `tmxrasterizer`) with the arguments in
// the folder; empty when it exited with 0, else what it printed.
std::string runTiledProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder);

// A PNG read as 8-bit RGBA, whatever its kind.
struct RgbaPicture {
    bool ok = false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, row by row

    // The colour a person sees on the editor's black: RGB, transparent as black.
    uint32_t shownAt(uint32_t x, uint32_t y) const;
};
RgbaPicture readRgbaPng(const std::string& path);

// A board file's text from its rows, top row first, each row seven cells.
std::string boardText(const std::vector<std::vector<boardedit::Cell>>& rows);

// Every kind of cell the editor writes: empty, empty marked painted, and
// each pad value, painted or not, with each powerup or none; padded to
// whole rows with empty cells.
std::vector<std::vector<boardedit::Cell>> everyCellKind();

}  // namespace quotooltest

// The board editor's zoomed-in screen of a board file, drawn into the back
// buffer by the editor's own renderer: the board as the editor reads the
// file, its window starting at a chosen line, the cursor marker and the
// value column's marked entry.
#pragma once

#include <string>

#include "display/screen.h"
#include "display/spritesheet.h"

namespace content {

struct BoardPreviewView {
    int topLine;       // the file's line at the window's top (0 = the first line)
    int cursorColumn;  // 0..6; any other column shows no cursor
    int cursorLine;    // a line of the file; a line outside the window shows no cursor
    int brush;         // the marked value column entry, 0..10; any other marks none
};

// Draws the picture into the screen's back buffer. A top line past the
// last line leaves the board out (the columns only). The editor's view and
// editing state are set for the picture and put back afterwards. False,
// with the reason in error, when the text is no board (parseBoardText's
// rules) or the top line is negative; the back buffer is then untouched.
[[nodiscard]] bool drawBoardPreview(const std::string& boardText, const BoardPreviewView& window,
                                    const display::SpriteSheet& sheet, display::Screen& screen, std::string& error);

}  // namespace content

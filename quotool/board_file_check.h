// A board file looked at the way the board editor reads it: whether the
// editor takes it (and if not, the line and the reason of the first byte it
// stops at), and what in it the editor accepts but never writes itself.
// The file is read line by line with the editor's own reader and is never
// kept whole, so a board of any length is checked in the same memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boardedit/board_file.h"

namespace quotool {

struct Finding {
    int64_t line = 0;  // 0: about the file as a whole (missing, unreadable)
    std::string reason;
    // A warning about the bytes of a cell (not about line ends or the file's
    // end): the cells are not as the editor writes them.
    bool inCells = false;
};

struct BoardFileCheck {
    std::optional<Finding> error;   // why the editor refuses the file
    std::vector<Finding> warnings;  // one per kind, at its first line, in line order
    int64_t rows = 0;               // rows of an accepted board
};

// The reason for a line the reader refused, in plain words.
std::string faultReason(const boardedit::LineReport& report);

// Each accepted row, top row first, is handed to eachRow as it is read (the
// rows of a file that turns out bad after all are handed on too).
BoardFileCheck checkBoardFile(const std::string& path,
                              const std::function<void(const boardedit::Row&)>& eachRow = {});

// "FILE:LINE: reason", "FILE:LINE: warning: reason" or, for the whole file,
// "FILE: reason".
std::string findingLine(const std::string& path, const Finding& finding, bool warning);

}  // namespace quotool
